#include <gtest/gtest.h>

#include <QBuffer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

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
    auto* view = qobject_cast<QWebEngineView*>(browser.Widget());
    ASSERT_NE(view, nullptr);
    view->resize(800, 600);
    view->show();
    QEventLoop loaded;
    QObject::connect(view, &QWebEngineView::loadFinished, &loaded, &QEventLoop::quit);
    QTimer::singleShot(20000, &loaded, &QEventLoop::quit);
    browser.SetAddress(RunDirectoryFile(kDetailFileName));
    loaded.exec();

    EXPECT_EQ(Evaluate(view, "document.body.innerText.trim()").toString(), QStringLiteral("内容"));
    EXPECT_NE(Evaluate(view, "document.title").toString(), "ran");
    EXPECT_EQ(Evaluate(view, "document.getElementById('local').naturalWidth").toInt(), 0);
    EXPECT_EQ(Evaluate(view, "document.getElementById('remote').naturalWidth").toInt(), 4);
    EXPECT_EQ(web.Requests().size(), 1u);
}

}  // namespace
}  // namespace zorvane
