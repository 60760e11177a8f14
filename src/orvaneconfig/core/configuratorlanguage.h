#pragma once

#include <QString>
#include <QStringList>

class QLocale;
class QTranslator;

// The configurator's interface language: the workbench's choice, config/lang in its orvane.ini,
// when one is made, otherwise the desktop's. Its catalogue is "orvaneconfig_<lang>.lan", so that
// it never takes the workbench's "<lang>.lan" for its own. The configurator keeps no settings:
// it reads the workbench's file and writes nothing.
namespace ConfiguratorLanguage {

// The language for the settings in settingsFolder and the desktop's language; "" for the
// source texts.
QString choose(const QString &settingsFolder, const QLocale &desktop);

// Where the catalogue is looked for, in order: beside the program, in the package's
// ../share/orvane from there, and in the settings folder.
QStringList catalogueFolders(const QString &settingsFolder);

// Chooses the language, loads its catalogue into translator and installs it into the
// application. Without a catalogue the source texts stay.
bool load(QTranslator &translator);

} // namespace ConfiguratorLanguage
