// Must not compile: a core file that reaches up for a window header. The layers test builds it
// with a core library's include directories and expects the header not to be found.
#include UPWARD_HEADER
