#pragma once

#include <string>

namespace zorvane {

class AppServices;

// Compares the program's own version text with the one the version note page publishes.
class UpdateChecker {
  public:
    UpdateChecker(AppServices& services, std::string versionNoteUrl, std::string makerSite);

    // True when the two are the same. Any difference, an unreadable page included, says so,
    // opens the maker's site and ends the program.
    bool Check(const std::string& ownVersion);

  private:
    AppServices& services;
    std::string versionNoteUrl;
    std::string makerSite;
};

}  // namespace zorvane
