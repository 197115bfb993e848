#pragma once

#include <signal.h>

namespace zorvane::platform {

// Writing to a peer that has gone away must not end the process. curl leaves SIGPIPE alone
// when told not to use signals, so it is blocked on this thread for the object's life and any
// that arrived is taken off before the old mask returns.
class SigpipeBlock {
  public:
    SigpipeBlock();
    ~SigpipeBlock();
    SigpipeBlock(const SigpipeBlock&) = delete;
    SigpipeBlock& operator=(const SigpipeBlock&) = delete;

  private:
    sigset_t pipe_;
    sigset_t old_;
};

}  // namespace zorvane::platform
