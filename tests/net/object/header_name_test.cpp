#include "net/object/header_name.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zorvane
