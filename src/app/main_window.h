#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/background_read.h"
#include "app/clock_label_updater.h"
#include "app/tip_detail_opener.h"
#include "app/tip_list_pager.h"
#include "app/update_checker.h"
#include "monitor/new_tip_watch.h"
#include "monitor/settings.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QTimer;

namespace zorvane {

class AppServices;

// The main window: its controls, timers, menu and tray behaviour. The work of each control
// is done by the helpers it owns; handlers are public so that tests can drive them directly.
class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    MainWindow(AppServices& services, Settings settings);

    // Runs before the window is shown; false when the program has been ended meanwhile. Its
    // reads run off the window's thread while it waits, so that ticks and boxes are handled.
    bool RunCreationHandler();
    void ShowCentred();

    void LoadTipPage() { pager->LoadTipPage(); }
    void OnNextPage() { pager->NextPage(); }
    void OnPreviousPage() { pager->PreviousPage(); }
    // Hides the window into the tray once it has been minimised.
    void HideToTrayIfMinimised();
    // The tray icon's handler: a left click restores the window, centred.
    void OnTrayIconEvent(int code);
    // Reads page 1 for the watch (when the box is ticked) and then reloads the list. A tick
    // that finds the last one's reads still running starts none.
    void OnWatchTick();
    // then runs once the watch has decided and, for an alert, the list has been reloaded.
    void CheckNewestTip(std::function<void()> then = nullptr);
    // The watch's part of a tick once page 1 has been read (nothing: the read failed).
    void ObservePageOne(std::optional<std::vector<TipRow>> page,
                        std::function<void()> then = nullptr);
    void OnAlertSwitch();
    void OpenTipDetail();
    // Waits for the answer (start-up); the menu's check does not.
    bool CheckForUpdate();
    void OnClockTick() { clock->Tick(); }
    DetailWindow* OpenDetailWindow() const { return detailOpener.Window(); }

    const std::string& NewestTip() const { return watch.NewestTip(); }
    const std::string& PreviousNewestTip() const { return watch.PreviousNewestTip(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void BuildControls(QWidget* client);
    std::string OwnVersion() const;
    void BuildMenu();
    void StartTimers();
    void FitOuterSize();
    void MoveToScreenCentre();
    void NotifyOfTip(const TipRow& tip);

    AppServices& services;
    const Settings settings;
    NewTipWatch watch;
    BackgroundRead watchReads;
    bool tickRunning = false;
    TipDetailOpener detailOpener;
    UpdateChecker updateChecker;
    std::unique_ptr<TipListPager> pager;
    std::unique_ptr<ClockLabelUpdater> clock;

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
