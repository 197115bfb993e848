/*
 * Builds the tip detail window around a browser control it owns. The control's widget is
 * reparented into the window at a fixed 1920 × 1080. The window deletes itself when closed,
 * whether by Escape or its close button. ShowTipDetailFile points the control at the run
 * directory's detail file.
 */
#include "app/detail_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>

#include "app/run_directory.h"
#include "monitor/tip_detail.h"

namespace zorvane {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

}  // namespace

DetailWindow::DetailWindow(std::unique_ptr<BrowserControl> browser)
    : 超文本浏览框1(std::move(browser)) {
    setObjectName(QStringLiteral("DetailWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // A blank title would be replaced by the application's name; a zero-width space shows
    // as the empty caption the window is meant to have.
    setWindowTitle(QStringLiteral("\u200B"));
    QWidget* view = 超文本浏览框1->Widget();
    view->setParent(this);
    view->setObjectName(QStringLiteral("超文本浏览框1"));
    view->setGeometry(0, 0, kWidth, kHeight);
    view->setFixedSize(kWidth, kHeight);
    resize(kWidth, kHeight);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void DetailWindow::ShowTipDetailFile() {
    超文本浏览框1->SetAddress(RunDirectoryFile(kDetailFileName));
}

void DetailWindow::ShowCentred() {
    QRect screen = QGuiApplication::primaryScreen()->geometry();
    // On a screen smaller than 1920 × 1080 the offset is negative: a width of 1366 gives left −
    // 277, so the window starts partly off screen.
    move(screen.left() + (screen.width() - kWidth) / 2,
         screen.top() + (screen.height() - kHeight) / 2);
    show();
}

}  // namespace zorvane
