// The autostart entry through the seam, on the fake desktop.

#include "engine/run_entry.h"
#include "platform/fake/fake_platform.h"

#include <gtest/gtest.h>

#include <string>

namespace quillet::engine {
namespace {

TEST(RunEntry, RoundTrip) {
    platform::FakePlatform desktop;
    EXPECT_EQ(get_run_entry(desktop), 0);
    EXPECT_EQ(set_run_entry(desktop, "\"C:\\Program Files\\quillet\\quillet.exe\" /min"), 0);
    EXPECT_EQ(desktop.autostart_entry(), std::u16string(u"\"C:\\Program Files\\quillet\\quillet.exe\" /min"));
    EXPECT_EQ(get_run_entry(desktop), 1);
    EXPECT_EQ(set_run_entry(desktop, nullptr), 0);
    EXPECT_EQ(get_run_entry(desktop), 0);
    EXPECT_EQ(set_run_entry(desktop, nullptr), -1);
    EXPECT_EQ(get_run_entry(desktop), 0);
}

TEST(RunEntry, EmptyCommandIsAnEntry) {
    platform::FakePlatform desktop;
    EXPECT_EQ(set_run_entry(desktop, ""), 0);
    EXPECT_EQ(desktop.autostart_entry(), std::u16string());
    EXPECT_EQ(get_run_entry(desktop), 1);
}

TEST(RunEntry, NonAsciiCommandStoredAsTheSameText) {
    platform::FakePlatform desktop;
    EXPECT_EQ(set_run_entry(desktop, "\"C:\\Программы\\квиллет\\quillet.exe\" /min"), 0);
    EXPECT_EQ(desktop.autostart_entry(), std::u16string(u"\"C:\\Программы\\квиллет\\quillet.exe\" /min"));
}

struct Utf8Case {
    std::string name;
    std::string utf8;
    std::u16string utf16;
};

class Utf8ToUtf16 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToUtf16, Converts) { EXPECT_EQ(utf16_from_utf8(GetParam().utf8), GetParam().utf16); }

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

} // namespace
} // namespace quillet::engine
