#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

#include "demo-site/demo_site.h"
#include "demo-site/raw_connection.h"

// The demo site with faults switched on and off, for soak runs: time is cut into phases of
// equal length and each phase answers every request in one way, in a fixed cycle that
// alternates normal answers with silence, resets, garbage, a page just under the program's
// cap, a body that never ends, a body that trickles and answers that come seconds late. The version
// note is always answered normally: the program ends at start-up when it cannot read it.
namespace zorvane::demo {

class FaultCycle {
  public:
    FaultCycle(DemoSite site, std::chrono::milliseconds phase);

    // A ScriptedServer script.
    void operator()(const RecordedRequest& request, RawConnection& connection) const;

    // The name of the phase at a moment, for the log.
    std::string PhaseName(std::chrono::steady_clock::time_point when) const;

    // Requests so far for list pages and for anything else.
    int ListPageRequests() const { return listPageRequests_; }
    int OtherRequests() const { return otherRequests_; }

  private:
    std::size_t PhaseAt(std::chrono::steady_clock::time_point when) const;
    std::string NormalAnswer(const RecordedRequest& request) const;

    DemoSite site_;
    std::chrono::milliseconds phase_;
    std::chrono::steady_clock::time_point start_;
    mutable std::atomic<int> listPageRequests_{0};
    mutable std::atomic<int> otherRequests_{0};
};

}  // namespace zorvane::demo
