#pragma once

// The simulated peers and the bench's peer programs open sockets and answer or flood whatever
// they hear: they run only where every IPv4 address is loopback or one of tools/isolated's test
// hosts, on a card that tools/isolated named.
bool hasOnlyIsolatedAddresses();

// Ends the program with a note on standard error unless it runs inside tools/isolated.
void refuseOutsideIsolatedNetwork(const char *program);
