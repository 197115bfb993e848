#pragma once

#include <cstddef>

namespace zorvane::test_support {

// The growth of this process's resident memory while something runs: its peak minus the
// resident size at the start. The peak is reset at the start where the kernel allows it;
// where it does not, PeakGrowthBytes() cannot be told apart from earlier peaks and
// IsExact() is false.
class MemoryProbe {
  public:
    MemoryProbe();  // freed heap memory goes back to the system first
    std::size_t PeakGrowthBytes() const;
    bool IsExact() const { return peakReset_; }

  private:
    std::size_t startBytes_ = 0;
    bool peakReset_ = false;
};

}  // namespace zorvane::test_support
