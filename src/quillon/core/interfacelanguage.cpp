// Finds and installs the interface language's catalogue.
#include "interfacelanguage.h"

#include "catalogue.h"
#include "settings.h"

#include <QLocale>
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
    if (Catalogue::install(translator, lang, dirs)) {
        setSettingsValue(section, key, lang);
        return true;
    }
    // Nobody chose: the desktop's language, left unwritten so that the next start asks again.
    if (hasSettingsValue(section, key))
        return false;
    const QString desktopLang = Catalogue::forDesktop(QLocale::system());
    return !desktopLang.isEmpty() && Catalogue::install(translator, desktopLang, dirs);
}

} // namespace InterfaceLanguage
