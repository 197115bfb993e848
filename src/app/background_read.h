#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "app/app_services.h"

namespace zorvane {

// One kind of network read of a handler: at most one of it runs at a time. The read runs off
// the window's thread; its result is applied on the window's thread, and never once the
// owner is gone.
class BackgroundRead {
  public:
    explicit BackgroundRead(AppServices& services) : services(services) {}
    ~BackgroundRead() { *alive = false; }
    BackgroundRead(const BackgroundRead&) = delete;
    BackgroundRead& operator=(const BackgroundRead&) = delete;

    bool InFlight() const { return inFlight; }

    // Starts read unless one is still running; false when it started none. read must only
    // use what it was given and the services' reads.
    template <typename Result>
    bool Start(std::function<Result()> read, std::function<void(Result)> apply) {
        if (inFlight) {
            return false;
        }
        inFlight = true;
        auto result = std::make_shared<std::optional<Result>>();
        services.RunInBackground([result, read = std::move(read)] { result->emplace(read()); },
                                 [this, owner = alive, result, apply = std::move(apply)] {
                                     if (!*owner) {
                                         return;
                                     }
                                     inFlight = false;
                                     apply(std::move(**result));
                                 });
        return true;
    }

  private:
    AppServices& services;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    bool inFlight = false;
};

}  // namespace zorvane
