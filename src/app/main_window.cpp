/*
 * Builds the fixed-size main window and passes each control's work to helpers it owns.
 * TipListPager fills the list, the page caption and status panel 1. ClockLabelUpdater sets the
 * clock label. NewTipWatch with a BackgroundRead finds new tips for alerts, and TipDetailOpener
 * and UpdateChecker serve the list and the menu. RunCreationHandler must run before ShowCentred;
 * it waits in nested event loops through WaitFor. A ten-second timer drives the watch and list
 * reloads and a one-second timer the clock; once minimised, the window hides into a tray icon when
 * a tray exists.
 */
#include "app/main_window.h"

#include <QCheckBox>
#include <QEvent>
#include <QEventLoop>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <utility>

#include "app/ansi_text.h"
#include "app/app_services.h"
#include "app/app_texts.h"
#include "app/main_window_layout.h"
#include "monitor/tip_page.h"
#include "monitor/update_check.h"

namespace zorvane {

using layout::kOuterHeight;
using layout::kOuterWidth;
using layout::MakeLabel;
using layout::Place;

namespace {

// Runs the event loop until the read that start begins has finished, so that the program
// keeps answering (ticks, message boxes) while a start-up read runs.
void WaitFor(const std::function<void(std::function<void()>)>& start) {
    // If start calls its callback at once, loop is still null, finished is already true and exec
    // is never entered; the shared state stays alive for a callback that runs after this call has
    // returned.
    struct Waiting {
        bool finished = false;
        QEventLoop* loop = nullptr;
    };
    auto waiting = std::make_shared<Waiting>();
    start([waiting] {
        waiting->finished = true;
        if (waiting->loop) {
            waiting->loop->quit();
        }
    });
    QEventLoop loop;
    waiting->loop = &loop;
    // exec is entered only while the read is pending, and re-entered if it returns before finished
    // has been set.
    while (!waiting->finished) {
        loop.exec();
    }
    // The loop lives on this stack frame, so its address must not stay in the shared state once
    // the function returns.
    waiting->loop = nullptr;
}

}  // namespace

// The members are declared in this order, so settings is moved into the member before watch,
// detailOpener and updateChecker read from this->settings; the parameter is moved-from by then.
MainWindow::MainWindow(AppServices& services, Settings settings)
    : services(services),
      settings(std::move(settings)),
      watch(this->settings.alertKeywords),
      watchReads(services),
      detailOpener(services, this->settings.tipsSite),
      updateChecker(services, this->settings.versionNoteUrl, this->settings.makerSite) {
    setWindowTitle(texts::kMainTitle);
    setWindowIcon(QIcon(QStringLiteral(":/zorvane.ico")));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // The outer constants become the first client size; FitOuterSize later subtracts the frame
    // once it is known.
    setFixedSize(kOuterWidth, kOuterHeight);
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    BuildControls(client);
    // The status bar must exist before the pager (which keeps panel 1) and before OwnVersion reads
    // panel 0.
    状态条1 = layout::BuildStatusBar(this, texts::CreditLine(this->settings.contactUin));
    setStatusBar(状态条1);
    BuildMenu();
    // The pager keeps references to the list, the page label and a status panel, so it can only be
    // made after BuildControls and BuildStatusBar.
    pager = std::make_unique<TipListPager>(services, this->settings.tipsSite, *超级列表框1,
                                           *标签_页数, *layout::StatusPanel(状态条1, 1));
    clock =
        std::make_unique<ClockLabelUpdater>(services, *标签_北京时间, this->settings.timeSource);
    pager->SetAlertKeywords(this->settings.alertKeywords);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    // The timers start here, so ticks can already fire during RunCreationHandler's waits.
    StartTimers();
}

void MainWindow::BuildControls(QWidget* client) {
    超级列表框1 = layout::BuildTipList(client);
    // The filter sits on the viewport so that double-clicks below the last row are seen too.
    超级列表框1->viewport()->installEventFilter(this);
    按钮2 = Place(new QPushButton(texts::kPreviousPage, client), "按钮2", 5, 372, 56, 24);
    标签_没用的 =
        Place(MakeLabel(client, texts::kPageFrame, Qt::black), "标签_没用的", 70, 372, 56, 24);
    标签_页数 =
        Place(MakeLabel(client, QStringLiteral("1"), Qt::black), "标签_页数", 86, 376, 15, 16);
    // 标签_页数 lies inside 标签_没用的's rectangle (x 86 to 101 within 70 to 126); raise keeps it drawn
    // above that label.
    标签_页数->raise();
    按钮1 = Place(new QPushButton(texts::kNextPage, client), "按钮1", 126, 372, 56, 24);
    选择框1 = Place(new QCheckBox(texts::kAlertSwitch, client), "选择框1", 207, 373, 117, 24);
    标签_北京时间 = Place(MakeLabel(client, texts::kClockInitial, QColor(255, 0, 0)),
                          "标签_北京时间", 348, 377, 153, 16);
    // With auto-default off, a button that has focus does not become the default button for Enter.
    for (QPushButton* button : {按钮1, 按钮2}) {
        button->setAutoDefault(false);
    }
    connect(按钮1, &QPushButton::clicked, this, &MainWindow::OnNextPage);
    connect(按钮2, &QPushButton::clicked, this, &MainWindow::OnPreviousPage);
    connect(选择框1, &QCheckBox::clicked, this, &MainWindow::OnAlertSwitch);
}

void MainWindow::BuildMenu() {
    QMenu* menu = menuBar()->addMenu(texts::kMenu);
    menu->setObjectName(QStringLiteral("菜单"));
    QAction* checkUpdate = menu->addAction(texts::kMenuCheckUpdate);
    QAction* website = menu->addAction(texts::kMenuWebsite);
    QAction* contact = menu->addAction(texts::kMenuContact);
    for (QAction* action : {checkUpdate, website, contact}) {
        // Each action's object name is its visible caption, so it can be found by that text.
        action->setObjectName(action->text());
    }
    // No callback is passed, so this check does not wait for its answer, unlike CheckForUpdate.
    connect(checkUpdate, &QAction::triggered, this, [this] { updateChecker.Check(OwnVersion()); });
    connect(website, &QAction::triggered, this, [this] { services.OpenLink(settings.makerSite); });
    connect(contact, &QAction::triggered, this,
            [this] { services.OpenLink(ContactLink(settings.contactUin)); });
}

void MainWindow::StartTimers() {
    时钟1 = new QTimer(this);
    时钟1->setObjectName(QStringLiteral("时钟1"));
    // A watch tick every 10 s; the clock ticks every 1 s.
    时钟1->setInterval(10000);
    connect(时钟1, &QTimer::timeout, this, &MainWindow::OnWatchTick);
    时钟_北京时间 = new QTimer(this);
    时钟_北京时间->setObjectName(QStringLiteral("时钟_北京时间"));
    时钟_北京时间->setInterval(1000);
    connect(时钟_北京时间, &QTimer::timeout, this, &MainWindow::OnClockTick);
    时钟1->start();
    时钟_北京时间->start();
}

// The notice is shown only after the update check has passed, and the first list read has finished
// before true is returned.
bool MainWindow::RunCreationHandler() {
    if (!CheckForUpdate()) {
        return false;
    }
    services.ShowMessage(QStringToAnsi(texts::kStartupNotice));
    WaitFor([this](std::function<void()> finished) { pager->LoadTipPage(std::move(finished)); });
    return true;
}

// upToDate is captured by reference, but it is only written before finished runs, and WaitFor
// returns only after that.
bool MainWindow::CheckForUpdate() {
    bool upToDate = false;
    WaitFor([this, &upToDate](std::function<void()> finished) {
        updateChecker.Check(OwnVersion(), [&upToDate, finished](bool same) {
            upToDate = same;
            finished();
        });
    });
    return upToDate;
}

// The program's own version is what its status bar shows.
std::string MainWindow::OwnVersion() const {
    // Panel 0 holds texts::kVersion, set by BuildStatusBar.
    return QStringToAnsi(layout::StatusPanel(状态条1, 0)->text());
}

void MainWindow::OnWatchTick() {
    // While a watched tick is still running, this tick is dropped. An unticked box never sets
    // tickRunning, so those ticks only reload the list.
    if (tickRunning) {
        return;
    }
    if (!选择框1->isChecked()) {
        LoadTipPage();
        return;
    }
    tickRunning = true;
    // tickRunning is cleared in the callback of the last reload, so the flag covers the read of
    // page 1 and every reload after it.
    CheckNewestTip([this] { pager->LoadTipPage([this] { tickRunning = false; }); });
}

// The list shows the new tip before the sound starts.
void MainWindow::CheckNewestTip(std::function<void()> then) {
    // The first lambda reads and analyses page 1 (an empty optional when that fails); the second
    // passes the result to ObservePageOne.
    bool started = watchReads.Start<std::optional<std::vector<TipRow>>>(
        [&services = services, url = TipListUrl(settings.tipsSite, "1")] {
            return TryAnalyseTipPage(services.ReadUrl(url));
        },
        [this, then](std::optional<std::vector<TipRow>> page) {
            ObservePageOne(std::move(page), then);
        });
    // When Start returns false no read is under way, so then runs at once; otherwise tickRunning
    // would never be cleared.
    if (!started && then) {
        then();
    }
}

void MainWindow::ObservePageOne(std::optional<std::vector<TipRow>> page,
                                std::function<void()> then) {
    // Look gives the rows it counts as new; an empty result means no sound and no reload here.
    std::vector<TipRow> news = watch.Look(page);
    if (news.empty()) {
        if (then) {
            then();
        }
        return;
    }
    // news is moved into the callback; with settings.notify set, each new row gets one
    // notification after the sound.
    pager->LoadTipPage([this, then, news = std::move(news)] {
        services.PlayAlertClip();
        if (settings.notify) {
            for (const TipRow& tip : news) {
                NotifyOfTip(tip);
            }
        }
        if (then) {
            then();
        }
    });
}

// Clicking the notification opens the tip's article, as a double-click on its row would.
void MainWindow::NotifyOfTip(const TipRow& tip) {
    // The click may come after the window has been destroyed; the QPointer is null then and the
    // click does nothing.
    QPointer<MainWindow> window(this);
    services.PostNotification(QStringToAnsi(texts::kNotificationSummary), tip.time + " " + tip.text,
                              [window, id = tip.id] {
                                  if (window) {
                                      window->detailOpener.Open(id);
                                  }
                              });
}

void MainWindow::OnAlertSwitch() {
    // isChecked gives the state after the click, so the message names the state just chosen.
    services.ShowMessage(QStringToAnsi(选择框1->isChecked() ? texts::kAlertOn : texts::kAlertOff));
}

// Double-clicks anywhere in the list, the empty space below the rows included (a click
// there clears the selection, so the detail path then ends in the bare "/rpt/").
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Queued, so OpenTipDetail runs after the view has handled the double-click and updated its
    // selection.
    if (watched == 超级列表框1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        QMetaObject::invokeMethod(this, &MainWindow::OpenTipDetail, Qt::QueuedConnection);
    }
    // The event is not consumed; the list still receives it.
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::OpenTipDetail() {
    QModelIndexList selected = 超级列表框1->selectionModel()->selectedRows();
    // With no selected row, index is -1 and id stays empty.
    int index = selected.isEmpty() ? -1 : selected.first().row();
    std::string id;
    // The hidden column 0 holds the id; a row may have no item there.
    if (index >= 0 && 超级列表框1->item(index, 0)) {
        id = QStringToAnsi(超级列表框1->item(index, 0)->text());
    }
    detailOpener.Open(id);
}

// Without a notification area the window stays minimised in the taskbar: hidden with no
// icon to bring it back, it could only be killed.
void MainWindow::HideToTrayIfMinimised() {
    // Does nothing when the window is not minimised, is already hidden, or no tray exists.
    if (!isMinimized() || !isVisible() || !services.TrayAvailable()) {
        return;
    }
    hide();
    services.ShowTrayIcon(QStringToAnsi(texts::kTrayTooltip),
                          [this](int code) { OnTrayIconEvent(code); });
}

void MainWindow::OnTrayIconEvent(int code) {
    // Every other code is ignored.
    if (code != 1) {
        return;
    }
    // Restored first, so that frameGeometry in MoveToScreenCentre is the normal size and not the
    // minimised one.
    showNormal();
    MoveToScreenCentre();
    activateWindow();
    services.HideTrayIcon();
}

void MainWindow::ShowCentred() {
    // The frame is not known before the first show, so the constant outer size is used: on a
    // 1920×1080 screen, left = (1920 − 505) / 2 = 707 and top = (1080 − 468) / 2 = 306.
    QRect screenArea = screen()->geometry();
    move(screenArea.left() + (screenArea.width() - kOuterWidth) / 2,
         screenArea.top() + (screenArea.height() - kOuterHeight) / 2);
    show();
}

void MainWindow::MoveToScreenCentre() {
    QRect screenArea = screen()->geometry();
    // Used once the window has been shown, so the real frame size replaces the constants.
    QSize outer = frameGeometry().size();
    move(screenArea.left() + (screenArea.width() - outer.width()) / 2,
         screenArea.top() + (screenArea.height() - outer.height()) / 2);
}

// The outer size includes the frame the window manager draws, which is known only once
// the window has been shown, so the client size is corrected then.
void MainWindow::FitOuterSize() {
    // With a frame 8 px wider and 30 px taller than the client, the client becomes 497×438, giving
    // an outer size of 505×468.
    QSize frame = frameGeometry().size() - geometry().size();
    QSize wanted(kOuterWidth - frame.width(), kOuterHeight - frame.height());
    if (wanted != size()) {
        setFixedSize(wanted);
    }
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // Each move can change the frame, and a minimised window is also caught here, besides in
    // changeEvent.
    FitOuterSize();
    HideToTrayIfMinimised();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        // Hiding inside the state change confuses some window managers; do it right after.
        QTimer::singleShot(0, this, &MainWindow::HideToTrayIfMinimised);
    }
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Deferred until the show event has been handled, when frameGeometry includes the window
    // manager's frame.
    QTimer::singleShot(0, this, &MainWindow::FitOuterSize);
}

}  // namespace zorvane
