/*
 * Checks that the direct conversions agree byte for byte with a two-step reference through the
 * zero-terminated little-endian UTF-16 array that TextToWide and WideToText exchange. Fixed cases
 * come first, then every basic-plane unit and every nonzero byte pair, then 3000 seeded random
 * inputs, and last long texts with special bytes placed at 4096-byte offsets. Each failure prints
 * its input in hex.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>

#include "text/code_pages.h"

// Utf8ToAnsi, PageUnits, TextToUtf16 and Utf16ToText take a direct path; each must give exactly
// what the two-step reference through UTF-16 on the converters gives.
namespace zorvane {
namespace {

using namespace std::string_literals;

// Lays the units out the way the converters expect: low byte first, then a zero unit, so U+4E2D
// gives 2D 4E 00 00. A zero unit inside the input therefore ends the text for WideToText.
Bytes WideOf(const std::u16string& units) {
    Bytes wide;
    for (char16_t unit : units) {
        wide.push_back(static_cast<unsigned char>(unit & 0xFF));
        wide.push_back(static_cast<unsigned char>(unit >> 8));
    }
    wide.insert(wide.end(), {0, 0});
    return wide;
}

// The UTF-8 is read into the wide array (code page 0 with false, as the TextToWide tests use it),
// and that array is then written as code page 936.
std::string ReferenceUtf8ToAnsi(const std::string& utf8) {
    return WideToText(TextToWide(utf8, 0, false), 936, true);
}

std::u16string ReferenceTextToUtf16(const std::string& text) {
    Bytes wide = TextToWide(text, 936, true);
    std::u16string units;
    for (size_t i = 0; i + 1 < wide.size() && (wide[i] != 0 || wide[i + 1] != 0); i += 2) {
        units += static_cast<char16_t>(wide[i] | wide[i + 1] << 8);
    }
    return units;
}

std::string ReferenceUtf16ToText(const std::u16string& units) {
    return WideToText(WideOf(units), 936, true);
}

std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char b : bytes) {
        hex += {kDigits[b >> 4], kDigits[b & 15], ' '};
    }
    return hex;
}

// Prints each unit high byte first, so U+4E2D shows as "4E 2D ".
std::string Hex(std::u16string_view units) {
    std::string bytes;
    for (char16_t u : units) {
        bytes += {static_cast<char>(u >> 8), static_cast<char>(u & 0xFF)};
    }
    return Hex(bytes);
}

// The bytes read as UTF-8 page text (to code page 936, and on to the UTF-16 the list
// pattern reads) and as code page 936 text.
void ExpectBytesSameAsReference(const std::string& bytes) {
    EXPECT_EQ(Utf8ToAnsi(bytes), ReferenceUtf8ToAnsi(bytes)) << "UTF-8 input " << Hex(bytes);
    // PageUnits must give what the full UTF-8 to 936 to UTF-16 chain gives, so a character that
    // 936 lacks comes back as the units of whatever 936 wrote for it, not as itself.
    EXPECT_EQ(PageUnits(Bytes(bytes.begin(), bytes.end())),
              ReferenceTextToUtf16(ReferenceUtf8ToAnsi(bytes)))
        << "UTF-8 page " << Hex(bytes);
    EXPECT_EQ(TextToUtf16(bytes), ReferenceTextToUtf16(bytes)) << "936 input " << Hex(bytes);
}

void ExpectUnitsSameAsReference(const std::u16string& units) {
    EXPECT_EQ(Utf16ToText(units), ReferenceUtf16ToText(units)) << "UTF-16 input " << Hex(units);
}

// One input pair; the bytes and the units are checked separately and need not spell the same text.
struct Case {
    const char* name;
    std::string bytes;
    std::u16string units;
};

// gtest prints a parameter through this overload, so a failure names the case instead of dumping
// raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class FastPathCaseTest : public testing::TestWithParam<Case> {};

TEST_P(FastPathCaseTest, MatchesReference) {
    // Alone, and before, between and after ASCII runs shorter and longer than the blocks the
    // run copying reads at a time.
    const Case& c = GetParam();
    for (const std::string& ascii : {"abc"s, "<td class=\"time\">12:30</td>\r\n"s}) {
        const std::u16string units(ascii.begin(), ascii.end());
        // Four placements per ASCII run: alone, before, after, and twice interleaved, so a special
        // sequence meets run starts and run ends on both sides.
        for (const std::string& bytes :
             {c.bytes, ascii + c.bytes, c.bytes + ascii, ascii + c.bytes + ascii + c.bytes}) {
            ExpectBytesSameAsReference(bytes);
        }
        for (const std::u16string& u :
             {c.units, units + c.units, c.units + units, units + c.units + units + c.units}) {
            ExpectUnitsSameAsReference(u);
        }
    }
}

// The units of a case are chosen for UTF-16 edges, such as lone or reversed surrogates, and may
// differ from its bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, FastPathCaseTest,
    testing::Values(
        Case{"Empty", "", u""}, Case{"Hanzi", "\xE4\xB8\xAD\xD6\xD0\xCE\xC4", u"中文"},
        Case{"Euro", "\xE2\x82\xAC\x80", u"\u20AC"},
        Case{"YenAGraveSuperscriptTwo", "\xC2\xA5\xC3\x80\xC2\xB2", u"\u00A5\u00C0\u00B2"},
        Case{"PrivateUse", "\xEE\x80\x80\xEE\x9D\xA5\xEE\x9D\xA6\xEF\xA3\xB5",
             u"\uE000\uE765\uE766\uF8F5"},
        Case{"UserDefinedAreaBytes", "\xAA\xA1\xA7\xA0\xFE\xFE\xFF", u"\uFFE5\uFFFD"},
        Case{"LackingCharacters", "\xE0\xB8\x81\xD5\xB0", u"\u0E01\u0530"},
        Case{"Astral", "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF", u"\U0001F600\U0010FFFF"},
        Case{"TruncatedSequences", "\xE4\xB8 \xF0\x9F\x98 \xE4", u"\xD83D"},
        Case{"Overlong", "\xC0\xAF\xC1\xBF\xE0\x80\xAF\xF0\x80\x80\xAF", u"\xDE00\xD83D"},
        Case{"EncodedSurrogates", "\xED\xA0\x80\xED\xBF\xBF", u"\xDC00\xD800"},
        Case{"BytesF5ToFF", "\xF5\xF8\xFB\xFC\xFE\xFF", u"\xFFFF\xFFFE"},
        Case{"StrayContinuations", "\x80\xBF\x80", u"\x0080\x00FF"},
        Case{"AboveUnicode", "\xF4\x90\x80\x80", u"\xDBFF\xDFFF"},
        Case{"ZeroInside", "ab\0\xE4\xB8\xAD"s, u"ab\0中"s}, Case{"ZeroFirst", "\0abc"s, u"\0abc"s},
        Case{"LeadByteAtEnd", "\xB0", u"\xD800"},
        Case{"LeadBeforeBadSecondByte", "\x81\x30\x81\x7F\x81\xFF\x81\x0A", u"\x81\x30"}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(FastPathTest, EveryBasicPlaneCharacterAndEveryBytePair) {
    std::u16string units;
    // Starts at 1 because a zero unit would end the text early.
    for (char32_t c = 1; c < 0x10000; ++c) {
        units += static_cast<char16_t>(c);  // the surrogates stand unpaired but for DBFF DC00
    }
    ExpectUnitsSameAsReference(units);
    std::u16string scalars;
    // Drops every surrogate so that the UTF-8 written through code page 65001 is well-formed text
    // of every other basic-plane character.
    for (char16_t u : units) {
        if (u < 0xD800 || u > 0xDFFF) {
            scalars += u;
        }
    }
    ExpectBytesSameAsReference(WideToText(WideOf(scalars), 65001, true));
    std::string pairs;
    // Every pair of nonzero bytes: 255 × 255 = 65025 pairs in 130050 bytes. Zero is left out
    // because it would end the text.
    for (unsigned first = 1; first < 0x100; ++first) {
        for (unsigned second = 1; second < 0x100; ++second) {
            pairs += {static_cast<char>(first), static_cast<char>(second)};
        }
    }
    ExpectBytesSameAsReference(pairs);
}

// Deterministic random input: runs of ASCII with line ends, well-formed UTF-8 of all kinds of
// characters, well-formed code page 936 pairs, any bytes and now and then a zero byte.
class RandomInput {
  public:
    // A fixed seed draws the same inputs on every run, so a failure repeats.
    explicit RandomInput(std::uint32_t seed) : random_(seed) {}

    std::string Bytes() {
        std::string bytes;
        // Below(40) gives 0 to 39 pieces, so an empty input is drawn now and then.
        for (unsigned pieces = Below(40); pieces > 0; --pieces) {
            switch (Below(5)) {
                case 0:
                    bytes += AsciiRun();
                    break;
                case 1:
                    bytes += WideToText(WideOf(CharacterUnits()), 65001, true);
                    break;
                case 2:
                    // Lead byte 0x81 to 0xFE, second byte 0x40 to 0xFE.
                    bytes += {static_cast<char>(0x81 + Below(0x7E)),
                              static_cast<char>(0x40 + Below(0xBF))};
                    break;
                case 3:
                    bytes += static_cast<char>(1 + Below(0xFF));
                    break;
                default:
                    // One time in 20 a zero byte, otherwise a fixed six-byte string.
                    bytes += Below(20) == 0 ? "\0"s : "\xE4\xB8\xAD\xE2\x80\x9C"s;
            }
        }
        return bytes;
    }

    std::u16string Units() {
        std::u16string units;
        for (unsigned pieces = Below(40); pieces > 0; --pieces) {
            switch (Below(4)) {
                case 0: {
                    std::string ascii = AsciiRun();
                    units.append(ascii.begin(), ascii.end());
                    break;
                }
                case 1:
                    units += CharacterUnits();
                    break;
                case 2:
                    // Any surrogate from 0xD800 to 0xDFFF; it is paired only when a neighbouring
                    // piece happens to supply its partner.
                    units += static_cast<char16_t>(0xD800 + Below(0x800));  // likely unpaired
                    break;
                default:
                    units += Below(20) == 0 ? u'\0' : static_cast<char16_t>(1 + Below(0xFFFF));
            }
        }
        return units;
    }

  private:
    unsigned Below(unsigned n) { return static_cast<unsigned>(random_() % n); }

    std::string AsciiRun() {
        std::string run;
        for (unsigned n = 1 + Below(24); n > 0; --n) {
            // 1 to 24 items. Each is a CR LF pair one time in 16, otherwise a printable character
            // from 0x20 to 0x7E.
            run += Below(16) == 0 ? "\r\n"s : std::string(1, static_cast<char>(0x20 + Below(0x5F)));
        }
        return run;
    }

    // One character: a Hanzi, private use, anything in the basic plane or an astral one.
    std::u16string CharacterUnits() {
        // Ranges drawn: 0x4E00 to 0x9FFF, 0xE000 to 0xF8FF, 0x80 to 0xFFFF, and 0x10000 to
        // 0x10FFFF.
        char32_t c = 0;
        switch (Below(4)) {
            case 0:
                c = 0x4E00 + Below(0x5200);
                break;
            case 1:
                c = 0xE000 + Below(0x1900);
                break;
            case 2:
                c = 0x80 + Below(0xFF80);
                break;
            default:
                c = 0x10000 + Below(0x100000);
        }
        // Only the 0x80 to 0xFFFF draw can land on a surrogate; it becomes U+FFFD so that the
        // result is one whole character.
        if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x10000) {
            return std::u16string(1, static_cast<char16_t>(c));
        }
        // For U+1F600, 0x1F600 - 0x10000 = 0xF600. The high unit is 0xD800 + 0x3D = 0xD83D and the
        // low unit is 0xDC00 + 0x200 = 0xDE00.
        return {static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
                static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))};
    }

    std::mt19937 random_;
};

TEST(FastPathTest, RandomInputMatchesReference) {
    RandomInput input(20240601);
    // Stops at the first failing round so one mismatch doesn't flood the log; each round checks
    // one byte input and one unit input.
    for (int i = 0; i < 3000 && !HasFailure(); ++i) {
        ExpectBytesSameAsReference(input.Bytes());
        ExpectUnitsSameAsReference(input.Units());
    }
}

}  // namespace
}  // namespace zorvane

namespace zorvane {
namespace {

// Long texts are converted in pieces: a double-byte character, a bad pair or a lone lead byte
// may stand right across a piece's end.
TEST(FastPathTest, CharactersAcrossLongTextsMatchReference) {
    // The tail starts at byte 4094, 4095, 4096 or 8191, once with 5000 more bytes after it and
    // once at the very end of the text.
    for (size_t ascii : {4094u, 4095u, 4096u, 8191u}) {
        for (const std::string tail : {"\xD6\xD0", "\x81\x30", "\x81", "\xD6\xD0\xD6\xD0x"}) {
            ExpectBytesSameAsReference(std::string(ascii, 'a') + tail + std::string(5000, 'b'));
            ExpectBytesSameAsReference(std::string(ascii, 'a') + tail);
        }
    }
    std::string chinese;
    // Grows to exactly 12288 bytes of double-byte pairs. The leading "a" in the second check
    // shifts every pair by one, so pairs cross each multiple of 4096 instead of ending on it.
    while (chinese.size() < 3 * 4096) {
        chinese += "\xD6\xD0\xCE\xC4";
    }
    ExpectBytesSameAsReference(chinese);
    ExpectBytesSameAsReference("a" + chinese);
}

}  // namespace
}  // namespace zorvane
