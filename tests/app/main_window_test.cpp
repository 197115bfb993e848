/*
 * Tests the main window against FakeAppServices, whose reads run at once, so each handler has
 * finished when it returns. The tests cover which list URL the page caption picks, how list pages
 * become rows, and when a reload keeps the shown list and selection. They also check how failed
 * and empty reads show, how the paging buttons step and bound the page, and the startup messages,
 * the controls' placement, texts and timers, Escape closing, and a page that makes the entry
 * pattern backtrack. Each test scripts services.pages and then checks readUrls, messages and
 * widgets found by object name.
 */
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTime>
#include <QTimer>

#include "app/ansi_text.h"
#include "endpoints.h"
#include "fake_app_services.h"
#include "monitor/tip_page.h"
#include "tip_page_fixture.h"

namespace zorvane {
namespace {

using test_support::FakeAppServices;
using test_support::ListPage;

const std::string kSite = endpoints::kTipsSite;

// Widgets are found by their object names, so renaming a control breaks these helpers.
class MainWindowTest : public ::testing::Test {
  protected:
    FakeAppServices services;
    MainWindow window{services, Settings::BuiltIn()};

    QLabel* PageLabel() { return window.findChild<QLabel*>(QStringLiteral("标签_页数")); }
    QTableWidget* List() { return window.findChild<QTableWidget*>(QStringLiteral("超级列表框1")); }
    QPushButton* Button(const char* name) {
        return window.findChild<QPushButton*>(QString::fromUtf8(name));
    }
    QString Cell(int row, int column) { return List()->item(row, column)->text(); }
};

TEST_F(MainWindowTest, PageCaptionChoosesTheListUrl) {
    window.LoadTipPage();
    // Caption "1" reads the bare list URL, and any other number is appended after a slash, so "2"
    // gives kSite + "/rptlist/2".
    PageLabel()->setText("2");
    window.LoadTipPage();
    EXPECT_EQ(services.readUrls,
              (std::vector<std::string>{kSite + "/rptlist", kSite + "/rptlist/2"}));
}

TEST_F(MainWindowTest, ThreeEntriesGiveThreeRowsInPageOrderOnEveryReload) {
    // The third entry's badge holds a date rather than a time, so the time column takes the badge
    // text as it is.
    services.pages[kSite + "/rptlist"] = ListPage({{"101", "12:00:01", "第一条线报"},
                                                   {"102", "11:59:59", "second"},
                                                   {"103", "2026-12-01", "third"}});
    window.LoadTipPage();
    // A second load must not append rows: the count stays three.
    window.LoadTipPage();
    ASSERT_EQ(List()->rowCount(), 3);
    EXPECT_EQ(Cell(0, 0), "101");
    EXPECT_EQ(Cell(0, 1), "12:00:01");
    EXPECT_EQ(Cell(0, 2), QStringLiteral("第一条线报"));  // cut before the first "</a>"
    EXPECT_EQ(Cell(1, 2), "second");
    EXPECT_EQ(Cell(2, 1), "2026-12-01");
    // Column 0 holds the number from the entry's link and is hidden from view.
    EXPECT_TRUE(List()->isColumnHidden(0));
}

// A reload that reads the rows already shown leaves the list alone, so the user's
// selection survives the 10-second reloads; any change of row replaces the whole list.
TEST_F(MainWindowTest, ReloadKeepsTheListAndSelectionOnlyWhileTheRowsAreTheSame) {
    services.pages[kSite + "/rptlist"] = ListPage({{"101", "1:1:1", "a"}, {"102", "1:1:2", "b"}});
    window.LoadTipPage();
    List()->selectRow(1);
    // The item pointer shows whether the list was refilled, since a refill creates new items.
    QTableWidgetItem* shown = List()->item(1, 2);
    window.LoadTipPage();
    EXPECT_EQ(List()->item(1, 2), shown);
    EXPECT_EQ(List()->currentRow(), 1);
    ASSERT_EQ(List()->selectionModel()->selectedRows().size(), 1);

    // The same entries in another order, with one new, count as changed: the whole list is
    // replaced and the selection is gone.
    services.pages[kSite + "/rptlist"] = ListPage({{"103", "1:1:3", "c"}, {"101", "1:1:1", "a"}});
    window.LoadTipPage();
    ASSERT_EQ(List()->rowCount(), 2);
    EXPECT_EQ(Cell(0, 0), "103");
    EXPECT_EQ(Cell(1, 2), "a");
    EXPECT_TRUE(List()->selectionModel()->selectedRows().isEmpty());

    services.pages[kSite + "/rptlist"] = ListPage({{"103", "1:1:3", "c"}, {"101", "1:1:1", "A"}});
    window.LoadTipPage();
    EXPECT_EQ(Cell(1, 2), "A");  // one changed cell is enough to refill
}

TEST_F(MainWindowTest, EntryWithoutClosingTagStillGivesARowWithEmptyText) {
    // With no closing "</a>", the id still comes from the href and the time from the badge, and
    // the text is empty.
    services.pages[kSite + "/rptlist"] = TextToBytes(
        "<a href=\"/rpt/7\" class=\"list-group-item\"><span class=\"badge b\">1:2:3</span>no "
        "end\r\n");
    window.LoadTipPage();
    ASSERT_EQ(List()->rowCount(), 1);
    EXPECT_EQ(Cell(0, 0), "7");
    EXPECT_EQ(Cell(0, 2), "");
}

// A failed read is no news: the rows shown stay, and status panel 1 says when the read
// failed, until a good read clears it. A page read with no entry still empties the list.
TEST_F(MainWindowTest, FailedReadKeepsTheRowsAndSaysSoUntilAGoodRead) {
    QLabel* panel = window.findChild<QLabel*>(QStringLiteral("状态条1_1"));
    services.pages[kSite + "/rptlist"] = ListPage({{"1", "1:1:1", "a"}});
    window.LoadTipPage();
    services.pages.clear();
    window.LoadTipPage();
    ASSERT_EQ(List()->rowCount(), 1);
    EXPECT_EQ(Cell(0, 2), "a");
    EXPECT_TRUE(panel->text().startsWith(QStringLiteral("列表读取失败（")));
    // The prefix "列表读取失败（" is 7 characters long, so the next 8 are the failure time as HH:mm:ss.
    EXPECT_TRUE(QTime::fromString(panel->text().mid(7, 8), QStringLiteral("HH:mm:ss")).isValid());
    EXPECT_TRUE(services.messages.isEmpty());

    services.pages[kSite + "/rptlist"] = ListPage({{"2", "1:1:2", "b"}});
    window.LoadTipPage();
    EXPECT_EQ(Cell(0, 2), "b");
    EXPECT_TRUE(panel->text().isEmpty());

    // A page read with no entry is a good read, not a failure: the list empties and the panel
    // clears.
    services.pages[kSite + "/rptlist"] = TextToBytes("<html>no entries</html>");
    window.LoadTipPage();
    EXPECT_EQ(List()->rowCount(), 0);
    EXPECT_TRUE(panel->text().isEmpty());
}

struct PagingCase {
    const char* button;
    QString before;
    QString after;
    // button is the control clicked, before and after are the page caption around the click.
    QString message;  // empty: no message, the list is read
};

class PagingTest : public MainWindowTest, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(PagingTest, ButtonsStepThePageWithinOneToNinetyNine) {
    const PagingCase& c = GetParam();
    PageLabel()->setText(c.before);
    QTest::mouseClick(Button(c.button), Qt::LeftButton);
    EXPECT_EQ(PageLabel()->text(), c.after);
    if (c.message.isEmpty()) {
        EXPECT_TRUE(services.messages.isEmpty());
        // Page 1 is read from the bare list URL, and every other page from "/rptlist/" plus its
        // number.
        std::string page = c.after == "1" ? "/rptlist" : "/rptlist/" + c.after.toStdString();
        EXPECT_EQ(services.readUrls, std::vector<std::string>{kSite + page});
    } else {
        EXPECT_EQ(services.messages, QStringList{c.message});
        EXPECT_TRUE(services.readUrls.empty());
    }
}

// 按钮1 steps up to at most 99 and 按钮2 down to at least 1. At either bound the caption stays, one
// message is shown and nothing is read. The cases 9 to 10 and 10 to 9 cross a change in digit
// count.
INSTANTIATE_TEST_SUITE_P(
    Pages, PagingTest,
    ::testing::Values(PagingCase{"按钮1", "1", "2", ""}, PagingCase{"按钮1", "9", "10", ""},
                      PagingCase{"按钮1", "98", "99", ""},
                      PagingCase{"按钮1", "99", "99", QStringLiteral("没有再多了")},
                      PagingCase{"按钮2", "1", "1", QStringLiteral("已经是最新页面了")},
                      PagingCase{"按钮2", "2", "1", ""}, PagingCase{"按钮2", "10", "9", ""},
                      PagingCase{"按钮2", "99", "98", ""}));

TEST_F(MainWindowTest, StartupMessageComesBeforeTheWindowIsVisible) {
    bool visibleAtMessage = true;
    // Each message records whether the window was visible at that moment, so the test can show the
    // startup messages come before the window appears.
    services.onMessage = [&](const QString&) { visibleAtMessage = window.isVisible(); };
    // The version note is served through RequestPage, not ReadUrl. Creation then reports the
    // latest version, shows the slow-network notice, and reads page 1.
    services.requestPages[endpoints::kVersionNoteUrl] = TextToBytes("【版本:1.2】");
    ASSERT_TRUE(window.RunCreationHandler());
    EXPECT_EQ(services.messages,
              (QStringList{QStringLiteral("是最新版本"),
                           QStringLiteral("由于采集网络问题，有时候打开缓慢，请耐心等待即可！")}));
    EXPECT_FALSE(visibleAtMessage);
    EXPECT_EQ(services.readUrls, std::vector<std::string>{kSite + "/rptlist"});
}

TEST_F(MainWindowTest, ControlsStandWhereTheLayoutPutsThemInAWindowOf505By468) {
    window.ShowCentred();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Lets pending layout events run before the geometries are read.
    QCoreApplication::processEvents();
    // The frame geometry includes the window decorations: 505 by 468 in all.
    EXPECT_EQ(window.frameGeometry().size(), QSize(505, 468));
    struct Place {
        const char* name;
        QRect rect;
    };
    // Each rectangle is x, y, width, height in the window's client area.
    const Place places[] = {
        {"超级列表框1", {0, 0, 501, 364}},      {"按钮2", {5, 372, 56, 24}},
        {"标签_没用的", {70, 372, 56, 24}},     {"标签_页数", {86, 376, 15, 16}},
        {"按钮1", {126, 372, 56, 24}},          {"选择框1", {207, 373, 117, 24}},
        {"标签_北京时间", {348, 377, 153, 16}},
    };
    for (const Place& p : places) {
        auto* widget = window.findChild<QWidget*>(QString::fromUtf8(p.name));
        ASSERT_NE(widget, nullptr) << p.name;
        EXPECT_EQ(widget->geometry(), p.rect) << p.name;
        EXPECT_TRUE(widget->isVisible() && widget->isEnabled()) << p.name;
    }
}

TEST_F(MainWindowTest, EscapeClosesTheWindow) {
    window.ShowCentred();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(MainWindowTest, ControlsCarryTheirTextsAndBothTimersRun) {
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Zorvane（可语音提醒）"));
    EXPECT_EQ(Button("按钮1")->text(), QStringLiteral("下一页"));
    EXPECT_EQ(Button("按钮2")->text(), QStringLiteral("上一页"));
    EXPECT_EQ(PageLabel()->text(), "1");
    auto* box = window.findChild<QCheckBox*>(QStringLiteral("选择框1"));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked());
    for (const char* name : {"时钟1", "时钟_北京时间"}) {
        auto* timer = window.findChild<QTimer*>(QString::fromUtf8(name));
        ASSERT_NE(timer, nullptr) << name;
        EXPECT_TRUE(timer->isActive()) << name;
    }
    // The list timer ticks every 10 seconds and the clock every second.
    EXPECT_EQ(window.findChild<QTimer*>(QStringLiteral("时钟1"))->interval(), 10000);
    EXPECT_EQ(window.findChild<QTimer*>(QStringLiteral("时钟_北京时间"))->interval(), 1000);
}

}  // namespace
}  // namespace zorvane

namespace zorvane {
namespace {

// One long line full of entry openings that never close their badge: without a bound on
// the engine's work each opening scans the rest of the line, for minutes.
Bytes BacktrackingPage() {
    // Each opening has a badge that never reaches "</span>", so no entry matches and the pattern
    // retries from every opening across the rest of the line.
    std::string opening =
        "<a href=\"/rpt/1\" class=\"list-group-item\"><span class=\"badge\">1:2:3\">4-5-6";
    std::string line;
    // 2u << 20 is 2,097,152, so the loop builds one line of at least that many characters with no
    // line break.
    while (line.size() < (2u << 20)) {
        line += opening;
    }
    return TextToBytes(line + "\r\n");
}

TEST_F(MainWindowTest, APageThatMakesThePatternBacktrackIsAnalysedAndTheWindowGoesOn) {
    services.pages[kSite + "/rptlist"] = BacktrackingPage();
    window.LoadTipPage();
    // The analysis must give up and yield no rows rather than hang the window.
    EXPECT_EQ(List()->rowCount(), 0);

    // A normal page read afterwards must show its row again, proving the failed analysis left
    // nothing stuck.
    services.pages[kSite + "/rptlist"] = ListPage({{"9", "1:1:1", "fine again"}});
    window.LoadTipPage();
    ASSERT_EQ(List()->rowCount(), 1);
    EXPECT_EQ(Cell(0, 2), "fine again");
}

}  // namespace
}  // namespace zorvane
