/*
 * Runs the converter tests against the ICU-backed converter and pins down its differences from the
 * platform's code page 936 table. Here byte FF reads as U+F8F5 and round-trips, and a lead byte
 * without a valid trail costs one replacement while the following byte survives. Further tables
 * cover best-fit and one-way mappings, halfwidth forms that must become the default character,
 * UTF-8 reading that replaces each malformed byte, UTF-8 writing with unpaired surrogates, and
 * another Windows code page.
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
    // The lead byte 81 followed by 30 becomes one replacement, and the 30 is kept as '0'; the lone
    // 81 at the end is a second replacement.
    EXPECT_EQ(MultiByteToUtf16("\x81\x30"
                               "a\x81",
                               kChineseCodePage),
              u"\uFFFD0a\uFFFD");
    EXPECT_EQ(MultiByteToUtf16("\xF0\x9F\x98", kUtf8CodePage), u"\uFFFD\uFFFD\uFFFD");
}

TEST(CodePageConverterTest, LongInputIsConvertedWhole) {
    std::string text;
    for (int i = 0; i < 5000; ++i) {
        text +=
            "\xD6\xD0"
            "a\xFF";
    }
    std::u16string units = MultiByteToUtf16(text, kChineseCodePage).value();
    ASSERT_EQ(units.size(), 15000u);
    // Byte FF is a real character here, so each four-byte group gives three units and goes back to
    // four bytes: 5000 × 4 = 20000.
    EXPECT_EQ(units.substr(14997), u"中a\uF8F5");
    EXPECT_EQ(Utf16ToMultiByte(units, kChineseCodePage)->size(), 20000u);
}

// Code page 936 as the platform's table has it: best-fit mappings, the user-defined areas and
// the single bytes 80 and FF. Some mappings only go one way.
enum class Way { Both, ToBytes, ToUnits };

// One mapping of the table. ToBytes rows are best fits or default characters that don't read back
// the same; ToUnits rows are byte sequences that don't encode back the same.
struct MappingRow {
    const char* name;
    std::u16string units;
    std::string bytes;
    Way way;
};

class Cp936MappingTest : public testing::TestWithParam<MappingRow> {};

TEST_P(Cp936MappingTest, MapsAsThePlatformTable) {
    const MappingRow& row = GetParam();
    // Rows marked Both are checked in both directions.
    if (row.way != Way::ToUnits) {
        EXPECT_EQ(Utf16ToMultiByte(row.units, kChineseCodePage), row.bytes);
    }
    if (row.way != Way::ToBytes) {
        EXPECT_EQ(MultiByteToUtf16(row.bytes, kChineseCodePage), row.units);
    }
}

// The rows show that characters missing from the table become '?', including a whole astral
// character as one '?' and each unpaired surrogate. A lead byte cut short gives a replacement
// while the byte after it keeps its own meaning.
INSTANTIATE_TEST_SUITE_P(
    Rows, Cp936MappingTest,
    testing::Values(MappingRow{"Hanzi", u"中", "\xD6\xD0", Way::Both},
                    MappingRow{"Euro", u"\u20AC", "\x80", Way::Both},
                    MappingRow{"ByteFF", u"\uF8F5", "\xFF", Way::Both},
                    MappingRow{"UserDefinedFirst", u"\uE000", "\xAA\xA1", Way::Both},
                    MappingRow{"UserDefinedLast", u"\uE765", "\xA7\xA0", Way::Both},
                    MappingRow{"YenBestFit", u"\u00A5", "\xA3\xA4", Way::ToBytes},
                    MappingRow{"FullWidthYen", u"\uFFE5", "\xA3\xA4", Way::ToUnits},
                    MappingRow{"CapitalAGraveBestFit", u"\u00C0", "\xA8\xA4", Way::ToBytes},
                    MappingRow{"SuperscriptTwoBestFit", u"\u00B2", "2", Way::ToBytes},
                    MappingRow{"ThaiLacking", u"a\u0E01b", "a?b", Way::ToBytes},
                    MappingRow{"AstralIsOneCharacter", u"\U0001F600!", "?!", Way::ToBytes},
                    MappingRow{"UnpairedSurrogates",
                               u"\xD800"
                               u"a\xDC00",
                               "?a?", Way::ToBytes},
                    MappingRow{"LeadWithoutTrail",
                               u"\uFFFD"
                               u"0",
                               "\x81\x30", Way::ToUnits},
                    MappingRow{"LeadBeforeSingleByte", u"\uFFFD\u007F", "\x81\x7F", Way::ToUnits},
                    MappingRow{"LeadAtEnd", u"a\uFFFD", "a\xB0", Way::ToUnits}),
    [](const testing::TestParamInfo<MappingRow>& info) { return info.param.name; });

// ICU has fallbacks for the halfwidth arrows and the halfwidth white circle to control bytes
// (1B 18 1A 19 09); the platform's table has none, so each is the default character, in the
// converter and in every table-driven path. U+FFE5, just before them, keeps its best fit.
TEST(CodePageConverterTest, HalfwidthFormsWithoutBestFitBecomeTheDefaultCharacter) {
    // A halfwidth form given as one UTF-16 unit and as UTF-8, with the 936 bytes it must become.
    struct Row {
        std::u16string unit;
        std::string utf8;
        std::string bytes;
    };
    const Row rows[] = {
        {u"\uFFE9", "\xEF\xBF\xA9", "?"}, {u"\uFFEA", "\xEF\xBF\xAA", "?"},
        {u"\uFFEB", "\xEF\xBF\xAB", "?"}, {u"\uFFEC", "\xEF\xBF\xAC", "?"},
        {u"\uFFEE", "\xEF\xBF\xAE", "?"}, {u"\uFFE5", "\xEF\xBF\xA5", "\xA3\xA4"},
    };
    for (const Row& row : rows) {
        // Each form sits between 'a' and 中 so the test also checks that its neighbours convert
        // unchanged around it.
        const std::u16string units = u"a" + row.unit + u"\u4E2D";
        const std::string utf8 = "a" + row.utf8 + "\xE4\xB8\xAD";
        const std::string bytes = "a" + row.bytes + "\xD6\xD0";
        SCOPED_TRACE(row.utf8);
        EXPECT_EQ(Utf16ToMultiByte(units, kChineseCodePage), bytes);
        // The same bytes must come from both code page numbers and from each of the convenience
        // functions below.
        EXPECT_EQ(Utf16ToMultiByte(units, kAnsiCodePage), bytes);
        EXPECT_EQ(Utf16ToChineseCodePage(units), bytes);
        EXPECT_EQ(Utf8ToChineseCodePage(utf8), bytes);
        // Reading UTF-8 into 936-limited UTF-16 must equal reading the expected bytes back, that
        // is, the result of a round trip through 936.
        EXPECT_EQ(Utf8ToChineseCodePageUtf16(utf8), MultiByteToUtf16(bytes, kChineseCodePage));
    }
}

struct Utf8Row {
    const char* name;
    std::string bytes;
    std::u16string units;
};

class Utf8ReadingTest : public testing::TestWithParam<Utf8Row> {};

TEST_P(Utf8ReadingTest, ReplacesEachMalformedByte) {
    EXPECT_EQ(MultiByteToUtf16(GetParam().bytes, kUtf8CodePage), GetParam().units);
}

// Only the longest valid forms decode. Overlong forms, encoded surrogates, values above U+10FFFF,
// the bytes F5 to FF and cut-off sequences give one replacement per byte, and an ASCII byte after
// a cut survives.
INSTANTIATE_TEST_SUITE_P(
    Rows, Utf8ReadingTest,
    testing::Values(Utf8Row{"LongestForms", "\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF",
                            u"\u07FF\uFFFF\U0010FFFF"},
                    Utf8Row{"LoneLeadByte",
                            "\xC3"
                            "A",
                            u"\uFFFD"
                            "A"},
                    Utf8Row{"StrayContinuations", "\x80\xBF", u"\uFFFD\uFFFD"},
                    Utf8Row{"OverlongTwoBytes", "\xC0\xAF", u"\uFFFD\uFFFD"},
                    Utf8Row{"OverlongThreeBytes", "\xE0\x9F\xBF", u"\uFFFD\uFFFD\uFFFD"},
                    Utf8Row{"OverlongFourBytes", "\xF0\x8F\xBF\xBF", std::u16string(4, u'\uFFFD')},
                    Utf8Row{"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
                    Utf8Row{"AboveUnicode", "\xF4\x90\x80\x80", std::u16string(4, u'\uFFFD')},
                    Utf8Row{"BytesF5ToFF", "\xF5\xF8\xFE\xFF", std::u16string(4, u'\uFFFD')},
                    Utf8Row{"CutOffInside",
                            "\xE4\xB8"
                            "a",
                            u"\uFFFD\uFFFD"
                            "a"},
                    Utf8Row{"CutOffAtEnd", "a\xF0\x9F\x98", u"a\uFFFD\uFFFD\uFFFD"}),
    [](const testing::TestParamInfo<Utf8Row>& info) { return info.param.name; });

TEST(CodePageConverterTest, WritesUtf8WithReplacementForUnpairedSurrogates) {
    // The paired surrogates become four UTF-8 bytes, and each unpaired one, low first or high
    // last, becomes EF BF BD.
    EXPECT_EQ(Utf16ToMultiByte(u"\U0001F600\xDC00"
                               u"a\xD800",
                               kUtf8CodePage),
              "\xF0\x9F\x98\x80\xEF\xBF\xBD"
              "a\xEF\xBF\xBD");
}

TEST(CodePageConverterTest, OtherWindowsCodePagesAreAvailable) {
    // Code page 1252 maps 80 and E9 both ways, and 中, which it lacks, becomes '?'.
    EXPECT_EQ(MultiByteToUtf16("\x80\xE9", 1252), u"\u20ACé");
    EXPECT_EQ(Utf16ToMultiByte(u"\u20ACé\u4E2D", 1252), "\x80\xE9?");
}

TEST(CodePageConverterTest, UnknownCodePageIsReported) {
    EXPECT_FALSE(MultiByteToUtf16("a", 12345).has_value());
    EXPECT_FALSE(Utf16ToMultiByte(u"a", -1).has_value());
}

}  // namespace
}  // namespace zorvane::platform
