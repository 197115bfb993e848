/*
 * Tests for opening a tip's detail. MainWindow reads the detail page of the selected list row
 * through fake app services and cuts out the article between two markers. It writes the article in
 * code page 936 to a file in the run directory and shows that file in a single reusable
 * DetailWindow. The fixture loads a two-row list page before each test and deletes any detail
 * window still open, while the fake services record the URLs read, the files written, the browser
 * addresses and the links opened. Separate tests exercise QtAppServices::WriteFile on real files
 * and the browser module's search paths.
 */
#include <gtest/gtest.h>

#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/ansi_text.h"
#include "app/detail_window.h"
#include "app/main_window.h"
#include "app/qt/browser_module.h"
#include "app/qt/qt_app_services.h"
#include "app/run_directory.h"
#include "endpoints.h"
#include "fake_app_services.h"
#include "platform/body_cap.h"
#include "support/temp_directory.h"
#include "text/code_pages.h"
#include "tip_page_fixture.h"

namespace zorvane {
namespace {

using test_support::ListPage;

const std::string kSite = endpoints::kTipsSite;
// Both markers end in a carriage return. A marker that differs only in letter case, or has \n in
// place of \r, is not found.
const std::string kLeft = "<div class=\"alert alert-info\" role=\"alert\">\r";
const std::string kRight = " <div class=\"col-md-6 artleft\">\r";
const std::string kArticle = "\n<p>京东 牛奶 24盒 到手42元</p>\r\n<p>领券后下单€</p>\r\n";

// Pages use CRLF line ends around the middle part, and a side div follows it.
std::string DetailPage(const std::string& middle) {
    return "<html>\r\n<body>\r\n" + middle + "\n<div>side</div>\r\n</body></html>\r\n";
}

class DetailTest : public ::testing::Test {
  protected:
    test_support::FakeAppServices services;
    // Members are built before SetUp runs, so the window exists before the run directory is set.
    MainWindow window{services, Settings::BuiltIn()};
    std::string detailPath;

    void SetUp() override {
        SetRunDirectory("/opt/zorvane");
        // The detail file name is a fixed code page 936 byte string joined to the run directory.
        detailPath = "/opt/zorvane/" + std::string("\xC4\xDA\xC8\xDD\xD2\xB3.html");
        // Row 0 carries id 11 and row 1 carries id 12; detail addresses end in these ids.
        services.pages[kSite + "/rptlist"] =
            ListPage({{"11", "10:00:00", "first"}, {"12", "09:00:00", "second"}});
        window.LoadTipPage();
    }
    void TearDown() override {
        // The window is deleted only if it is still open, since tests that close it leave nothing
        // to delete.
        if (window.OpenDetailWindow()) {
            delete window.OpenDetailWindow();
        }
    }
    void Select(int row) { List()->selectRow(row); }
    QTableWidget* List() { return window.findChild<QTableWidget*>(QStringLiteral("超级列表框1")); }
    // at throws when nothing was written, so an expected "" means a file was written with no
    // content.
    std::string WrittenFile() { return BytesToText(services.writtenFiles.at(detailPath)); }
};

TEST_F(DetailTest, WritesTheArticleBetweenTheMarkersInCodePage936AndShowsIt) {
    services.pages[kSite + "/rpt/12"] = TextToBytes(DetailPage(kLeft + kArticle + kRight));
    Select(1);
    window.OpenTipDetail();
    EXPECT_EQ(services.readUrls.back(), kSite + "/rpt/12");
    // The file holds the article converted from UTF-8 by Utf8ToAnsi, with the CRLFs inside the
    // markers kept.
    EXPECT_EQ(WrittenFile(), Utf8ToAnsi(kArticle));
    ASSERT_NE(window.OpenDetailWindow(), nullptr);
    EXPECT_TRUE(window.OpenDetailWindow()->isVisible());
    // The browser is pointed exactly once, at the file path.
    EXPECT_EQ(services.browserAddresses, std::vector<std::string>{detailPath});
}

TEST_F(DetailTest, MissingOrMismatchedMarkersGiveAnEmptyFile) {
    // The page variants are: the right marker missing; the right marker only before the left;
    // upper case in the left marker; \n for \r; the right marker without its leading space; and an
    // empty page for a failed request.
    const std::string cases[] = {
        DetailPage(kLeft + kArticle),           // no right marker
        DetailPage(kRight + kArticle + kLeft),  // right marker only before left
        DetailPage("<div class=\"ALERT alert-info\" role=\"alert\">\r" + kArticle + kRight),
        DetailPage("<div class=\"alert alert-info\" role=\"alert\">\n" + kArticle + kRight),
        DetailPage(kLeft + kArticle + "<div class=\"col-md-6 artleft\">\r"),  // no space
        std::string(),                                                        // request failed
    };
    Select(0);
    // Every variant still writes a file, and it is empty.
    for (const std::string& page : cases) {
        services.pages[kSite + "/rpt/11"] = TextToBytes(page);
        window.OpenTipDetail();
        EXPECT_EQ(WrittenFile(), "") << page;
    }
}

TEST_F(DetailTest, WithoutASelectionTheAddressEndsInTheBarePath) {
    // With no row selected the id is empty: the address ends in the bare path, the file is empty,
    // and a window still opens.
    List()->clearSelection();
    window.OpenTipDetail();
    EXPECT_EQ(services.readUrls.back(), kSite + "/rpt/");
    EXPECT_EQ(WrittenFile(), "");
    EXPECT_NE(window.OpenDetailWindow(), nullptr);
}

TEST_F(DetailTest, DoubleClicksOnARowAndOnTheEmptySpaceBelowTheRows) {
    window.ShowCentred();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWidget* viewport = List()->viewport();
    // A click and a double-click on row 1 open id 12.
    QPoint secondRow = List()->visualRect(List()->model()->index(1, 1)).center();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, secondRow);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, secondRow);
    QCoreApplication::processEvents();
    EXPECT_EQ(services.readUrls.back(), kSite + "/rpt/12");

    // A double-click in the empty space below the rows opens the bare address.
    QPoint below(secondRow.x(), viewport->height() - 5);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, below);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, below);
    QCoreApplication::processEvents();
    EXPECT_EQ(services.readUrls.back(), kSite + "/rpt/");
}

TEST_F(DetailTest, ASecondDoubleClickRewritesTheFileAndShowsItInTheOpenWindowRaised) {
    services.pages[kSite + "/rpt/11"] = TextToBytes(DetailPage(kLeft + "one" + kRight));
    services.pages[kSite + "/rpt/12"] = TextToBytes(DetailPage(kLeft + "two" + kRight));
    Select(0);
    window.OpenTipDetail();
    DetailWindow* first = window.OpenDetailWindow();
    // Minimising the window lets the check after the second open show that it is raised again.
    first->showMinimized();
    Select(1);
    window.OpenTipDetail();
    EXPECT_EQ(WrittenFile(), "two");
    EXPECT_EQ(window.OpenDetailWindow(), first);
    EXPECT_FALSE(first->isMinimized());
    // The second open reuses the window and its browser, which is pointed at the same file path
    // again.
    EXPECT_EQ(services.browsersCreated, 1);
    ASSERT_EQ(services.browserAddresses.size(), 2u);
    EXPECT_EQ(services.browserAddresses[1], services.browserAddresses[0]);

    first->close();  // deletes itself
    // close schedules the deletion, and flushing DeferredDelete makes OpenDetailWindow return
    // null; the next open then builds a second browser.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.OpenDetailWindow(), nullptr);
    window.OpenTipDetail();
    EXPECT_EQ(services.browsersCreated, 2);
    EXPECT_EQ(services.browserAddresses.size(), 3u);
}

TEST_F(DetailTest, AFailedWriteIsIgnoredAndTheWindowStillOpens) {
    services.failWrites = true;
    Select(0);
    window.OpenTipDetail();
    EXPECT_TRUE(services.writtenFiles.empty());
    // A failed write shows no message to the user.
    EXPECT_TRUE(services.messages.isEmpty());
    EXPECT_NE(window.OpenDetailWindow(), nullptr);
}

TEST_F(DetailTest, TheWindowHasItsSizeAFixedBrowserAndClosesOnEscape) {
    Select(0);
    window.OpenTipDetail();
    DetailWindow* detail = window.OpenDetailWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(detail));
    // The window opens at 1920 by 1080, and after a resize to 800 by 600 the browser keeps that
    // full geometry.
    EXPECT_EQ(detail->size(), QSize(1920, 1080));
    QWidget* browser = detail->findChild<QWidget*>(QStringLiteral("超文本浏览框1"));
    ASSERT_NE(browser, nullptr);
    detail->resize(800, 600);
    EXPECT_EQ(browser->geometry(), QRect(0, 0, 1920, 1080));
    // The title may hold only whitespace and zero-width spaces.
    EXPECT_TRUE(detail->windowTitle().trimmed().remove(QChar(0x200B)).isEmpty());
    // Escape closes the window, and flushing DeferredDelete clears the open window.
    QTest::keyClick(detail, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.OpenDetailWindow(), nullptr);
}

TEST_F(DetailTest, InTheRootDirectoryTheFileNameIsJoinedWithOneSeparator) {
    SetRunDirectory("/");
    Select(0);
    window.OpenTipDetail();
    // With "/" as the run directory, the path has one slash and not two.
    EXPECT_EQ(services.writtenFiles.count("/\xC4\xDA\xC8\xDD\xD2\xB3.html"), 1u);
}

TEST_F(DetailTest, ALinkClickedInTheArticleGoesToTheDesktopNotIntoTheWindow) {
    Select(0);
    window.OpenTipDetail();
    ASSERT_NE(services.lastBrowser, nullptr);
    // A clicked link is handed to the desktop exactly as given, and the browser's address is left
    // unchanged.
    services.lastBrowser->ClickLink("https://shop.example/item?id=1&x=%E4%B8%AD#buy");
    EXPECT_EQ(services.openedLinks,
              std::vector<std::string>{"https://shop.example/item?id=1&x=%E4%B8%AD#buy"});
    EXPECT_EQ(services.browserAddresses, std::vector<std::string>{detailPath});
}

// The detail page is read with a cap of its own, a quarter of the list page's: a larger page
// is a failed read, which leaves an empty file.
TEST_F(DetailTest, ADetailPageOverItsCapGivesAnEmptyFile) {
    const std::string frame = DetailPage(kLeft + kRight);
    // The frame plus this article is exactly kDetailBodyCap bytes, all ASCII, so this body is read
    // in full; one more byte makes the read fail.
    const std::string article(platform::kDetailBodyCap - frame.size(), 'a');
    Select(0);
    services.pages[kSite + "/rpt/11"] = TextToBytes(DetailPage(kLeft + article + kRight));
    window.OpenTipDetail();
    EXPECT_EQ(WrittenFile(), article);
    services.pages[kSite + "/rpt/11"] = TextToBytes(DetailPage(kLeft + article + "a" + kRight));
    window.OpenTipDetail();
    EXPECT_EQ(WrittenFile(), "");
}

TEST_F(DetailTest, WithoutARunDirectoryNothingIsWrittenAndTheWindowShowsNothing) {
    // Without a run directory no file is written, the browser is given an empty address, and no
    // message appears.
    ClearRunDirectory();
    services.pages[kSite + "/rpt/11"] = TextToBytes(DetailPage(kLeft + kArticle + kRight));
    Select(0);
    window.OpenTipDetail();
    EXPECT_TRUE(services.writtenFiles.empty());
    ASSERT_NE(window.OpenDetailWindow(), nullptr);
    EXPECT_EQ(services.browserAddresses, std::vector<std::string>{""});
    EXPECT_TRUE(services.messages.isEmpty());
}

std::string FileText(const std::filesystem::path& path) {
    // Binary mode returns the bytes as written, with no line-end translation.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whatever stands at the detail file's path is replaced; a link is never written through,
// and a failed write leaves no stray file.
TEST(DetailFileWriteTest, TheFileReplacesALinkOrAFileAndFailsOnADirectory) {
    test_support::TempDirectory dir;
    const std::filesystem::path victim = dir.Path() / "victim";
    std::ofstream(victim) << "precious";
    const std::filesystem::path viaLink = dir.Path() / "link.html";
    std::filesystem::create_symlink(victim, viaLink);
    const std::filesystem::path dangling = dir.Path() / "dangling.html";
    std::filesystem::create_symlink(dir.Path() / "new-file", dangling);
    const std::filesystem::path existing = dir.Path() / "existing.html";
    std::ofstream(existing) << "a much longer old text";
    const std::filesystem::path directory = dir.Path() / "directory.html";
    std::filesystem::create_directory(directory);

    QtAppServices services;
    // Each path ends up as a regular file holding "new". The link is replaced rather than
    // followed, and the longer old text is not left behind.
    for (const auto& path : {viaLink, dangling, existing}) {
        EXPECT_TRUE(services.WriteFile(path.string(), TextToBytes("new"))) << path;
        EXPECT_FALSE(std::filesystem::is_symlink(path)) << path;
        EXPECT_EQ(FileText(path), "new") << path;
    }
    EXPECT_EQ(FileText(victim), "precious");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "new-file"));
    // A directory at the path and an empty path both fail.
    EXPECT_FALSE(services.WriteFile(directory.string(), TextToBytes("new")));
    EXPECT_FALSE(services.WriteFile("", TextToBytes("new")));
    // Exactly the five entries set up above remain: no link target was created and no temporary
    // file was left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 5);
}

// A program looks for the browser module where it was built only while it runs from inside
// its build tree; an installed one carries the path but never uses it.
TEST(BrowserModuleTest, OnlyAProgramInTheBuildTreeLooksInTheBuildTree) {
    // ZORVANE_BINARY_DIR is the build directory supplied at build time.
    const QString built = QStringLiteral(ZORVANE_BINARY_DIR);
    const struct {
        QString programDirectory;
        bool looksInBuildTree;
    } cases[] = {
        {built + "/src", true},
        {built + "/tests", true},
        {built, true},
        {QStringLiteral("/usr/bin"), false},
        {built + "-other/src", false},
        {built + "/../outside", false},
    };
    for (const auto& c : cases) {
        const QStringList candidates = BrowserModule::Candidates(c.programDirectory);
        // The build tree adds a third candidate. A sibling directory sharing the prefix, or a path
        // that climbs out with "..", does not count as inside the tree.
        EXPECT_EQ(candidates.size(), c.looksInBuildTree ? 3 : 2)
            << c.programDirectory.toStdString();
    }
}

}  // namespace
}  // namespace zorvane
