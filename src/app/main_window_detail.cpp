#include <QEvent>
#include <QItemSelectionModel>
#include <QTableWidget>

#include "app/ansi_text.h"
#include "app/app_services.h"
#include "app/detail_window.h"
#include "app/main_window.h"
#include "app/run_directory.h"
#include "monitor/tip_detail.h"
#include "monitor/tip_page.h"

namespace zorvane {

// Double-clicks anywhere in the list, the empty space below the rows included (a click
// there clears the selection, so the detail path then ends in the bare "/rpt/").
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == 超级列表框1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        QMetaObject::invokeMethod(this, &MainWindow::OpenTipDetail, Qt::QueuedConnection);
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::OpenTipDetail() {
    QModelIndexList selected = 超级列表框1->selectionModel()->selectedRows();
    int index = selected.isEmpty() ? -1 : selected.first().row();
    std::string id;
    if (index >= 0 && 超级列表框1->item(index, 0)) {
        id = QStringToAnsi(超级列表框1->item(index, 0)->text());
    }
    std::string fragment = CutDetailFragment(services.ReadUrl(TipDetailUrl(id)));
    services.WriteFile(RunDirectoryFile(kDetailFileName), TextToBytes(fragment));

    if (detailWindow) {
        if (detailWindow->isMinimized()) {
            detailWindow->showNormal();
        }
        detailWindow->raise();
        detailWindow->activateWindow();
        return;
    }
    detailWindow = new DetailWindow(services.CreateBrowserControl());
    detailWindow->ShowTipDetailFile();
    detailWindow->ShowCentred();
}

}  // namespace zorvane
