// Finds and installs the interface language's catalogue.
#include "interfacelanguage.h"

#include "settings.h"

#include <QCoreApplication>
#include <QTranslator>

namespace InterfaceLanguage {

bool load(QTranslator &translator)
{
    const QString section = QStringLiteral("config");
    const QString key = QStringLiteral("/lang");
    const QString lang = settingsValue(section, key, QStringLiteral("orvane"));
    // The three fixed places are relative to the working folder.
    const QStringList dirs {QStringLiteral("."), QStringLiteral("../share/orvane"),
                            QStringLiteral("../share/apps/orvane"), settingsDir()};
    // Non-null but empty delimiters: the catalogue name is never shortened at "_" or ".".
    const QString noDelimiters = QStringLiteral("");
    for (const QString &dir : dirs) {
        if (translator.load(lang, dir, noDelimiters, QStringLiteral(".lan"))) {
            QCoreApplication::installTranslator(&translator);
            setSettingsValue(section, key, lang);
            return true;
        }
    }
    return false;
}

} // namespace InterfaceLanguage
