#include "baseform.h"
