#include "text/code_pages.h"

#include <gtest/gtest.h>

#include <string>

namespace zorvane {
namespace {

using namespace std::string_literals;

struct AnsiCase {
    const char* name;
    std::string utf8;
    std::string expected;
};

class Utf8ToAnsiTest : public testing::TestWithParam<AnsiCase> {};

TEST_P(Utf8ToAnsiTest, ConvertsToCodePage936) {
    EXPECT_EQ(Utf8ToAnsi(GetParam().utf8), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8ToAnsiTest,
    testing::Values(
        AnsiCase{"Empty", "", ""}, AnsiCase{"Ascii", "<a href=\"/rpt/1\">", "<a href=\"/rpt/1\">"},
        AnsiCase{"Chinese", "\xE4\xB8\xAD\xE6\x96\x87", "\xD6\xD0\xCE\xC4"},
        AnsiCase{"FullWidthPunctuation", "\xE4\xBB\xB7\xE6\xA0\xBC\xEF\xBC\x9A",
                 "\xBC\xDB\xB8\xF1\xA3\xBA"},
        AnsiCase{"EuroIsByte80",
                 "\xE2\x82\xAC"
                 "5",
                 "\x80"
                 "5"},
        AnsiCase{"ThaiBecomesQuestionMark",
                 "a\xE0\xB8\x81"
                 "b",
                 "a?b"},
        AnsiCase{"CharacterOutsideBmp", "\xF0\x9F\x98\x80!", "?!"},
        // Best-fit mappings and the user-defined areas of the platform's table.
        AnsiCase{"YenBestFit",
                 "\xC2\xA5"
                 "9",
                 "\xA3\xA4"
                 "9"},
        AnsiCase{"PrivateUseToUserDefinedArea", "\xEE\x80\x80", "\xAA\xA1"},
        AnsiCase{"StopsAtZeroByte", "ab\0\xE4\xB8\xAD"s, "ab"},
        // Malformed UTF-8: one replacement, so one "?", per bad byte, nothing else lost.
        AnsiCase{"LoneLeadByte",
                 "\xC3"
                 "A",
                 "?A"},
        AnsiCase{"StrayContinuation",
                 "a\x80\x80"
                 "b",
                 "a??b"},
        AnsiCase{"Overlong",
                 "\xC0\xAF"
                 "x",
                 "??x"},
        AnsiCase{"EncodedSurrogate", "\xED\xA0\x80", "???"},
        AnsiCase{"TruncatedAtEnd", "\xE4\xB8\xAD\xE4\xB8", "\xD6\xD0??"},
        // Read as code page 936 these bytes pair up into fewer units than UTF-8 gives.
        AnsiCase{"MoreUnitsThanAnsiReading", "\xC3\x41\xC3\x41\xC3\x41", "?A?A?A"}),
    [](const testing::TestParamInfo<AnsiCase>& info) { return info.param.name; });

TEST(TextToWideTest, PadsToTheAnsiReadingLength) {
    // As code page 936 the UTF-8 of "中文a" is four characters, so n = 5 units; as UTF-8 it
    // is three, so the array ends in a zero unit and one unit of padding.
    Bytes wide = TextToWide(
        "\xE4\xB8\xAD\xE6\x96\x87"
        "a",
        0, false);
    EXPECT_EQ(wide, (Bytes{0x2D, 0x4E, 0x87, 0x65, 0x61, 0x00, 0x00, 0x00, 0x00, 0x00}));
}

TEST(TextToWideTest, ReadsTheGivenCodePage) {
    EXPECT_EQ(TextToWide("\xD6\xD0", 936, true), (Bytes{0x2D, 0x4E, 0x00, 0x00}));
    EXPECT_EQ(TextToWide("\xD6\xD0", 0, true), (Bytes{0x2D, 0x4E, 0x00, 0x00}));
    EXPECT_EQ(TextToWide("\x80", 936, true), (Bytes{0xAC, 0x20, 0x00, 0x00}));
    EXPECT_EQ(TextToWide("\xFF", 936, true), (Bytes{0xF5, 0xF8, 0x00, 0x00}));
    EXPECT_EQ(TextToWide("\x81\x30", 936, true), (Bytes{0xFD, 0xFF, 0x30, 0x00, 0x00, 0x00}));
}

TEST(TextToWideTest, EmptyAndZeroTerminatedInput) {
    EXPECT_EQ(TextToWide("", 0, false), (Bytes{0x00, 0x00}));
    EXPECT_EQ(TextToWide("ab\0cd"s, 0, false), (Bytes{0x61, 0x00, 0x62, 0x00, 0x00, 0x00}));
}

TEST(TextToWideTest, GrowsPastThePaddingWhenUtf8GivesMoreUnits) {
    // "\xC3\x41" is one character in code page 936 (n = 2) but two units in UTF-8.
    EXPECT_EQ(TextToWide("\xC3\x41", 0, false), (Bytes{0xFD, 0xFF, 0x41, 0x00, 0x00, 0x00}));
}

TEST(TextToWideTest, UnknownCodePageGivesZeroFilledArray) {
    EXPECT_EQ(TextToWide("ab", 12345, true), Bytes(6, 0));
}

TEST(WideToTextTest, WritesTheTargetCodePage) {
    Bytes wide{0x2D, 0x4E, 0x01, 0x0E, 0x41, 0x00, 0x00, 0x00};  // 中, Thai ko kai, A
    EXPECT_EQ(WideToText(wide, 936, true), "\xD6\xD0?A");
    EXPECT_EQ(WideToText(wide, 0, false), "\xD6\xD0?A");
    EXPECT_EQ(WideToText(wide, 65001, true),
              "\xE4\xB8\xAD\xE0\xB8\x81"
              "A");
}

TEST(WideToTextTest, Utf8OfCharactersAnsiLacksIsNotCutShort) {
    // Code page 936 writes each Thai letter as one byte, UTF-8 as three.
    std::string thai = "\xE0\xB8\x81\xE0\xB8\x82\xE0\xB8\x83\xE0\xB8\x84";
    EXPECT_EQ(WideToText(TextToWide(thai, 0, false), 65001, true), thai);
}

TEST(WideToTextTest, ReadsUpToTheZeroUnit) {
    EXPECT_EQ(WideToText(Bytes{}, 936, true), "");
    EXPECT_EQ(WideToText(Bytes{0x00, 0x00, 0x41, 0x00}, 936, true), "");
    EXPECT_EQ(WideToText(Bytes{0x41, 0x00, 0x00, 0x00, 0x42, 0x00}, 936, true), "A");
    EXPECT_EQ(WideToText(Bytes{0x41, 0x00, 0x42}, 936, true), "A");  // odd byte dropped
}

TEST(WideToTextTest, UnpairedSurrogateBecomesDefaultCharacter) {
    Bytes wide{0x00, 0xD8, 0x41, 0x00, 0x00, 0xDC, 0x00, 0x00};
    EXPECT_EQ(WideToText(wide, 936, true), "?A?");
    EXPECT_EQ(WideToText(wide, 65001, true),
              "\xEF\xBF\xBD"
              "A\xEF\xBF\xBD");
}

TEST(WideToTextTest, UnknownCodePageGivesEmptyText) {
    EXPECT_EQ(WideToText(Bytes{0x41, 0x00, 0x00, 0x00}, 12345, true), "");
}

TEST(Utf16Test, RoundTripsCodePage936) {
    std::string text =
        "\xBC\xDB\xB8\xF1\xA3\xBA"
        "100\x80\xD4\xAA";
    std::u16string units = TextToUtf16(text);
    EXPECT_EQ(units, u"价格：100€元");
    EXPECT_EQ(Utf16ToText(units), text);
    EXPECT_EQ(TextToUtf16("a\0b"s), u"a");
    EXPECT_EQ(Utf16ToText(u"a\0b"s), "a");
    EXPECT_EQ(Utf16ToText(u"\u0E01"), "?");
}

}  // namespace
}  // namespace zorvane
