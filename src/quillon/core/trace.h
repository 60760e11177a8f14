#pragma once

#include <QLoggingCategory>

// Developer trace lines; silent unless turned on with QT_LOGGING_RULES.
Q_DECLARE_LOGGING_CATEGORY(lcChannel) // bytes each channel sends
Q_DECLARE_LOGGING_CATEGORY(lcForm) // the workbench form's decisions
Q_DECLARE_LOGGING_CATEGORY(lcLogFile) // the daily log file's thread
