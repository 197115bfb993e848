/*
 * Times one reader call and measures how far resident memory grew around it, then prints the
 * result as one pipe-separated row of the report table.
 */
#include "hostile/reader_run.h"

#include <cstdio>

#include "hostile/memory_probe.h"

namespace zorvane::test_support {

ReaderRun MeasureRun(const std::function<void(ReaderRun&)>& read) {
    ReaderRun run;
    // The probe is built before the clock starts, so its heap trim and peak reset are not counted
    // in `took`.
    MemoryProbe probe;
    auto start = std::chrono::steady_clock::now();
    read(run);
    run.took = std::chrono::steady_clock::now() - start;
    run.peakGrowthBytes = probe.PeakGrowthBytes();
    run.peakExact = probe.IsExact();
    return run;
}

void ReportRow(const std::string& behaviour, const std::string& reader, const std::string& result,
               const ReaderRun& run) {
    // `took` is printed in seconds with two decimals; growth is divided by 2^20 to give MiB.
    std::printf("HOSTILE | %s | %s | %s | %.2f s | %.1f MiB |\n", behaviour.c_str(), reader.c_str(),
                result.c_str(), run.took.count(),
                static_cast<double>(run.peakGrowthBytes) / (1 << 20));
    std::fflush(stdout);
}

}  // namespace zorvane::test_support
