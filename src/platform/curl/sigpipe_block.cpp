/*
 * Blocks SIGPIPE on the calling thread while the object lives, then takes off any SIGPIPE that
 * became pending and restores the previous mask.
 */
#include "platform/curl/sigpipe_block.h"

#include <pthread.h>

#include <ctime>

namespace zorvane::platform {

SigpipeBlock::SigpipeBlock() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
}

SigpipeBlock::~SigpipeBlock() {
    // If SIGPIPE was already blocked, SIG_BLOCK changed nothing, and a pending signal belongs to
    // whoever blocked it, so both the mask and the signal are left alone.
    if (sigismember(&old_, SIGPIPE)) {
        return;
    }
    timespec zero{};
    while (sigtimedwait(&pipe_, nullptr, &zero) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
}

}  // namespace zorvane::platform
