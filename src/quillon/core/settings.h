#pragma once

#include <QString>

// The workbench's settings live in orvane.ini, group "config"; every value is text. The file is
// read at first use, from the folder that settingsDir() names.
QString settingsValue(const QString &section, const QString &key, const QString &fallback);
void setSettingsValue(const QString &section, const QString &key, const QString &value);
QString settingsDir();
