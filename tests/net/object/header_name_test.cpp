#include "net/object/header_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/inet/headers.h"

namespace zorvane {
namespace {

TEST(HeaderName, TakesTrimmedTextBeforeFirstColon) {
    EXPECT_EQ(HeaderName("Accept: */*"), "Accept");
    EXPECT_EQ(HeaderName("  X-Time : 1:2:3"), "X-Time");
    EXPECT_EQ(HeaderName(":value"), "");
    EXPECT_EQ(HeaderName("no colon here"), "");
    EXPECT_EQ(HeaderName(""), "");
}

TEST(HeaderName, TrimsOnlySpacesIncludingTheFullWidthOne) {
    EXPECT_EQ(HeaderName("\xA1\xA1Name\xA1\xA1 : v"), "Name");
    EXPECT_EQ(HeaderName("\tName\r: v"), "\tName\r");
}

TEST(HeaderName, SkipsColonsInsideDoubleByteCharacters) {
    // 0x81 starts a two-byte character, so the ":" right after it is its second byte.
    EXPECT_EQ(HeaderName("\x81:a: b"), "\x81:a");
}

// The request object sends HeaderName of each normalised line. HeaderName keeps every letter
// as it is; normalising turns a to z, and nothing else, into capitals at the start of the
// name and after each "-".
TEST(HeaderName, OfNormalisedLinesCapitalisesExactlyTheLettersAToZ) {
    const std::string lower = "abcdefghijklmnopqrstuvwxyz";
    const std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    struct Case {
        char given;
        char sent;
    };
    std::vector<Case> cases = {{'@', '@'}, {'[', '['}, {'`', '`'}, {'{', '{'}};
    for (size_t i = 0; i < lower.size(); ++i) {
        cases.push_back({lower[i], upper[i]});
        cases.push_back({upper[i], upper[i]});
    }
    for (const Case& c : cases) {
        std::string name = std::string{c.given} + "x-" + c.given;
        EXPECT_EQ(HeaderName(name + ": v"), name);
        EXPECT_EQ(HeaderName(NormalizeHeaderNames(name + ": v")),
                  std::string{c.sent} + "x-" + c.sent)
            << name;
    }
}

}  // namespace
}  // namespace zorvane
