// Prints the folder the workbench settles on for its settings and stores one value there.
#include "quillon.h"

#include <QTextStream>

int main()
{
    setSettingsValue(QStringLiteral("config"), QStringLiteral("/probe"), QStringLiteral("1"));
    QTextStream(stdout) << settingsDir() << '\n';
    return 0;
}
