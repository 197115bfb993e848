#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "hostile/hostile_case.h"
#include "hostile/reader_run.h"

namespace zorvane::test_support {

// Limits short enough for a suite that runs every behaviour against every reader; the
// mechanism is the same as with the real limits, which their own tests use.
inline constexpr auto kShortLimit = std::chrono::seconds(4);

// Slack for a machine busy with other work: a reader may end this much after its limit.
inline constexpr auto kTimeMargin = std::chrono::seconds(6);

// What a page held while it is read and worked on may cost: four times its size, plus a
// fixed allowance for the engines' own buffers.
inline constexpr std::size_t kFixedAllowance = std::size_t{32} << 20;
inline constexpr std::size_t MemoryBound(std::size_t pageBytes) {
    return 4 * pageBytes + kFixedAllowance;
}

// Checks the run against the expected result (`cap`: the bytes the reader keeps at most,
// `objectStatus`: whether the run has the request object's status and headers) and returns
// the result in words for the report.
std::string CheckResult(Result expected, const ReaderRun& run, const std::string& served,
                        std::size_t cap, bool objectStatus);

// Checks time and memory against their bounds and prints the report line.
void CheckBoundsAndReport(const std::string& behaviour, const std::string& reader,
                          const std::string& result, const ReaderRun& run,
                          std::chrono::seconds limit, std::size_t memoryBound);

}  // namespace zorvane::test_support
