#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QStatusBar;
class QTableWidget;
class QWidget;

// The main window's controls at their fixed positions and sizes.
namespace zorvane::layout {

inline constexpr int kOuterWidth = 505;
inline constexpr int kOuterHeight = 468;

template <typename Widget>
Widget* Place(Widget* widget, const char* name, int left, int top, int width, int height) {
    widget->setObjectName(QString::fromUtf8(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, QColor colour);

// The report-style list `超级列表框1`: a hidden ID column, the time and the text.
QTableWidget* BuildTipList(QWidget* client);

// The status bar `状态条1` with its four panels `状态条1_0` to `状态条1_3`; the credit line
// stands in panel 2 and is panel 3's tooltip.
QStatusBar* BuildStatusBar(QWidget* window, const QString& credit);

// Panel 0 to 3 of that status bar. Panel 1 says when the last list read failed.
QLabel* StatusPanel(QStatusBar* bar, int panel);

}  // namespace zorvane::layout
