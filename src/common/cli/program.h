#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class Command;
class CommandLine;
class LineOutput;

// A command of a program: how it is written and told, and how it is made from its command line.
struct CommandSpec
{
    QString name;
    QString synopsis; // the usage line after the program's name, the command's name first
    QString description;
    int minPositional = 0;
    int maxPositional = 0; // -1: no limit
    std::function<void(CommandLine &)> declare; // its options
    // The command, or null with the command line's error set.
    std::function<std::unique_ptr<Command>(CommandLine &, LineOutput &)> make;
};

// Runs the command that the application's arguments name on the event loop and returns the
// exit status: 2, with one line on standard error, for a command line that is wrong.
int runProgram(const QString &description, const std::vector<CommandSpec> &commands);
