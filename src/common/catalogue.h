#pragma once

#include <QStringList>

class QLocale;
class QTranslator;

// Interface catalogues: compiled translator files named "<name>.lan", and the language a desktop
// asks for.
namespace Catalogue {

// Loads the catalogue name from the first folder of dirs that holds it ("<name>.lan", else a file
// named exactly name) into translator and installs it into the application. Without one nothing
// is installed.
bool install(QTranslator &translator, const QString &name, const QStringList &dirs);

// The catalogue a desktop in that language reads: none ("") for Chinese, whose texts are the
// source texts, and for the C locale, which sets no language; English ("en") for every other.
QString forDesktop(const QLocale &desktop);

} // namespace Catalogue
