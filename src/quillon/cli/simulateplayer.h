#pragma once

#include "command.h"

#include <QStringList>

#include <memory>

class CommandLine;
class LineOutput;

// simulate player: a stand-in music player, which is serve on the player's ports with the
// player's answers built in; the user's --rules come before them, so that they win.
class SimulatePlayer
{
public:
    static constexpr quint16 port = 10061; // TCP and UDP, as the players listen

    // The built-in rules, in the rules' syntax: the probe's answer, and an acknowledgement of
    // every JSON call.
    static QStringList rules();

    static void declare(CommandLine &line);
    static std::unique_ptr<Command> make(CommandLine &line, LineOutput &output);
};
