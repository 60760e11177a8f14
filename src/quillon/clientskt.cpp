#include "clientskt.h"
