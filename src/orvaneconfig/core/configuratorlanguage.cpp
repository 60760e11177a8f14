// Chooses the configurator's interface language and installs its catalogue.
#include "configuratorlanguage.h"

#include "catalogue.h"
#include "settingsfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

namespace ConfiguratorLanguage {

// Picks the language and hands its catalogue to the translator. load() runs the whole path: it
// finds the settings folder, lets choose() settle on a language there and searches
// catalogueFolders() for the file.
QString choose(const QString &settingsFolder, const QLocale &desktop)
{
    // Read only: a QSettings that is never given a value writes nothing back.
    const QSettings workbench(QDir(settingsFolder).filePath(QStringLiteral("orvane.ini")),
                              QSettings::IniFormat);
    const QString key = QStringLiteral("config/lang");
    // The key being there is what counts: an empty value is a choice too, and keeps the desktop's
    // language from being asked.
    if (workbench.contains(key))
        return workbench.value(key).toString();
    return Catalogue::forDesktop(desktop);
}

QStringList catalogueFolders(const QString &settingsFolder)
{
    const QString program = QCoreApplication::applicationDirPath();
    // cleanPath() resolves the "..": a program in /usr/bin gives /usr/share/orvane.
    return {program, QDir::cleanPath(program + QStringLiteral("/../share/orvane")), settingsFolder};
}

bool load(QTranslator &translator)
{
    const QString settingsFolder = SettingsFolder::lookUp();
    const QString lang = choose(settingsFolder, QLocale::system());
    if (lang.isEmpty())
        return false;
    return Catalogue::install(translator, QStringLiteral("orvaneconfig_") + lang,
                              catalogueFolders(settingsFolder));
}

} // namespace ConfiguratorLanguage
