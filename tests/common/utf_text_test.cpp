// The one UTF-8 <-> UTF-16 conversion the libraries share for commands, paths and clipboard text.
#include "common/utf_text.h"

#include <gtest/gtest.h>

#include <string>

namespace quillet {
namespace {

// The name becomes part of the generated test's name, so it has to be unique and limited to
// letters and digits.
struct Utf8Case {
    std::string name;
    std::string utf8;
    std::u16string utf16;
};

class Utf8ToUtf16 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToUtf16, Converts) { EXPECT_EQ(utf16_from_utf8(GetParam().utf8), GetParam().utf16); }

// A malformed sequence becomes a single U+FFFD, however many bytes it spans, and decoding resumes
// with the next good byte: E2 82 followed by "a" gives one replacement and then the "a". Some
// literals are split because a hex escape takes in every hex digit after it, so "\x80b" would be
// read as one escape.
INSTANTIATE_TEST_SUITE_P(Texts, Utf8ToUtf16,
                         ::testing::Values(Utf8Case{"Ascii", "/opt/q /min", u"/opt/q /min"},
                                           Utf8Case{"TwoAndThreeBytes", "\xD0\x9F\xE2\x82\xAC", u"\u041F\u20AC"},
                                           Utf8Case{"FourBytesBecomeAPair", "\xF0\x9F\x98\x80", u"\U0001F600"},
                                           Utf8Case{"StrayContinuation",
                                                    "a\x80"
                                                    "b",
                                                    u"a\uFFFD"
                                                    "b"},
                                           Utf8Case{"TruncatedAtTheEnd", "a\xE2\x82", u"a\uFFFD"},
                                           Utf8Case{"TruncatedBeforeAscii",
                                                    "\xE2\x82"
                                                    "a",
                                                    u"\uFFFD"
                                                    "a"},
                                           Utf8Case{"Overlong", "\xC0\xAF", u"\uFFFD"},
                                           Utf8Case{"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD"},
                                           Utf8Case{"BeyondUnicode", "\xF4\x90\x80\x80", u"\uFFFD"},
                                           Utf8Case{"InvalidLead",
                                                    "\xFF"
                                                    "a",
                                                    u"\uFFFD"
                                                    "a"}),
                         [](const auto& info) { return info.param.name; });

TEST(UtfText, Utf16AndUtf8RoundTrip) {
    // Unpaired surrogates are left out here, since they turn into U+FFFD and could not come back
    // unchanged.
    const std::u16string texts[] = {u"", u"abc", u"Привет", u"grüße €", u"\U0001F600 smile"};
    for (const std::u16string& text : texts) {
        EXPECT_EQ(utf16_from_utf8(utf8_from_utf16(text)), text);
    }
    // Exact bytes are compared as well, because a round trip alone would also pass if both
    // directions shared the same mistake.
    EXPECT_EQ(utf8_from_utf16(u"Привет"), "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
    EXPECT_EQ(utf8_from_utf16(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD") << "a lone surrogate";
    EXPECT_EQ(utf16_from_utf8("a\xFF"
                              "b"),
              u"a\uFFFDb");
    // ü and ß fit in one Latin-1 byte each, FC and DF; the euro sign has no place there and
    // becomes a question mark.
    EXPECT_EQ(latin1_from_utf16(u"grüße €"), "gr\xFC\xDF"
                                             "e ?");
}

TEST(UtfText, OutsideTheBasicPlaneAndUnpairedSurrogates) {
    // The surrogate pair has to be joined into one code point first, giving four bytes rather than
    // two separate three-byte sequences.
    EXPECT_EQ(utf8_from_utf16(u"/opt/\U0001F600/q"), "/opt/\xF0\x9F\x98\x80/q");
    // The unit after the unpaired surrogate is kept, so looking for its partner must not swallow
    // the "b".
    EXPECT_EQ(utf8_from_utf16(std::u16string{u'a', char16_t(0xD800), u'b'}), "a\xEF\xBF\xBD"
                                                                             "b");
}

} // namespace
} // namespace quillet
