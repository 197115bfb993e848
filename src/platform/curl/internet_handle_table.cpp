/*
 * Hands out numbered handles for internet objects from a counter that starts at 1, and stores each
 * object behind a shared pointer under the table's mutex.
 */
#include "platform/curl/internet_handle_table.h"

namespace zorvane::platform {

InternetHandle InternetHandleTable::Add(InternetHandleObject object) {
    std::lock_guard lock(mutex_);
    InternetHandle handle = nextHandle_++;
    handles_.emplace(handle, std::make_shared<InternetHandleObject>(std::move(object)));
    return handle;
}

// Returns true only when the handle was present; removing an unknown or already closed handle
// returns false.
bool InternetHandleTable::Remove(InternetHandle handle) {
    std::lock_guard lock(mutex_);
    return handles_.erase(handle) == 1;
}

}  // namespace zorvane::platform
