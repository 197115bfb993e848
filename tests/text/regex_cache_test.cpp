#include "text/regex_cache.h"

#include <gtest/gtest.h>

#include <string>

namespace zorvane {
namespace {

TEST(RegexCache, SamePatternAndSettingsShareOneCompiledEngine) {
    platform::RegexSettings caseless;
    platform::RegexSettings exact;
    exact.ignoreCase = false;
    auto first = CompiledRegex(u"a(b)+", caseless);
    EXPECT_EQ(CompiledRegex(u"a(b)+", caseless), first);
    EXPECT_NE(CompiledRegex(u"a(b)+", exact), first);
    EXPECT_NE(CompiledRegex(u"a(b)*", caseless), first);
    EXPECT_FALSE(CompiledRegex(u"a(", caseless)->IsCompiled());
}

// Each setting on its own makes another engine, and the engines keep their own settings: a
// pattern compiled for one Create is never reused for another that asked for different ones.
TEST(RegexCache, EverySettingTellsCompiledPatternsApart) {
    const platform::RegexSettings base;
    const std::u16string subject = u"ab\nab";
    struct Case {
        const char* name;
        platform::RegexSettings settings;
        size_t matches;  // of "^a" on subject
    };
    const Case cases[] = {
        {"default", base, 2},
        {"case sensitive", {.ignoreCase = false}, 2},
        {"single line", {.multiline = false}, 1},
        {"first match only", {.global = false}, 1},
    };
    for (const Case& c : cases) {
        auto engine = CompiledRegex(u"^a", c.settings);
        EXPECT_EQ(engine->Execute(subject).size(), c.matches) << c.name;
        for (const Case& other : cases) {
            EXPECT_EQ(CompiledRegex(u"^a", other.settings) == engine, &other == &c)
                << c.name << " / " << other.name;
        }
    }
}

TEST(RegexCache, PatternsPushedOutAreCompiledAgainAndStillWork) {
    platform::RegexSettings settings;
    auto kept = CompiledRegex(u"x(\\d+)", settings);
    for (int i = 0; i < 20; ++i) {
        CompiledRegex(u"p" + std::u16string(1, static_cast<char16_t>(u'a' + i)), settings);
    }
    auto again = CompiledRegex(u"x(\\d+)", settings);
    const std::u16string subject = u"x12 X3";
    ASSERT_EQ(again->Execute(subject).size(), 2u);
    EXPECT_EQ(again->Execute(subject)[1].submatches[0].In(subject), u"3");
    EXPECT_EQ(kept->Execute(u"x12").size(), 1u);  // an engine pushed out stays usable
}

}  // namespace
}  // namespace zorvane
