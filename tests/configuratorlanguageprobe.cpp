// Prints the catalogue file the configurator's language rule installs, or an empty line for none.
#include "configuratorlanguage.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTranslator translator;
    ConfiguratorLanguage::load(translator);
    QTextStream(stdout) << QFileInfo(translator.filePath()).canonicalFilePath() << '\n';
    return 0;
}
