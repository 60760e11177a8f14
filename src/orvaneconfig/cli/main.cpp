// orvaneconfig-cli: the configurator's commands on the command line, without a window.
#include "orvaneconfigcommands.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvaneconfig-cli"));
    return runProgram(OrvaneConfigCommands::description(), OrvaneConfigCommands::commands());
}
