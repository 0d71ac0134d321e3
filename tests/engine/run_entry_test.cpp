// The autostart entry through the seam, on the fake desktop.

#include "engine/run_entry.h"
#include "platform/fake/fake_autostart.h"

#include <gtest/gtest.h>

#include <string>

namespace quillet::engine {
namespace {

// get_run_entry gives 1 or 0 for present or absent. set_run_entry with null removes the entry, and
// removing one that is not there gives -1 and changes nothing.
TEST(RunEntry, RoundTrip) {
    platform::FakeAutostart desktop;
    EXPECT_EQ(get_run_entry(desktop), 0);
    EXPECT_EQ(set_run_entry(desktop, "\"C:\\Program Files\\quillet\\quillet.exe\" /min"), 0);
    EXPECT_EQ(desktop.entry(), std::u16string(u"\"C:\\Program Files\\quillet\\quillet.exe\" /min"));
    EXPECT_EQ(get_run_entry(desktop), 1);
    EXPECT_EQ(set_run_entry(desktop, nullptr), 0);
    EXPECT_EQ(get_run_entry(desktop), 0);
    EXPECT_EQ(set_run_entry(desktop, nullptr), -1);
    EXPECT_EQ(get_run_entry(desktop), 0);
}

// Only null removes. An empty string is stored as an entry with empty text, so presence must not
// be judged by the text's length.
TEST(RunEntry, EmptyCommandIsAnEntry) {
    platform::FakeAutostart desktop;
    EXPECT_EQ(set_run_entry(desktop, ""), 0);
    EXPECT_EQ(desktop.entry(), std::u16string());
    EXPECT_EQ(get_run_entry(desktop), 1);
}

// The narrow UTF-8 command must arrive as the same characters in UTF-16, not byte by byte.
TEST(RunEntry, NonAsciiCommandStoredAsTheSameText) {
    platform::FakeAutostart desktop;
    EXPECT_EQ(set_run_entry(desktop, "\"C:\\Программы\\квиллет\\quillet.exe\" /min"), 0);
    EXPECT_EQ(desktop.entry(), std::u16string(u"\"C:\\Программы\\квиллет\\quillet.exe\" /min"));
}

} // namespace
} // namespace quillet::engine
