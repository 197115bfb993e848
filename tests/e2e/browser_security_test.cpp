#include <gtest/gtest.h>

#include <QBuffer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <memory>
#include <vector>

#include "app/qt/web_browser_control.h"
#include "app/run_directory.h"
#include "demo-site/http_server.h"
#include "monitor/tip_detail.h"
#include "support/temp_directory.h"

namespace zorvane {
namespace {

QByteArray PngBytes() {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QVariant Evaluate(QWebEngineView* view, const QString& script) {
    QVariant result;
    QEventLoop loop;
    view->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                [&](const QVariant& value) {
                                    result = value;
                                    loop.quit();
                                });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return result;
}

// Shows the run directory's detail file in the control and waits until it has loaded.
QWebEngineView* ShowDetailFile(WebBrowserControl& browser) {
    auto* view = qobject_cast<QWebEngineView*>(browser.Widget());
    if (view == nullptr) {
        return nullptr;
    }
    view->resize(800, 600);
    view->show();
    QEventLoop loaded;
    QObject::connect(view, &QWebEngineView::loadFinished, &loaded, &QEventLoop::quit);
    QTimer::singleShot(20000, &loaded, &QEventLoop::quit);
    browser.SetAddress(RunDirectoryFile(kDetailFileName));
    loaded.exec();
    return view;
}

// A fragment comes from a web site but opens as a local file: its scripts must not run and
// it must not reach other local files, while pictures from the web still load.
TEST(BrowserSecurityTest, AFragmentRunsNoScriptAndReadsNoLocalFileButLoadsWebImages) {
    QByteArray png = PngBytes();
    demo::HttpServer web([&](const demo::RecordedRequest&) {
        return demo::MakeResponse(200, "OK", {"Content-Type: image/png"}, png.toStdString());
    });
    test_support::TempDirectory dir;
    WriteFile(QString::fromStdString((dir.Path() / "local.png").string()), png);
    std::string fragment =
        "<p>\xC4\xDA\xC8\xDD</p><script>document.title = 'ran';</script>"
        "<img id=\"local\" src=\"file://" +
        (dir.Path() / "local.png").string() + "\"><img id=\"remote\" src=\"" + web.BaseUrl() +
        "/a.png\">";
    SetRunDirectory(dir.Path().string());
    WriteFile(FileSystemPath(RunDirectoryFile(kDetailFileName)),
              QByteArray::fromStdString(fragment));

    WebBrowserControl browser;
    QWebEngineView* view = ShowDetailFile(browser);
    ASSERT_NE(view, nullptr);

    EXPECT_EQ(Evaluate(view, "document.body.innerText.trim()").toString(), QStringLiteral("内容"));
    EXPECT_NE(Evaluate(view, "document.title").toString(), "ran");
    EXPECT_EQ(Evaluate(view, "document.getElementById('local').naturalWidth").toInt(), 0);
    EXPECT_EQ(Evaluate(view, "document.getElementById('remote').naturalWidth").toInt(), 4);
    EXPECT_EQ(web.Requests().size(), 1u);
}

// Writes the fragment as the detail file of a fresh run directory and shows it in a real
// browser control, recording the links it hands on.
class FragmentInBrowser {
  public:
    explicit FragmentInBrowser(const std::string& fragment) {
        SetRunDirectory(dir.Path().string());
        WriteFile(FileSystemPath(RunDirectoryFile(kDetailFileName)),
                  QByteArray::fromStdString(fragment));
        browser.OnLinkClicked([this](const std::string& link) { links.push_back(link); });
        view = ShowDetailFile(browser);
        file = QUrl::fromLocalFile(FileSystemPath(RunDirectoryFile(kDetailFileName)));
    }

    void Click(QPoint at) {
        QWidget* target = view->focusProxy() ? view->focusProxy() : view;
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
    }
    void Settle(int ms) { QTest::qWait(ms); }
    QString Text() { return Evaluate(view, "document.body.innerText.trim()").toString(); }

    test_support::TempDirectory dir;
    WebBrowserControl browser;
    QWebEngineView* view = nullptr;
    QUrl file;
    std::vector<std::string> links;
};

std::unique_ptr<demo::HttpServer> RecordingSite() {
    return std::make_unique<demo::HttpServer>([](const demo::RecordedRequest&) {
        return demo::MakeResponse(200, "OK", {"Content-Type: text/html"}, "<p>remote page</p>");
    });
}

// A refresh line must not take the window to a page of the site's choosing, a local file
// included: the window stays on the article and nothing is handed to the desktop.
TEST(BrowserSecurityTest, ARefreshLineDoesNotLeaveTheArticle) {
    auto web = RecordingSite();
    const std::string away = web->BaseUrl() + "/away";
    for (const std::string& refresh :
         {"<meta http-equiv=\"refresh\" content=\"0; url=" + away + "\">",
          "<meta http-equiv=\"refresh\" content=\"0;URL='" + away + "'\">",
          std::string("<meta http-equiv=\"refresh\" content=\"0; url=file:///etc/passwd\">")}) {
        FragmentInBrowser shown(refresh + "<p>\xC4\xDA\xC8\xDD</p>");
        shown.Settle(1500);
        EXPECT_EQ(shown.view->url(), shown.file) << refresh;
        EXPECT_EQ(shown.Text(), QStringLiteral("内容")) << refresh;
        EXPECT_TRUE(shown.links.empty()) << refresh;
    }
    EXPECT_TRUE(web->Requests().empty());
}

// Clicked web links go to the desktop (through the handler) and load nowhere here, those that
// ask for a new window included; a link to a local file goes nowhere; an anchor in the
// article still works.
TEST(BrowserSecurityTest, ClickedWebLinksAreHandedOnAndNeverLoadInTheWindow) {
    auto web = RecordingSite();
    const std::string box =
        "style=\"position:absolute;left:0;width:300px;height:80px;display:block;";
    const std::string fragment =
        "<a " + box + "top:0\" href=\"" + web->BaseUrl() + "/shop?a=1\">shop</a>" + "<a " + box +
        "top:100px\" target=\"_blank\" href=\"" + web->BaseUrl() + "/new\">new</a>" + "<a " + box +
        "top:200px\" href=\"file:///etc/passwd\">file</a>" + "<a " + box +
        "top:300px\" href=\"#end\">anchor</a>" +
        "<p id=\"end\" style=\"position:absolute;top:2000px\">end</p>";
    FragmentInBrowser shown(fragment);
    for (int top : {0, 100, 200, 300}) {
        shown.Click(QPoint(50, top + 40));
        shown.Settle(700);
    }
    EXPECT_EQ(shown.links,
              (std::vector<std::string>{web->BaseUrl() + "/shop?a=1", web->BaseUrl() + "/new"}));
    EXPECT_EQ(shown.view->url().adjusted(QUrl::RemoveFragment), shown.file);
    EXPECT_TRUE(web->Requests().empty());
}

TEST(BrowserSecurityTest, AnEmptyAddressShowsNothing) {
    WebBrowserControl browser;
    browser.SetAddress("");
    auto* view = qobject_cast<QWebEngineView*>(browser.Widget());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->url().isEmpty());
}

}  // namespace
}  // namespace zorvane
