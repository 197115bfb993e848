/*
 * Forks a child that tries to unshare user, PID and network namespaces, and reads the result from
 * the child's exit status.
 */
#include "platform/user_namespaces.h"

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace zorvane::platform {

bool CanCreateUserNamespaces() {
    const pid_t child = fork();
    if (child == 0) {
        // _exit skips the atexit handlers and stream flushes that the child inherited from the
        // parent.
        _exit(unshare(CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNET) == 0 ? 0 : 1);
    }
    if (child < 0) {
        return false;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace zorvane::platform
