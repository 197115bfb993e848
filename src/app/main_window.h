#pragma once

#include <QMainWindow>
#include <QPointer>
#include <string>

#include "app/detail_window.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QTimer;

namespace zorvane {

class AppServices;

// The main window: the tip list with its pages, the watch and clock timers, the menu and
// the tray. Handlers are public so that tests can drive them directly.
class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit MainWindow(AppServices& services);

    // Runs before the window is shown; false when the program has been ended meanwhile.
    bool RunCreationHandler();
    void ShowCentred();

    void LoadTipPage();
    void OnNextPage();
    void OnPreviousPage();
    void OnPositionChanged();
    void OnTrayEvent(int code);
    void OnWatchTick();
    void CheckNewestTip();
    void OnAlertSwitch();
    void OpenTipDetail();
    bool CheckForUpdate();
    void OnClockTick();
    DetailWindow* OpenDetailWindow() const { return detailWindow; }

    const std::string& NewestTip() const { return newestTip; }
    const std::string& PreviousNewestTip() const { return previousNewestTip; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void BuildControls(QWidget* client);
    void BuildList(QWidget* client);
    void BuildStatusBar();
    void BuildMenu();
    std::string FetchPageText(const std::string& url);
    void OpenLink(const std::string& link);
    void StartTimers();
    void FitOuterSize();
    std::string PageCaption() const;
    void SetPageCaption(const std::string& caption);

    AppServices& services;
    std::string newestTip;
    std::string previousNewestTip;
    QPointer<DetailWindow> detailWindow;

    QTableWidget* 超级列表框1 = nullptr;
    QPushButton* 按钮2 = nullptr;
    QLabel* 标签_没用的 = nullptr;
    QLabel* 标签_页数 = nullptr;
    QPushButton* 按钮1 = nullptr;
    QCheckBox* 选择框1 = nullptr;
    QLabel* 标签_北京时间 = nullptr;
    QStatusBar* 状态条1 = nullptr;
    QTimer* 时钟1 = nullptr;
    QTimer* 时钟_北京时间 = nullptr;
};

}  // namespace zorvane
