#pragma once

#include <QString>

// Where the workbench keeps orvane.ini: a writable working folder other than home, otherwise
// ~/.orvane, which the workbench makes and moves into.
namespace SettingsFolder {

// The working folder is writable and not the home folder.
bool workingFolderServes();
// ~/.orvane, whether or not it exists.
QString homeFolder();
// The folder the rule names, for a reader that makes nothing and stays where it is: a missing
// ~/.orvane holds no settings yet, which is what the workbench would find there too.
QString lookUp();

} // namespace SettingsFolder
