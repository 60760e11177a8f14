// Finds and installs the interface language's catalogue.
#include "interfacelanguage.h"

#include "catalogue.h"
#include "settings.h"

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
    if (!Catalogue::install(translator, lang, dirs))
        return false;
    setSettingsValue(section, key, lang);
    return true;
}

} // namespace InterfaceLanguage
