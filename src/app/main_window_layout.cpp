/*
 * Creates the main window's widgets at fixed pixel rectangles: labels with their own text colour,
 * the three-column tip table, and the four-panel status bar, whose panels are found again by
 * object name.
 */
#include "app/main_window_layout.h"

#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QTableWidget>

#include "app/app_texts.h"

namespace zorvane::layout {

QLabel* MakeLabel(QWidget* parent, const QString& text, QColor colour) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(false);
    QPalette palette = label->palette();
    // The colour is set only in this label's palette, as its WindowText.
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QTableWidget* BuildTipList(QWidget* client) {
    QTableWidget* list = Place(new QTableWidget(0, 3, client), "超级列表框1", 0, 0, 501, 364);
    list->setHorizontalHeaderLabels({texts::kColumnId, texts::kColumnTime, texts::kColumnText});
    list->horizontalHeader()->setSectionsClickable(false);
    list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list->horizontalHeader()->setHighlightSections(false);
    list->verticalHeader()->hide();
    list->verticalHeader()->setDefaultSectionSize(18);
    // Column 0 gets zero width and is hidden; it still holds the id that OpenTipDetail reads.
    list->setColumnWidth(0, 0);
    list->setColumnHidden(0, true);
    // Time and text take 80 + 400 = 480 of the table's 501 px.
    list->setColumnWidth(1, 80);
    list->setColumnWidth(2, 400);
    // Single selection of whole rows, so selectedRows gives at most one row.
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
    return list;
}

QStatusBar* BuildStatusBar(QWidget* window, const QString& credit) {
    auto* bar = new QStatusBar(window);
    bar->setObjectName(QStringLiteral("状态条1"));
    bar->setSizeGripEnabled(false);
    bar->setFixedHeight(20);
    const int widths[] = {80, 250, 180, 50};
    const QString panelTexts[] = {texts::kVersion, QString(), credit, QString()};
    // Panels are placed side by side with setGeometry, not added through the bar's layout: x = 0,
    // 80, 330 and 510.
    int left = 0;
    for (int i = 0; i < 4; ++i) {
        auto* panel = MakeLabel(bar, panelTexts[i], Qt::black);
        // StatusPanel finds each panel by this name.
        panel->setObjectName(QStringLiteral("状态条1_%1").arg(i));
        panel->setGeometry(left, 0, widths[i], 20);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        left += widths[i];
    }
    // Panel 3 has no text; it shows the credit only as a tooltip.
    StatusPanel(bar, 3)->setToolTip(credit);
    return bar;
}

QLabel* StatusPanel(QStatusBar* bar, int panel) {
    // findChild returns null for a panel number outside 0 to 3.
    return bar->findChild<QLabel*>(QStringLiteral("状态条1_%1").arg(panel));
}

}  // namespace zorvane::layout
