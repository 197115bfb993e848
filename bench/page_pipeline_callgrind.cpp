// Driver for bench/run-callgrind.sh: under valgrind --tool=callgrind --collect-atstart=no,
// each step runs once to warm up and once more with collection on, and its counts are dumped
// under the step's name. Instruction counts do not move with the machine's load.
#include <valgrind/callgrind.h>

#include <cstdio>
#include <string>

#include "direct_pipeline.h"
#include "iconv_era_pipeline.h"
#include "list_page_generator.h"
#include "naive_pipeline.h"
#include "program_pipeline.h"
#include "reference_pipeline.h"

namespace zorvane::bench {
namespace {

template <typename Step>
void Measure(const char* name, Step step) {
    volatile size_t sink = step();  // warm-up: first-use loading and allocation
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    sink = step();
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(name);
    std::printf("%s: %zu\n", name, static_cast<size_t>(sink));
}

}  // namespace
}  // namespace zorvane::bench

int main(int argc, char** argv) {
    using namespace zorvane::bench;
    const size_t size = argc > 1 ? std::stoul(argv[1]) : kMediumPage;
    const std::string utf8 = ListPage(size);
    const PageBody body(utf8.begin(), utf8.end());
    const std::string codePage = ProgramUtf8ToAnsi(utf8);
    const std::u16string widened = DirectPipeline::Widen(codePage);
    DirectPipeline direct;

    Measure("page_to_rows/program", [&] { return ProgramPageToRows(body); });
    Measure("page_to_rows/reference_before", [&] { return ReferenceRows(body).size(); });
    Measure("page_to_rows/before_iconv_engine", [&] { return IconvEraRows(body).size(); });
    Measure("convert/program_Utf8ToAnsi", [&] { return ProgramUtf8ToAnsi(utf8).size(); });
    Measure("convert/reference_two_steps", [&] { return ReferenceUtf8ToAnsi(utf8).size(); });
    Measure("convert/before_iconv_engine", [&] { return IconvEraUtf8ToAnsi(utf8).size(); });
    Measure("regex/program_RegexObject", [&] { return ProgramSearch(codePage).size(); });
    Measure("page_to_rows/iconv_pcre2jit", [&] { return direct.Rows(utf8).size(); });
    Measure("convert/iconv_direct", [&] { return direct.ToCodePage(utf8).size(); });
    Measure("regex/pcre2jit", [&] { return direct.Search(widened, codePage).size(); });
    Measure("page_to_rows/naive_iconv2_stdregex", [&] { return NaivePipeline::Rows(utf8).size(); });
    return 0;
}
