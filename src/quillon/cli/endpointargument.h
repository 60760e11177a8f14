#pragma once

#include "codec.h"

class CommandLine;

// A device's endpoint as a command line names it: "ADDRESS:PORT", or the address alone where the
// command has a default port (defaultPort >= 0). Numeric addresses only, as the page takes them.
// False, with the command line's error set, for anything else.
bool parseEndpointArgument(const QString &text, int defaultPort, CommandLine &line, Endpoint &out);

// --tcp or --udp, TCP when neither is given; false, with the error set, for both.
void declareTransport(CommandLine &line);
bool readTransport(CommandLine &line, bool &tcp);
