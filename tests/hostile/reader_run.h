#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "text/bytes.h"

namespace zorvane::test_support {

// What one reader made of one answer, how long it took and how far memory grew meanwhile.
struct ReaderRun {
    Bytes body;
    int status = -1;              // the request object's status code; -1 for other readers
    std::string responseHeaders;  // as the reader handed them out
    std::chrono::duration<double> took{};
    std::size_t peakGrowthBytes = 0;
    bool peakExact = false;  // false where the kernel would not reset the peak
};

// Runs `read` once, timed, with the memory probe around it; `read` fills the run's results.
ReaderRun MeasureRun(const std::function<void(ReaderRun&)>& read);

// One line of the behaviour x reader table, on standard output.
void ReportRow(const std::string& behaviour, const std::string& reader, const std::string& result,
               const ReaderRun& run);

}  // namespace zorvane::test_support
