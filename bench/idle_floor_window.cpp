// idle_floor_window [--timer-only]
//
// For bench/measure-program.sh: what a bare Qt window costs at rest on this machine, to
// set the program's idle CPU beside. A window of the main window's size, in the program's
// font, whose one red label is given a new clock-like text every second (the least the
// network clock needs); with --timer-only the timer still ticks but the label stays as it
// is. No network, no list, no other widget.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <cstring>

#include "app/main_window_layout.h"
#include "app/program_font.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool timerOnly = argc > 1 && std::strcmp(argv[1], "--timer-only") == 0;
    QApplication::setFont(zorvane::ProgramFont());
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("idle floor"));
    auto* client = new QWidget(&window);
    window.setCentralWidget(client);
    auto* label = new QLabel(QStringLiteral("标签"), client);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    label->setPalette(palette);
    label->setGeometry(348, 377, 153, 16);
    window.setFixedSize(zorvane::layout::kOuterWidth, zorvane::layout::kOuterHeight);
    window.show();
    int second = 0;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&] {
        if (!timerOnly) {
            second = (second + 1) % 60;
            label->setText(QStringLiteral("2026年12月12日20时15分%1秒").arg(second));
        }
    });
    clock.start(1000);
    return QApplication::exec();
}
