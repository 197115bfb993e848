#pragma once

#include <functional>
#include <string>

#include "app/background_read.h"

namespace zorvane {

// Compares the program's own version text with the one the version note page publishes.
class UpdateChecker {
  public:
    UpdateChecker(AppServices& services, std::string versionNoteUrl, std::string makerSite);

    // Reads the note page off the window's thread, then says what it found; then gets true
    // when the two versions are the same. Any difference, an unreadable page included, also
    // opens the maker's site and ends the program. A check while one runs starts none.
    void Check(const std::string& ownVersion, std::function<void(bool)> then = nullptr);

  private:
    void Decide(const std::string& ownVersion, const std::string& published,
                const std::function<void(bool)>& then);

    AppServices& services;
    std::string versionNoteUrl;
    std::string makerSite;
    BackgroundRead reads;
};

}  // namespace zorvane
