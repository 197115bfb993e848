#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

// Fixed delays before answering, by path, so that the local site can stand in for one that is
// a real network away. A request waits for the delay of the longest path that its target
// starts with: with "/rptlist=600" and "/=200", every list page waits 600 ms and anything
// else 200 ms.
namespace zorvane::demo {

class PathDelays {
  public:
    static constexpr std::chrono::milliseconds kMaxDelay{60000};

    // "PATH=MILLISECONDS", the path starting with "/" and the delay at most kMaxDelay; false
    // (and nothing added) for anything else.
    bool Add(std::string_view entry);

    std::chrono::milliseconds For(std::string_view target) const;
    bool Empty() const { return delays_.empty(); }

  private:
    struct Delay {
        std::string path;
        std::chrono::milliseconds wait;
    };
    std::vector<Delay> delays_;
};

}  // namespace zorvane::demo
