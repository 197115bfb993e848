#pragma once

#include <string>

namespace zorvane {

// The newest version text of a version note page (UTF-8 text): the code page 936 text
// inside its first "【" … "】" pair, empty when there is none.
std::string PublishedVersion(const std::string& noteText);

// The messenger's add-contact link for the maker's account number.
std::string ContactLink(const std::string& contactUin);

}  // namespace zorvane
