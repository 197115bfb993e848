#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "resource_bytes.h"

namespace zorvane {
namespace {

// The program loads ":/zorvane.ico", ":/tray.ico" and ":/alert.mp3"; each must be listed
// under the root prefix and exist beside the resource file.
TEST(ResourceFileTest, ListsTheIconsAndTheClipAtTheRoot) {
    const std::string qrc = BytesToText(ReadResource("zorvane.qrc"));
    ASSERT_FALSE(qrc.empty());
    EXPECT_NE(qrc.find("<qresource prefix=\"/\">"), std::string::npos);

    const std::regex fileEntry("<file>([^<]+)</file>");
    std::set<std::string> listed;
    for (auto it = std::sregex_iterator(qrc.begin(), qrc.end(), fileEntry);
         it != std::sregex_iterator(); ++it) {
        listed.insert((*it)[1]);
        EXPECT_FALSE(ReadResource((*it)[1]).empty()) << (*it)[1];
    }
    EXPECT_EQ(listed, (std::set<std::string>{"zorvane.ico", "tray.ico", "alert.mp3"}));
}

}  // namespace
}  // namespace zorvane
