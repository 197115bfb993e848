/*
 * Checks Base64Encode against the standard test vectors, on zero and high bytes that reach the
 * last letters of the alphabet and the padding, and on long input that must stay on one line.
 */
#include "net/object/base64.h"

#include <gtest/gtest.h>

#include <string>

namespace zorvane {
namespace {

// One vector: the text to encode and the exact encoded text expected.
struct Base64Case {
    std::string input;
    std::string expected;
};

class Base64Vectors : public testing::TestWithParam<Base64Case> {};

TEST_P(Base64Vectors, EncodesAsRfc4648) {
    // TextToBytes turns the case's text into the bytes to encode, so the vectors read as text.
    EXPECT_EQ(Base64Encode(TextToBytes(GetParam().input)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rfc4648, Base64Vectors,
                         testing::Values(Base64Case{"", ""}, Base64Case{"f", "Zg=="},
                                         Base64Case{"fo", "Zm8="}, Base64Case{"foo", "Zm9v"},
                                         Base64Case{"foob", "Zm9vYg=="},
                                         Base64Case{"fooba", "Zm9vYmE="},
                                         Base64Case{"foobar", "Zm9vYmFy"},
                                         Base64Case{"user:pass", "dXNlcjpwYXNz"}));

TEST(Base64Encode, EncodesZeroAndHighBytesLikeAnyOther) {
    EXPECT_EQ(Base64Encode(Bytes{0, 0, 0}), "AAAA");
    EXPECT_EQ(Base64Encode(Bytes{0}), "AA==");
    // FB FF BF splits into the sextets 111110 111111 111110 111111, that is 62 63 62 63, which map
    // to "+", "/", "+", "/".
    EXPECT_EQ(Base64Encode(Bytes{0xFB, 0xFF, 0xBF}), "+/+/");
    EXPECT_EQ(Base64Encode(Bytes{0xFF, 0xFF}), "//8=");
}

TEST(Base64Encode, NeverBreaksLongOutputIntoLines) {
    // Sixty bytes are twenty whole groups of three, so the output is exactly 80 characters with no
    // padding, and a line break at any width would lengthen it.
    Bytes sixty(60, 'a');
    std::string encoded = Base64Encode(sixty);
    EXPECT_EQ(encoded.size(), 80u);
    EXPECT_EQ(encoded.find_first_of("\r\n="), std::string::npos);
}

}  // namespace
}  // namespace zorvane
