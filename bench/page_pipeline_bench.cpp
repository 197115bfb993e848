// A list page's bytes to the list's rows, side by side: the program's own pipeline, a naive
// one (two iconv steps through UTF-16, std::regex) and a lean one (iconv in one step, PCRE2
// JIT), on generated pages of 10 KB, 100 KB and 1 MB; then each step alone: the conversion,
// and the search on a subject prepared for it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "direct_pipeline.h"
#include "iconv_era_pipeline.h"
#include "list_page_generator.h"
#include "naive_pipeline.h"
#include "program_pipeline.h"
#include "reference_pipeline.h"

namespace zorvane::bench {
namespace {

// Holds one generated page in every form the steps need, built before timing so that preparation
// never counts.
struct Page {
    std::string utf8;
    PageBody body;
    std::string codePage;  // the program's conversion of it
    std::u16string widened;
};

// Each size is built once: try_emplace adds an empty Page only the first time, which is then
// filled. std::map entries do not move, so returned references stay valid.
const Page& PageOfSize(size_t size) {
    static std::map<size_t, Page> pages;
    auto [it, added] = pages.try_emplace(size);
    if (added) {
        Page& page = it->second;
        page.utf8 = ListPage(size);
        page.body.assign(page.utf8.begin(), page.utf8.end());
        page.codePage = ProgramUtf8ToAnsi(page.utf8);
        page.widened = DirectPipeline::Widen(page.codePage);
    }
    return it->second;
}

// One pipeline serves the whole process, so the pattern compile and iconv_open happen once rather
// than on every iteration.
DirectPipeline& Direct() {
    static DirectPipeline pipeline;
    return pipeline;
}

using Step = std::function<size_t(const Page&)>;

void Run(benchmark::State& state, size_t size, const Step& step) {
    const Page& page = PageOfSize(size);
    size_t result = 0;
    for (auto _ : state) {
        result = step(page);
        // DoNotOptimize keeps the call from being dropped as unused.
        benchmark::DoNotOptimize(result);
    }
    // Throughput is always counted in UTF-8 page bytes, including for the regex steps, whose input
    // is the converted text. For example, 100 iterations over 10240 bytes report 1024000.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.utf8.size()));
    // "out" is the last iteration's count: rows for page_to_rows and regex, output bytes for
    // convert.
    state.counters["out"] = static_cast<double>(result);
}

const std::vector<std::pair<const char*, Step>>& Steps() {
    // Every lambda returns a size so they all fit one Step type; ProgramPageToRows already returns
    // a row count.
    static const std::vector<std::pair<const char*, Step>> steps = {
        {"page_to_rows/program", [](const Page& p) { return ProgramPageToRows(p.body); }},
        {"page_to_rows/before_iconv_engine",
         [](const Page& p) { return IconvEraRows(p.body).size(); }},
        {"page_to_rows/reference_before",
         [](const Page& p) { return ReferenceRows(p.body).size(); }},
        {"page_to_rows/naive_iconv2_stdregex",
         [](const Page& p) { return NaivePipeline::Rows(p.utf8).size(); }},
        {"page_to_rows/iconv_pcre2jit", [](const Page& p) { return Direct().Rows(p.utf8).size(); }},
        {"convert/program_Utf8ToAnsi",
         [](const Page& p) { return ProgramUtf8ToAnsi(p.utf8).size(); }},
        {"convert/before_iconv_engine",
         [](const Page& p) { return IconvEraUtf8ToAnsi(p.utf8).size(); }},
        {"convert/reference_two_steps",
         [](const Page& p) { return ReferenceUtf8ToAnsi(p.utf8).size(); }},
        {"convert/iconv_direct", [](const Page& p) { return Direct().ToCodePage(p.utf8).size(); }},
        {"convert/iconv_two_steps",
         [](const Page& p) { return NaivePipeline::ToCodePage(p.utf8).size(); }},
        {"regex/program_RegexObject",
         [](const Page& p) { return ProgramSearch(p.codePage).size(); }},
        {"regex/pcre2jit",
         [](const Page& p) { return Direct().Search(p.widened, p.codePage).size(); }},
        {"regex/stdregex", [](const Page& p) { return NaivePipeline::Search(p.codePage).size(); }},
    };
    return steps;
}

const char* SizeName(size_t size) {
    // Any size other than the two smaller constants is named "1MB"; main only passes the three
    // page sizes.
    return size == kSmallPage ? "10KB" : size == kMediumPage ? "100KB" : "1MB";
}

// The comparison means something only if every pipeline gives the program's rows.
bool PipelinesAgree(size_t size) {
    const Page& page = PageOfSize(size);
    std::vector<PageRow> expected = ProgramRows(page.body);
    // The conversions must match the program's code page text as well. Because && stops early,
    // pipelines after the first mismatch are not run.
    bool agree = NaivePipeline::Rows(page.utf8) == expected &&
                 ReferenceRows(page.body) == expected && IconvEraRows(page.body) == expected &&
                 ReferenceUtf8ToAnsi(page.utf8) == page.codePage &&
                 Direct().Rows(page.utf8) == expected && ProgramSearch(page.codePage) == expected &&
                 Direct().ToCodePage(page.utf8) == page.codePage &&
                 NaivePipeline::ToCodePage(page.utf8) == page.codePage;
    // The line is printed whether the pipelines agree or not.
    std::printf("page %-5s %7zu bytes, %4zu entries, %4.1f %% non-ASCII: %zu rows, pipelines %s\n",
                SizeName(size), page.utf8.size(), EntryCount(page.utf8),
                100 * NonAsciiShare(page.utf8), expected.size(), agree ? "agree" : "DISAGREE");
    // The row count must also equal the page's entry lines, so pipelines that agree on the wrong
    // number still fail.
    return agree && expected.size() == EntryCount(page.utf8);
}

}  // namespace
}  // namespace zorvane::bench

int main(int argc, char** argv) {
    using namespace zorvane::bench;
    const size_t sizes[] = {kSmallPage, kMediumPage, kLargePage};
    bool agree = true;
    for (size_t size : sizes) {
        // The check comes first, so every size is checked and printed even after an earlier one
        // fails.
        agree = PipelinesAgree(size) && agree;
    }
    if (!agree) {
        // On any disagreement the program exits with 1 before registering or running a benchmark.
        return 1;
    }
    for (size_t size : sizes) {
        for (const auto& [name, step] : Steps()) {
            std::string label = std::string(name) + "/" + SizeName(size);
            // The lambda copies the step, so it outlives this loop. Each size and step pair
            // becomes one benchmark.
            benchmark::RegisterBenchmark(label.c_str(), [size, step = step](benchmark::State& s) {
                Run(s, size, step);
            })->Unit(benchmark::kMicrosecond);
        }
    }
    // Flags are parsed only after registration; an argument the library does not recognise ends
    // the run with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
