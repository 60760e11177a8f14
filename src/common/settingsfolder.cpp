// The rule that places the workbench's settings, for the workbench and for readers of them.
#include "settingsfolder.h"

#include <QDir>
#include <QFileInfo>

namespace SettingsFolder {

bool workingFolderServes()
{
    const QFileInfo cwd(QDir::currentPath());
    const bool isHome = cwd.canonicalFilePath() == QFileInfo(QDir::homePath()).canonicalFilePath();
    return cwd.isWritable() && !isHome;
}

QString homeFolder()
{
    return QDir::home().filePath(QStringLiteral(".orvane"));
}

QString lookUp()
{
    if (workingFolderServes())
        return QDir::currentPath();
    // The workbench stays in the working folder only when it cannot make ~/.orvane.
    if (QFileInfo(homeFolder()).isDir() || QFileInfo(QDir::homePath()).isWritable())
        return homeFolder();
    return QDir::currentPath();
}

} // namespace SettingsFolder
