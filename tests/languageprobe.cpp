// Prints the catalogue file the workbench's language rule installs, or an empty line for none.
#include "interfacelanguage.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTranslator translator;
    InterfaceLanguage::load(translator);
    QTextStream(stdout) << QFileInfo(translator.filePath()).canonicalFilePath() << '\n';
    return 0;
}
