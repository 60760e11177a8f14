// isolatedonly PROGRAM [ARGS...]
//
// Runs PROGRAM in its own place only where every IPv4 address is loopback or one of
// tools/isolated's test hosts: the tests start their peers through it on the peer hosts, so
// that a shipped program that answers broadcasts (orvaneconfig-cli simulate converter) runs
// there and nowhere else when a test starts it.

#include "isolatednetwork.h"

#include <cstdio>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fputs("usage: isolatedonly PROGRAM [ARGS...]\n", stderr);
        return 2;
    }
    refuseOutsideIsolatedNetwork("isolatedonly");
    ::execv(argv[1], argv + 1);
    std::perror(argv[1]);
    return 1;
}
