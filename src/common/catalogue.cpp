// Finds and installs an interface catalogue, and picks the one a desktop language asks for.
#include "catalogue.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace Catalogue {

bool install(QTranslator &translator, const QString &name, const QStringList &dirs)
{
    // Non-null but empty delimiters: the catalogue name is never shortened at "_" or ".".
    const QString noDelimiters = QStringLiteral("");
    for (const QString &dir : dirs) {
        if (translator.load(name, dir, noDelimiters, QStringLiteral(".lan"))) {
            QCoreApplication::installTranslator(&translator);
            return true;
        }
    }
    return false;
}

QString forDesktop(const QLocale &desktop)
{
    // The interface language (LANGUAGE, LC_MESSAGES) rather than the one numbers are written in.
    const QLocale language(desktop.uiLanguages().value(0, desktop.name()));
    // The C locale is a session with no language set (a service, a bare shell), not a choice.
    const bool sourceTexts =
        language.language() == QLocale::Chinese || language.language() == QLocale::C;
    return sourceTexts ? QString() : QStringLiteral("en");
}

} // namespace Catalogue
