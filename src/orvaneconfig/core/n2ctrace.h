#pragma once

#include <QLoggingCategory>

// Developer trace lines of the configurator; silent unless turned on with QT_LOGGING_RULES.
Q_DECLARE_LOGGING_CATEGORY(lcN2c) // every datagram sent and received, and each command
