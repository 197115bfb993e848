// What the regular-expression engine's bounds cost on the pages that make the list pattern work
// hardest, side by side with the same JIT search without any bound: one line of about 200 KB
// of entry openings, and 20,000 openings on one line followed by 20 real entries (about
// 1.2 MB); the generated 100 KB list page for scale. Each page is measured through the whole
// pipeline (bytes to rows) and through the search alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "direct_pipeline.h"
#include "hostile_line_pages.h"
#include "list_page_generator.h"
#include "program_pipeline.h"

namespace zorvane::bench {
namespace {

struct Page {
    const char* name;
    std::string utf8;
    PageBody body;
    std::string codePage;
    std::u16string widened;
};

std::vector<Page>& Pages() {
    static std::vector<Page> pages = [] {
        std::vector<Page> made;
        for (auto [name, utf8] : {std::pair{"line200KB", OpeningsLine(200 * 1000)},
                                  std::pair{"openings_then_20", OpeningsThenEntries(20000, 20)},
                                  std::pair{"list100KB", ListPage(kMediumPage)}}) {
            Page page{name, utf8, PageBody(utf8.begin(), utf8.end()), ProgramUtf8ToAnsi(utf8), {}};
            page.widened = DirectPipeline::Widen(page.codePage);
            made.push_back(std::move(page));
        }
        return made;
    }();
    return pages;
}

DirectPipeline& Direct() {
    static DirectPipeline pipeline;
    return pipeline;
}

template <typename Step>
void Run(benchmark::State& state, const Page& page, Step step) {
    size_t rows = 0;
    for (auto _ : state) {
        rows = step(page);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

}  // namespace
}  // namespace zorvane::bench

int main(int argc, char** argv) {
    using namespace zorvane::bench;
    for (const Page& page : Pages()) {
        const size_t program = ProgramRows(page.body).size();
        const size_t plain = Direct().Rows(page.utf8).size();
        std::printf("%-17s %8zu bytes: %zu rows, plain JIT %zu rows%s\n", page.name,
                    page.utf8.size(), program, plain, program == plain ? "" : "  DIFFERENT");
        const std::string suffix = std::string("/") + page.name;
        const Page* p = &page;
        benchmark::RegisterBenchmark(
            ("page_to_rows/program" + suffix).c_str(),
            [p](benchmark::State& s) {
                Run(s, *p, [](const Page& pg) { return ProgramPageToRows(pg.body); });
            })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            ("page_to_rows/iconv_plain_jit" + suffix).c_str(),
            [p](benchmark::State& s) {
                Run(s, *p, [](const Page& pg) { return Direct().Rows(pg.utf8).size(); });
            })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            ("regex/program_RegexObject" + suffix).c_str(),
            [p](benchmark::State& s) {
                Run(s, *p, [](const Page& pg) { return ProgramSearch(pg.codePage).size(); });
            })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("regex/plain_jit" + suffix).c_str(),
                                     [p](benchmark::State& s) {
                                         Run(s, *p, [](const Page& pg) {
                                             return Direct().Search(pg.widened, pg.codePage).size();
                                         });
                                     })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
