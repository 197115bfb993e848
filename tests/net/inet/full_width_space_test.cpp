#include <gtest/gtest.h>

#include <string>

#include "net/inet/cookies.h"
#include "net/inet/headers.h"
#include "net/object/header_name.h"

// Cookie lists and header lines lose their spaces at the ends or throughout; the full-width
// space is the one character A1 A1, and the other characters that start with A1 are text.
namespace zorvane {
namespace {

TEST(FullWidthSpaceTest, OtherCharactersStartingWithA1StayInCookiesAndHeaders) {
    const std::string space = "\xA1\xA1";
    struct Case {
        const char* name;
        std::string character;
    };
    const Case cases[] = {
        {"ideographic comma", "\xA1\xA2"},
        {"ideographic full stop", "\xA1\xA3"},
        {"ellipsis", "\xA1\xAD"},
        {"left black bracket", "\xA1\xBE"},
        {"right black bracket", "\xA1\xBF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string ch = c.character;

        std::string sent = "a=" + ch + " " + space;
        std::string received = space + "b = " + ch + space + ch + " ";
        EXPECT_EQ(MergeCookies(sent, received), "b=" + ch + ch + "; a=" + ch);
        EXPECT_EQ(received, "b=" + ch + ch);
        EXPECT_EQ(CookieName(space + ch + "n" + ch + space + "=1"), ch + "n" + ch);

        EXPECT_EQ(HeaderValue("X-Note:" + space + ch + "v " + ch + space), ch + "v " + ch);
        EXPECT_EQ(HeaderName(space + ch + "Name" + ch + " " + space + ": v"), ch + "Name" + ch);
    }
}

}  // namespace
}  // namespace zorvane
