/*
 * Checks the code page converter in both directions. The ANSI code page behaves as 936, embedded
 * zero bytes stay ordinary characters, each bad byte turns into one U+FFFD, long input is
 * converted in full, and an unknown code page gives an empty optional instead of a string.
 */
#include "platform/code_page_converter.h"

#include <gtest/gtest.h>

#include <string>

namespace zorvane::platform {
namespace {

using namespace std::string_literals;

TEST(CodePageConverterTest, AnsiCodePageIs936) {
    EXPECT_EQ(MultiByteToUtf16("\xD6\xD0\x80", kAnsiCodePage), u"中€");
    EXPECT_EQ(Utf16ToMultiByte(u"中€", kAnsiCodePage), "\xD6\xD0\x80");
}

TEST(CodePageConverterTest, ZeroBytesAreOrdinaryCharacters) {
    EXPECT_EQ(MultiByteToUtf16("a\0b"s, kUtf8CodePage), u"a\0b"s);
    EXPECT_EQ(Utf16ToMultiByte(u"a\0b"s, kChineseCodePage), "a\0b"s);
}

TEST(CodePageConverterTest, BadBytesBecomeOneReplacementEach) {
    EXPECT_EQ(MultiByteToUtf16("\xFF"
                               "a\x81",
                               kChineseCodePage),
              u"\uFFFDa\uFFFD");
    EXPECT_EQ(MultiByteToUtf16("\xF0\x9F\x98", kUtf8CodePage), u"\uFFFD\uFFFD\uFFFD");
}

TEST(CodePageConverterTest, LongInputIsConvertedWhole) {
    std::string text;
    for (int i = 0; i < 5000; ++i) {
        text +=
            "\xD6\xD0"
            "a\xFF";
    }
    // Each four-byte group reads as three units (中, a and one replacement), so 5000 groups give
    // 15000 units. Back to bytes the group is four again (2 + 1 + 1), so the replacement comes
    // back as a single byte.
    std::u16string units = MultiByteToUtf16(text, kChineseCodePage).value();
    ASSERT_EQ(units.size(), 15000u);
    EXPECT_EQ(units.substr(14997), u"中a\uFFFD");
    EXPECT_EQ(Utf16ToMultiByte(units, kChineseCodePage)->size(), 20000u);
}

TEST(CodePageConverterTest, UnknownCodePageIsReported) {
    EXPECT_FALSE(MultiByteToUtf16("a", 12345).has_value());
    EXPECT_FALSE(Utf16ToMultiByte(u"a", -1).has_value());
}

}  // namespace
}  // namespace zorvane::platform
