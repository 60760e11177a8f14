// The workbench's trace categories, silent unless QT_LOGGING_RULES turns them on.
#include "trace.h"

Q_LOGGING_CATEGORY(lcChannel, "quillon.channel", QtInfoMsg)
Q_LOGGING_CATEGORY(lcForm, "quillon.form", QtInfoMsg)
Q_LOGGING_CATEGORY(lcLogFile, "quillon.logfile", QtInfoMsg)
