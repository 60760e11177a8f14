#pragma once

// The simulated device and the flood programs open sockets and answer or flood whatever they
// hear: they run only inside tools/isolated, where every IPv4 address is loopback or one of the
// test hosts.
bool inIsolatedNetwork();

// Ends the program with a note on standard error unless it runs inside tools/isolated.
void refuseOutsideIsolatedNetwork(const char *program);
