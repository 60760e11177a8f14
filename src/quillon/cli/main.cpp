// quillon-cli: the workbench's commands on the command line, without a window.
#include "quilloncommands.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quillon-cli"));
    return runProgram(QuillonCommands::description(), QuillonCommands::commands());
}
