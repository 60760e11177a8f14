#pragma once

// What a command-line program's exit status says.
namespace ExitStatus {
constexpr int success = 0;
constexpr int failed = 1; // what was asked did not happen: no answer, refused, timed out
constexpr int badUsage = 2; // the command line or its input is wrong; nothing was sent
} // namespace ExitStatus
