#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/curl/proxy_list.h"
#include "platform/internet_library.h"

namespace zorvane::platform {

// The objects behind the internet library's handles. Each one keeps a copy of its parents,
// so closing a parent leaves its children usable.

struct InternetSession {
    std::string agent;
    std::optional<ProxyList> proxies;  // none: direct
};

struct InternetConnection {
    InternetSession session;
    std::string host;
    int port = 0;
};

struct InternetResponse {
    std::string headerBlock;
    std::vector<unsigned char> body;
};

struct InternetRequest {
    InternetConnection connection;
    std::string verb;
    std::string path;
    std::uint32_t flags = 0;
    std::optional<InternetResponse> response;  // after a send that got an answer
    size_t readOffset = 0;
};

using InternetHandleObject = std::variant<InternetSession, InternetConnection, InternetRequest>;

// Handles to objects; 0 is never handed out. The objects themselves are guarded by Mutex().
class InternetHandleTable {
  public:
    InternetHandle Add(InternetHandleObject object);

    // The object, or null when the handle is unknown or of another kind.
    template <typename T>
    std::shared_ptr<InternetHandleObject> Find(InternetHandle handle) {
        std::lock_guard lock(mutex_);
        auto found = handles_.find(handle);
        if (found == handles_.end() || !std::holds_alternative<T>(*found->second)) {
            return nullptr;
        }
        return found->second;
    }

    bool Remove(InternetHandle handle);
    std::mutex& Mutex() { return mutex_; }

  private:
    std::mutex mutex_;
    std::map<InternetHandle, std::shared_ptr<InternetHandleObject>> handles_;
    InternetHandle nextHandle_ = 1;
};

}  // namespace zorvane::platform
