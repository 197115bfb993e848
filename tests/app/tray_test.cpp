/*
 * Checks how MainWindow goes into and out of the notification area through FakeAppServices, which
 * records whether the tray icon is shown and its tooltip, and holds the handler for clicks. Each
 * test starts with the window shown centred and exposed on the offscreen platform. It then
 * minimises the window, moves it, or sends numbered click codes to the handler, and checks
 * visibility and whether the icon is shown.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "app/main_window.h"
#include "fake_app_services.h"

namespace zorvane {
namespace {

using test_support::FakeAppServices;

class TrayTest : public ::testing::Test {
  protected:
    FakeAppServices services;
    MainWindow window{services, Settings::BuiltIn()};

    void SetUp() override {
        window.ShowCentred();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The test calls HideToTrayIfMinimised itself right after minimising, so it does not depend on
    // a window-state event arriving.
    void Minimise() {
        window.showMinimized();
        window.HideToTrayIfMinimised();
    }
};

TEST_F(TrayTest, MovingWithoutMinimisingDoesNothing) {
    window.move(10, 20);
    window.HideToTrayIfMinimised();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(services.trayShown);
}

TEST_F(TrayTest, MinimisingHidesIntoTheTrayAndALeftClickRestoresCentred) {
    // The window is moved off centre first, so the centring checked below must come from the
    // restore and not from the earlier ShowCentred.
    window.move(3, 4);
    Minimise();
    EXPECT_FALSE(window.isVisible());
    ASSERT_TRUE(services.trayShown);
    EXPECT_EQ(services.trayTooltip, QStringLiteral("提示信息"));

    services.trayHandler(3);  // right click
    services.trayHandler(2);  // double click's second event
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(services.trayShown);

    // Only code 1 restores the window. Codes 3 and 2 above left it hidden.
    services.trayHandler(1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
    EXPECT_FALSE(services.trayShown);
    QRect screen = window.screen()->geometry();
    QRect frame = window.frameGeometry();
    // Centred on the screen: for example, a 1024-wide screen and a 400-wide frame give a left edge
    // of (1024 - 400) / 2 = 312.
    EXPECT_EQ(frame.left(), (screen.width() - frame.width()) / 2);
    EXPECT_EQ(frame.top(), (screen.height() - frame.height()) / 2);
}

TEST_F(TrayTest, WithoutANotificationAreaTheWindowStaysMinimisedInTheTaskbar) {
    services.trayAvailable = false;
    Minimise();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isMinimized());
    EXPECT_FALSE(services.trayShown);
}

}  // namespace
}  // namespace zorvane
