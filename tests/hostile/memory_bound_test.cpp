// Reading a page up to its reader's cap and working on it may make resident memory grow by at
// most four times the page's size plus 32 MiB.
#include <gtest/gtest.h>

#include "demo-site/scripted_server.h"
#include "hostile/hostile_pages.h"
#include "hostile/reader_checks.h"
#include "monitor/tip_page.h"
#include "monitor/update_check.h"
#include "net/inet/web_request.h"
#include "platform/body_cap.h"
#include "platform/curl/curl_internet_library.h"
#include "platform/url_reader.h"
#include "text/bytes.h"

namespace zorvane::test_support {
namespace {

namespace hostile = demo::hostile;
using demo::ScriptedServer;

struct PageKind {
    const char* name;
    std::string (*make)();
};

// The list pattern's entries cost the most while a page is searched; pages of them in
// ASCII (two bytes a character in UTF-16) and in Chinese, long and short, and a page that is
// nearly all padding.
const PageKind kListPages[] = {
    {"ShortAsciiEntries", [] { return ListPageOfSize(platform::kPageBodyCap, "deal"); }},
    {"LongAsciiEntries",
     [] { return ListPageOfSize(platform::kPageBodyCap, std::string(400, 'a')); }},
    {"ChineseEntries",
     [] { return ListPageOfSize(platform::kPageBodyCap, "京东牛奶24盒到手42元，领券后下单"); }},
    {"OneEntryAndPadding",
     [] {
         std::string page = ListEntry("1", "1:2:3", "x");
         return page + std::string(platform::kPageBodyCap - page.size(), ' ');
     }},
};

void PrintTo(const PageKind& kind, std::ostream* out) {
    *out << kind.name;
}

class ListPageMemoryTest : public ::testing::TestWithParam<PageKind> {};

TEST_P(ListPageMemoryTest, ReadAndAnalysedWithinTheBound) {
    ScriptedServer warm(
        hostile::SendBytes(hostile::Share(hostile::OkAnswer(ListAndDetailPage({"w"}, "w")))));
    AnalyseTipPage(platform::ReadUrl(warm.BaseUrl() + "/"));
    auto answer = hostile::Share(hostile::OkAnswer(GetParam().make()));
    const std::size_t size = answer->size() - answer->find("\r\n\r\n") - 4;
    ASSERT_LE(size, platform::kPageBodyCap);
    ScriptedServer server(hostile::SendBytes(answer));
    std::size_t rows = 0;
    ReaderRun run = MeasureRun([&](ReaderRun&) {
        rows = AnalyseTipPage(platform::ReadUrl(server.BaseUrl() + "/rptlist")).size();
    });
    EXPECT_GT(rows, 0u);
    CheckBoundsAndReport(std::string("8 MiB list page, ") + GetParam().name,
                         "URL reader + AnalyseTipPage", std::to_string(rows) + " rows", run,
                         std::chrono::seconds(2), MemoryBound(size));
}

INSTANTIATE_TEST_SUITE_P(Pages, ListPageMemoryTest, ::testing::ValuesIn(kListPages),
                         [](const auto& info) { return std::string(info.param.name); });

// The version note is read with WebRequest, whose cap is smaller; its text is searched for
// the first bracket pair, here at the very end.
TEST(NotePageMemoryTest, ReadAndParsedWithinTheBound) {
    const std::string version = "【版本:1.2】";
    std::string note(platform::kRequestBodyCap - version.size(), 'n');
    auto answer = hostile::Share(hostile::OkAnswer(note + version));
    ScriptedServer server(hostile::SendBytes(answer));
    platform::CurlInternetLibrary library;
    WebRequest(library, server.BaseUrl() + "/warm");
    std::string published;
    ReaderRun run = MeasureRun([&](ReaderRun&) {
        published = PublishedVersion(BytesToText(WebRequest(library, server.BaseUrl() + "/note")));
    });
    EXPECT_EQ(published, "\xB0\xE6\xB1\xBE:1.2");  // 版本:1.2 in code page 936
    CheckBoundsAndReport("4 MiB note page", "WebRequest + PublishedVersion", "version found", run,
                         std::chrono::seconds(2), MemoryBound(platform::kRequestBodyCap));
}

}  // namespace
}  // namespace zorvane::test_support
