/*
 * Checks what a reader produced against the expected outcome and against its time and memory
 * bounds, and words the outcome for the report table. CheckResult compares the run's body with the
 * served bytes under one of five outcomes (and, for the request object, its status and headers
 * too), then returns a short phrase. CheckBoundsAndReport tests duration and memory growth and
 * then prints the row through ReportRow. Failures are recorded with EXPECT macros, so a failing
 * check does not stop the test and its row is still printed.
 */
#include "hostile/reader_checks.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zorvane::test_support {
namespace {

// The size test comes first, so std::equal never reads past the end of `served`; an empty body
// counts as a prefix of anything.
bool IsPrefixOf(const Bytes& body, const std::string& served) {
    return body.size() <= served.size() && std::equal(body.begin(), body.end(), served.begin());
}

// For example, 4096 gives "4096 B".
std::string Size(std::size_t bytes) {
    return std::to_string(bytes) + " B";
}

}  // namespace

std::string CheckResult(Result expected, const ReaderRun& run, const std::string& served,
                        std::size_t cap, bool objectStatus) {
    const Bytes& body = run.body;
    // For example ", status 200"; this is empty when the reader has no request object.
    const std::string status = objectStatus ? ", status " + std::to_string(run.status) : "";
    switch (expected) {
        case Result::kFails:
            // The run's status starts at -1, so expecting 0 here means the read callback must have
            // written 0.
            EXPECT_TRUE(body.empty()) << body.size() << " bytes";
            if (objectStatus) {
                EXPECT_EQ(run.status, 0);
                EXPECT_EQ(run.responseHeaders, "");
            }
            return "empty" + status;
        case Result::kWholeBody:
            EXPECT_EQ(body.size(), served.size());
            EXPECT_TRUE(body == Bytes(served.begin(), served.end()));
            if (objectStatus) {
                EXPECT_EQ(run.status, 200);
            }
            return "whole body, " + Size(body.size()) + status;
        case Result::kCutAtCap:
            EXPECT_EQ(body.size(), cap);
            // An empty `served` skips the prefix comparison, so only the length is checked.
            EXPECT_TRUE(served.empty() || IsPrefixOf(body, served));
            return "first " + Size(body.size()) + " (cap)" + status;
        case Result::kPrefix:
            // Any length from zero up to the whole served body passes.
            EXPECT_TRUE(IsPrefixOf(body, served)) << body.size() << " bytes";
            return "first " + Size(body.size()) + " (as far as it came)" + status;
        case Result::kRedirectBody:
            EXPECT_TRUE(body == TextToBytes("redirect body"));
            return "redirect's own body, not followed" + status;
    }
    // Reached only for a value outside the enumerators; the result is then an empty phrase.
    return {};
}

void CheckBoundsAndReport(const std::string& behaviour, const std::string& reader,
                          const std::string& result, const ReaderRun& run,
                          std::chrono::seconds limit, std::size_t memoryBound) {
    // The margin is added to the limit: a 2 s limit accepts runs shorter than 8 s.
    EXPECT_LT(run.took, limit + kTimeMargin);
    // When the kernel would not reset the peak, the growth may include earlier peaks, so it is
    // reported but not asserted.
    if (run.peakExact) {
        EXPECT_LE(run.peakGrowthBytes, memoryBound);
    }
    ReportRow(behaviour, reader, result, run);
}

}  // namespace zorvane::test_support
