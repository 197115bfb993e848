/*
 * Table-driven tests of HoldsAlertKeyword on code page 936 text. The cases expect ASCII letters to
 * be folded on both sides and full-width letters not to be. They expect a match to start only at a
 * character boundary, so the trailing byte of a two-byte character never begins one and a keyword
 * straddling two characters does not match. An empty keyword list, an empty keyword or an empty
 * text all give false.
 */
#include "monitor/alert_keywords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvane {
namespace {

// `name` becomes the test's name suffix through the lambda below; `holds` is the expected result.
struct KeywordCase {
    const char* name;
    std::string text;  // code page 936
    std::vector<std::string> keywords;
    bool holds;
};

class AlertKeywordsTest : public testing::TestWithParam<KeywordCase> {};

// Each case checks a single text against its own keyword list.
TEST_P(AlertKeywordsTest, FindsAKeywordAnywhereInTheText) {
    EXPECT_EQ(HoldsAlertKeyword(GetParam().text, GetParam().keywords), GetParam().holds);
}

// 京东 is BE A9 B6 AB; 丂 is 81 41, whose second byte has the value of "A"; ＶＰＮ is the
// full-width A3 D6 A3 D0 A3 CE.
INSTANTIATE_TEST_SUITE_P(
    Texts, AlertKeywordsTest,
    testing::Values(
        KeywordCase{"NoKeywords", "free VPN", {}, false},
        KeywordCase{"AsciiCaseIgnored", "Free VPN for a year", {"vpn"}, true},
        KeywordCase{"KeywordCaseIgnoredToo", "free vpn", {"VPN"}, true},
        KeywordCase{"AnyOfSeveral", "cheap coffee", {"vpn", "COFFEE"}, true},
        KeywordCase{"NoneOfSeveral", "cheap tea", {"vpn", "coffee"}, false},
        KeywordCase{
            "TwoByteKeyword", "\xC3\xE2\xB7\xD1\xBE\xA9\xB6\xAB", {"\xBE\xA9\xB6\xAB"}, true},
        KeywordCase{"SecondByteIsNoStart", "\x81\x41", {"a"}, false},
        KeywordCase{"SecondByteIsNoStartExactCase", "\x81\x41", {"A"}, false},
        KeywordCase{"LetterAfterTwoByteCharacter",
                    "\x81\x41"
                    "A",
                    {"a"},
                    true},
        KeywordCase{
            "KeywordStraddlingCharactersIsNoMatch", "\xBE\xA9\xB6\xAB", {"\xA9\xB6"}, false},
        KeywordCase{"FullWidthLettersAreNotFolded", "\xA3\xD6\xA3\xD0\xA3\xCE", {"vpn"}, false},
        KeywordCase{"EmptyKeywordMatchesNothing", "anything", {""}, false},
        KeywordCase{"EmptyText", "", {"a"}, false}),
    [](const testing::TestParamInfo<KeywordCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvane
