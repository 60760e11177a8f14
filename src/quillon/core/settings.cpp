// The settings file orvane.ini and the folder chosen for it once per process.
#include "settings.h"

#include "settingsfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <memory>

namespace {

// A writable working folder other than home keeps the settings (and the daily logs) beside the
// user's work; otherwise they go to ~/.orvane, which also becomes the working folder.
QString chooseSettingsDir()
{
    const QString cwd = QDir::currentPath();
    if (SettingsFolder::workingFolderServes())
        return cwd;
    const QString dotDir = SettingsFolder::homeFolder();
    if (QDir().mkpath(dotDir) && QDir::setCurrent(dotDir))
        return QDir::currentPath();
    return cwd;
}

QSettings *createSettings()
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, chooseSettingsDir());
    return new QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("orvane"));
}

// Created at first use and destroyed at exit, which flushes pending writes.
QSettings &settings()
{
    static const std::unique_ptr<QSettings> store(createSettings());
    return *store;
}

} // namespace

QString settingsValue(const QString &section, const QString &key, const QString &fallback)
{
    return settings().value(section + key, fallback).toString();
}

void setSettingsValue(const QString &section, const QString &key, const QString &value)
{
    settings().setValue(section + key, value);
}

QString settingsDir()
{
    return QFileInfo(settings().fileName()).absolutePath();
}
