#include "tests/support/ChildProcess.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

void DetachTestChild(int keepFd) {
    const pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have gone between the fork and the call above.
    if (getppid() != parent) _exit(126);
    // Only calls that are safe after a fork of a threaded process: no allocation here.
    if (keepFd > 3) close_range(3, unsigned(keepFd) - 1, 0);
    close_range(keepFd >= 3 ? unsigned(keepFd) + 1 : 3u, ~0u, 0);
}
