#pragma once

#include <QStringList>
#include <memory>

#include "app/qt/browser_view.h"

namespace zorvane {

// The browser module, loaded on the first request and kept loaded for the rest of the run
// (the browser engine cannot be unloaded). It sits next to the program in a build tree and
// under the library directory of an installed program; a program that runs from elsewhere
// in its build tree (a test program) also finds it where it was built.
class BrowserModule {
  public:
    // Where a program in this directory looks for the module, in order.
    static QStringList Candidates(const QString& programDirectory);

    // Call before the application object exists. The engine needs GL contexts shared with a
    // global one; this asks for the sharing but leaves the global context to be made when
    // the module is loaded, so that the GL stack stays out of runs that never need it.
    static void ReserveShareContext();

    // A new view, or null when the module cannot be loaded.
    static std::unique_ptr<BrowserView> CreateView();

  private:
    static CreateBrowserViewFunction Load();
};

}  // namespace zorvane
