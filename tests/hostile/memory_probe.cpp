#include "hostile/memory_probe.h"

#include <malloc.h>

#include <fstream>
#include <sstream>
#include <string>

namespace zorvane::test_support {
namespace {

// A "VmRSS:"-style line of /proc/self/status, in bytes.
std::size_t StatusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field + ":", 0) == 0) {
            std::istringstream value(line.substr(field.size() + 1));
            std::size_t kib = 0;
            value >> kib;
            return kib * 1024;
        }
    }
    return 0;
}

// Writing "5" to clear_refs sets the peak back to the current resident size.
bool ResetPeak() {
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    clearRefs.flush();
    return clearRefs.good();
}

}  // namespace

MemoryProbe::MemoryProbe() {
    malloc_trim(0);
    startBytes_ = StatusBytes("VmRSS");
    peakReset_ = ResetPeak();
}

std::size_t MemoryProbe::PeakGrowthBytes() const {
    std::size_t peak = StatusBytes("VmHWM");
    return peak > startBytes_ ? peak - startBytes_ : 0;
}

}  // namespace zorvane::test_support
