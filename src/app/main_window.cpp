#include "app/main_window.h"

#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>

#include "app/app_texts.h"
#include "monitor/update_check.h"

namespace zorvane {
namespace {

constexpr int kOuterWidth = 505;
constexpr int kOuterHeight = 468;

template <typename Widget>
Widget* Place(Widget* widget, const char* name, int left, int top, int width, int height) {
    widget->setObjectName(QString::fromUtf8(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, QColor colour) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(false);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

}  // namespace

MainWindow::MainWindow(AppServices& services) : services(services) {
    setWindowTitle(texts::kMainTitle);
    setWindowIcon(QIcon(QStringLiteral(":/zorvane.ico")));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kOuterWidth, kOuterHeight);
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    BuildControls(client);
    BuildStatusBar();
    BuildMenu();
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    StartTimers();
}

void MainWindow::BuildControls(QWidget* client) {
    BuildList(client);
    按钮2 = Place(new QPushButton(texts::kPreviousPage, client), "按钮2", 5, 372, 56, 24);
    标签_没用的 =
        Place(MakeLabel(client, texts::kPageFrame, Qt::black), "标签_没用的", 70, 372, 56, 24);
    标签_页数 =
        Place(MakeLabel(client, QStringLiteral("1"), Qt::black), "标签_页数", 86, 376, 15, 16);
    标签_页数->raise();
    按钮1 = Place(new QPushButton(texts::kNextPage, client), "按钮1", 126, 372, 56, 24);
    选择框1 = Place(new QCheckBox(texts::kAlertSwitch, client), "选择框1", 207, 373, 117, 24);
    标签_北京时间 = Place(MakeLabel(client, texts::kClockInitial, QColor(255, 0, 0)),
                          "标签_北京时间", 348, 377, 153, 16);
    for (QPushButton* button : {按钮1, 按钮2}) {
        button->setAutoDefault(false);
    }
    connect(按钮1, &QPushButton::clicked, this, &MainWindow::OnNextPage);
    connect(按钮2, &QPushButton::clicked, this, &MainWindow::OnPreviousPage);
    connect(选择框1, &QCheckBox::clicked, this, &MainWindow::OnAlertSwitch);
}

void MainWindow::BuildList(QWidget* client) {
    超级列表框1 = Place(new QTableWidget(0, 3, client), "超级列表框1", 0, 0, 501, 364);
    QTableWidget* list = 超级列表框1;
    list->setHorizontalHeaderLabels({texts::kColumnId, texts::kColumnTime, texts::kColumnText});
    list->horizontalHeader()->setSectionsClickable(false);
    list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list->horizontalHeader()->setHighlightSections(false);
    list->verticalHeader()->hide();
    list->verticalHeader()->setDefaultSectionSize(18);
    list->setColumnWidth(0, 0);
    list->setColumnHidden(0, true);
    list->setColumnWidth(1, 80);
    list->setColumnWidth(2, 400);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSortingEnabled(false);
    list->setShowGrid(true);
    list->setWordWrap(false);
    list->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    list->setPalette(palette);
    list->viewport()->installEventFilter(this);
}

void MainWindow::BuildStatusBar() {
    状态条1 = new QStatusBar(this);
    状态条1->setObjectName(QStringLiteral("状态条1"));
    状态条1->setSizeGripEnabled(false);
    状态条1->setFixedHeight(20);
    setStatusBar(状态条1);
    const int widths[] = {80, 250, 180, 50};
    const QString panelTexts[] = {texts::kVersion, QString(), texts::kCredit, QString()};
    int left = 0;
    for (int i = 0; i < 4; ++i) {
        auto* panel = MakeLabel(状态条1, panelTexts[i], Qt::black);
        panel->setObjectName(QStringLiteral("状态条1_%1").arg(i));
        panel->setGeometry(left, 0, widths[i], 20);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        left += widths[i];
    }
    状态条1->findChild<QLabel*>(QStringLiteral("状态条1_3"))->setToolTip(texts::kCredit);
}

void MainWindow::BuildMenu() {
    QMenu* menu = menuBar()->addMenu(texts::kMenu);
    menu->setObjectName(QStringLiteral("菜单"));
    QAction* checkUpdate = menu->addAction(texts::kMenuCheckUpdate);
    QAction* website = menu->addAction(texts::kMenuWebsite);
    QAction* contact = menu->addAction(texts::kMenuContact);
    for (QAction* action : {checkUpdate, website, contact}) {
        action->setObjectName(action->text());
    }
    connect(checkUpdate, &QAction::triggered, this, [this] { CheckForUpdate(); });
    connect(website, &QAction::triggered, this, [this] { OpenLink(MakerSite()); });
    connect(contact, &QAction::triggered, this, [this] { OpenLink(ContactLink()); });
}

void MainWindow::StartTimers() {
    时钟1 = new QTimer(this);
    时钟1->setObjectName(QStringLiteral("时钟1"));
    时钟1->setInterval(10000);
    connect(时钟1, &QTimer::timeout, this, &MainWindow::OnWatchTick);
    时钟_北京时间 = new QTimer(this);
    时钟_北京时间->setObjectName(QStringLiteral("时钟_北京时间"));
    时钟_北京时间->setInterval(1000);
    connect(时钟_北京时间, &QTimer::timeout, this, &MainWindow::OnClockTick);
    时钟1->start();
    时钟_北京时间->start();
}

void MainWindow::ShowCentred() {
    QRect screenArea = screen()->geometry();
    move(screenArea.left() + (screenArea.width() - kOuterWidth) / 2,
         screenArea.top() + (screenArea.height() - kOuterHeight) / 2);
    show();
}

// The outer size includes the frame the window manager draws, which is known only once
// the window has been shown, so the client size is corrected then.
void MainWindow::FitOuterSize() {
    QSize frame = frameGeometry().size() - geometry().size();
    QSize wanted(kOuterWidth - frame.width(), kOuterHeight - frame.height());
    if (wanted != size()) {
        setFixedSize(wanted);
    }
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    FitOuterSize();
    OnPositionChanged();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        // Hiding inside the state change confuses some window managers; do it right after.
        QTimer::singleShot(0, this, &MainWindow::OnPositionChanged);
    }
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    QTimer::singleShot(0, this, &MainWindow::FitOuterSize);
}

}  // namespace zorvane
