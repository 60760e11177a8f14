#pragma once

#include "program.h"

// The workbench's command-line program: its description and its commands.
namespace QuillonCommands {
QString description();
std::vector<CommandSpec> commands();
} // namespace QuillonCommands
