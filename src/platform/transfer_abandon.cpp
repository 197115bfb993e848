/*
 * Stores the abandon switch in a single atomic flag.
 */
#include "platform/transfer_abandon.h"

#include <atomic>

namespace zorvane::platform {
namespace {

std::atomic<bool> abandoned{false};

}  // namespace

void SetTransfersAbandoned(bool value) {
    // Relaxed ordering is used, so no other writes are ordered by this flag.
    abandoned.store(value, std::memory_order_relaxed);
}

bool TransfersAbandoned() {
    return abandoned.load(std::memory_order_relaxed);
}

}  // namespace zorvane::platform
