// The configurator's trace category.
#include "n2ctrace.h"

Q_LOGGING_CATEGORY(lcN2c, "orvaneconfig.n2c", QtInfoMsg)
