/*
 * Checks that the main window's fixed pixel layout holds its texts in the program's font. The
 * chosen face must be installed as an exact match, since every width below is measured in it. The
 * clock's, page number's and buttons' longest texts must fit their widget widths, and the check
 * box's preferred width and the line height must stay within their boxes. The page number must
 * fall between the frame characters drawn around it.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "app/main_window.h"
#include "app/program_font.h"
#include "fake_app_services.h"

namespace zorvane {
namespace {

// The layout is fixed in pixels: every text must fit its rectangle in the program's font.
class LayoutFitTest : public ::testing::Test {
  protected:
    test_support::FakeAppServices services;
    MainWindow window{services, Settings::BuiltIn()};
    QFontMetrics metrics{ProgramFont()};

    template <typename Widget>
    Widget* Find(const char* name) {
        return window.findChild<Widget*>(QString::fromUtf8(name));
    }
};

TEST_F(LayoutFitTest, TheChosenFaceIsInstalled) {
    EXPECT_TRUE(QFontInfo(ProgramFont()).exactMatch())
        << QFontInfo(ProgramFont()).family().toStdString();
}

TEST_F(LayoutFitTest, LabelsAndButtonsHoldTheirLongestTexts) {
    struct Case {
        QString text;
        int width;
    };
    const Case cases[] = {
        {QStringLiteral("2019年12月31日23时59分59秒"), 153},  // the clock's longest text
        {QStringLiteral("99"), 15},                           // the page number
        {QStringLiteral("上一页"), 56 - 8},                   // buttons keep a margin
        {QStringLiteral("下一页"), 56 - 8},
        {QStringLiteral("版本:1.2"), 80 - 4},
    };
    for (const Case& c : cases) {
        EXPECT_LE(metrics.horizontalAdvance(c.text), c.width) << c.text.toStdString();
    }
    EXPECT_LE(Find<QCheckBox>("选择框1")->sizeHint().width(), 117);
    EXPECT_LE(metrics.height(), 16);
}

TEST_F(LayoutFitTest, PageNumberFitsBetweenItsFrameCharacters) {
    // The frame label starts at x 70 and the number label at x 86, 15 wide. So "第" must end by 86,
    // and "第" followed by four spaces must reach past 86 plus the width of "99", leaving the gap
    // for a two-digit number.
    int left = 70 + metrics.horizontalAdvance(QStringLiteral("第"));
    int right = 70 + metrics.horizontalAdvance(QStringLiteral("第    "));
    EXPECT_LE(left, 86);
    EXPECT_GE(right, 86 + metrics.horizontalAdvance(QStringLiteral("99")));
}

}  // namespace
}  // namespace zorvane
