// Every hostile behaviour through the program's own list and detail handlers, with the real
// URL reader (short limits), the real code pages and the real regular-expression engine.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTableWidget>
#include <memory>
#include <optional>
#include <vector>

#include "app/ansi_text.h"
#include "app/main_window.h"
#include "demo-site/scripted_server.h"
#include "hostile/hostile_case.h"
#include "hostile/hostile_pages.h"
#include "hostile/reader_checks.h"
#include "hostile/server_backed_services.h"
#include "monitor/tip_page.h"
#include "platform/body_cap.h"

namespace zorvane::test_support {
namespace {

namespace hostile = demo::hostile;
using demo::ScriptedServer;

// The regular-expression engine's budget for one page.
constexpr auto kRegexBudget = std::chrono::seconds(1);

// What the list view's three cells of a row cost on top of the page's analysis.
constexpr std::size_t kListRowBytes = 256;

class HandlerHostileTest : public ::testing::TestWithParam<HostileCase> {
  protected:
    void SetUp() override {
        services.limits.phaseTimeoutSeconds = 2;
        services.limits.wholeReadSeconds = std::chrono::seconds(kShortLimit).count();
        WarmUp();
        served = GetParam().serve();
        server = std::make_unique<ScriptedServer>(served.script);
        services.site = server->BaseUrl();
    }
    void TearDown() override { delete window.OpenDetailWindow(); }

    // A first normal round sets up what every later read reuses: curl, the code-page tables,
    // the compiled list pattern, the list's fonts and the detail window.
    void WarmUp() {
        ScriptedServer warm(hostile::SendBytes(
            hostile::Share(hostile::OkAnswer(ListAndDetailPage({"warm"}, "warm")))));
        services.site = warm.BaseUrl();
        window.LoadTipPage();
        window.OpenTipDetail();
        services.writtenFiles.clear();
    }

    QTableWidget* List() { return window.findChild<QTableWidget*>(QStringLiteral("超级列表框1")); }

    ServerBackedServices services;
    MainWindow window{services, Settings::BuiltIn()};
    Served served;
    std::unique_ptr<ScriptedServer> server;
};

TEST_P(HandlerHostileTest, ListPage) {
    ReaderRun run = MeasureRun([&](ReaderRun&) { window.LoadTipPage(); });
    // A failed read gives no rows of its own: the warm-up page's stay, and the status bar
    // says so.
    const bool failed = !window.findChild<QLabel*>(QStringLiteral("状态条1_1"))->text().isEmpty();
    if (failed) {
        ASSERT_EQ(List()->rowCount(), 1);
        EXPECT_EQ(List()->item(0, 2)->text(), "warm");
    }
    const std::size_t rows = failed ? 0 : static_cast<std::size_t>(List()->rowCount());
    EXPECT_GE(rows, GetParam().minRows);
    EXPECT_LE(rows, GetParam().maxRows);
    if (rows > 0) {  // a page cut off by the regex budget still gives its first entries
        EXPECT_EQ(List()->item(0, 0)->text(), "1");
        EXPECT_EQ(List()->item(static_cast<int>(rows) - 1, 0)->text(), QString::number(rows));
    }
    for (std::size_t row = 0; row < GetParam().rowTexts.size() && row < rows; ++row) {
        EXPECT_EQ(QStringToAnsi(List()->item(static_cast<int>(row), 2)->text()),
                  GetParam().rowTexts[row]);
    }
    EXPECT_TRUE(services.messages.isEmpty());
    CheckBoundsAndReport(
        GetParam().name, "list page (LoadTipPage)", std::to_string(rows) + " rows, no message", run,
        kShortLimit + kRegexBudget, MemoryBound(platform::kPageBodyCap) + rows * kListRowBytes);
}

TEST_P(HandlerHostileTest, DetailPage) {
    ReaderRun run = MeasureRun([&](ReaderRun&) { window.OpenTipDetail(); });
    ASSERT_EQ(services.writtenFiles.size(), 1u);
    const std::string fragment = BytesToText(services.writtenFiles.begin()->second);
    EXPECT_EQ(fragment, GetParam().detail);
    EXPECT_TRUE(services.messages.isEmpty());
    CheckBoundsAndReport(
        GetParam().name, "detail page (OpenTipDetail)",
        fragment.empty() ? "empty file" : std::to_string(fragment.size()) + " B fragment", run,
        kShortLimit, MemoryBound(platform::kDetailBodyCap));
}

// However a page up to the cap makes the list pattern backtrack, its analysis ends within the
// engine's bounds, and a page it could not read to the end is a failed read, not an empty one.
TEST(ListPatternBudgetTest, ABacktrackingPageEndsWithinTheBoundAsAFailedRead) {
    AnalyseTipPage(TextToBytes(ListAndDetailPage({"warm"}, "")));
    Bytes page = TextToBytes(BacktrackingListPage(platform::kPageBodyCap - 100));
    std::optional<std::vector<TipRow>> rows;
    ReaderRun run = MeasureRun([&](ReaderRun&) { rows = TryAnalyseTipPage(std::move(page)); });
    EXPECT_FALSE(rows.has_value());
    EXPECT_LT(run.took, kRegexBudget + std::chrono::seconds(2));
    ReportRow("BacktrackingListPage", "TryAnalyseTipPage alone", "failed read", run);
}

INSTANTIATE_TEST_SUITE_P(Behaviours, HandlerHostileTest, ::testing::ValuesIn(HostileCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace zorvane::test_support
