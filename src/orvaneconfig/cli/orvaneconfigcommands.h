#pragma once

#include "program.h"

// The configurator's command-line program: its description and its commands.
namespace OrvaneConfigCommands {
QString description();
std::vector<CommandSpec> commands();
} // namespace OrvaneConfigCommands
