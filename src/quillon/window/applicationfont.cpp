// Chooses the application font from the settings or from the language's font list.
#include "applicationfont.h"

#include "settings.h"

#include <QApplication>
#include <QFontDatabase>

#include <algorithm>

namespace ApplicationFont {

namespace {

    const QString configSection = QStringLiteral("config");
    const QString nameKey = QStringLiteral("/font/name");
    const QString sizeKey = QStringLiteral("/font/size");
    constexpr int largestPointSize = 19;

    struct Choice
    {
        QString name;
        QString size; // as configured or listed; may be empty or not a number
    };

    // A name matches when it is part of an installed family's name: "Sans" accepts "DejaVu Sans".
    // The empty name is refused first, because every string contains it.
    bool isInstalledFamily(const QStringList &families, const QString &name)
    {
        if (name.isEmpty())
            return false;
        return std::any_of(families.cbegin(), families.cend(), [&name](const QString &family) {
            return family.contains(name, Qt::CaseSensitive);
        });
    }

    // The catalogue names the language's preferred fonts as "family,size;family,size".
    bool chooseFromList(const QStringList &families, Choice &choice)
    {
        // Without a translation, translate() returns "font" itself, which is then tried as a
        // family name with no size.
        const QStringList entries = QCoreApplication::translate("Quillon", "font")
                                        .split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString &entry : entries) {
            const QStringList fields = entry.split(QLatin1Char(','));
            // value() gives an empty string for a missing field, so "Sans" alone is an entry
            // without a size.
            choice = {fields.value(0).trimmed(), fields.value(1).trimmed()};
            if (isInstalledFamily(families, choice.name))
                return true;
        }
        return false;
    }

    void apply(const QFontDatabase &database, const Choice &choice)
    {
        QFont font;
        font.setFamily(choice.name);
        if (database.isSmoothlyScalable(choice.name))
            font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::PreferQuality
                                                       | QFont::PreferAntialias));
        // toInt() gives 0 for empty or non-numeric text, so such a size, like "20", leaves the
        // default point size in place; "12" is applied.
        const int pointSize = choice.size.toInt();
        if (pointSize >= 1 && pointSize <= largestPointSize)
            font.setPointSize(pointSize);
        QApplication::setFont(font);
    }

} // namespace

void load()
{
    const QFontDatabase database;
    const QStringList families = database.families();
    Choice choice {settingsValue(configSection, nameKey, QString()).trimmed(),
                   settingsValue(configSection, sizeKey, QString()).trimmed()};

    const bool fromSettings = isInstalledFamily(families, choice.name);
    // A configured name that is not installed gives way to the list, and its size is replaced
    // along with it. With no match in either, the application keeps the font it has.
    if (!fromSettings && !chooseFromList(families, choice))
        return;
    apply(database, choice);
    // The next start finds it in the settings.
    if (!fromSettings) {
        setSettingsValue(configSection, nameKey, choice.name);
        setSettingsValue(configSection, sizeKey, choice.size);
    }
}

} // namespace ApplicationFont
