#include "common/library_log.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace quillet {
namespace {

TEST(LibraryLog, NamesTheLevelsAndNothingElse) {
    const struct {
        const char* name;
        std::optional<LogLevel> level;
    } cases[] = {
        {"error", LogLevel::error}, {"warning", LogLevel::warning}, {"info", LogLevel::info},
        {"debug", LogLevel::debug}, {"Debug", std::nullopt},        {"", std::nullopt},
        {"3", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(log_level_named(c.name), c.level) << c.name;
    }
}

// Warnings are written and debug lines are not unless asked for; the setting is read once per process, so each
// case runs in a child of its own.
TEST(LibraryLog, WritesOneLinePerCallUpToTheLevelSet) {
    const auto child = [](const char* setting) {
        if (setting != nullptr) {
            setenv("QUILLET_LOG", setting, 1);
        } else {
            unsetenv("QUILLET_LOG");
        }
        log_line(LogLevel::warning, "grab of button %d failed", 2);
        log_line(LogLevel::debug, "press %u heard", 9u);
        std::exit(0);
    };
    EXPECT_EXIT(child(nullptr), testing::ExitedWithCode(0), "^quillet: grab of button 2 failed\n$");
    EXPECT_EXIT(child("debug"), testing::ExitedWithCode(0),
                "^quillet: grab of button 2 failed\nquillet: press 9 heard\n$");
    EXPECT_EXIT(child("off"), testing::ExitedWithCode(0), "^$");
    EXPECT_EXIT(child("nonsense"), testing::ExitedWithCode(0), "^quillet: grab of button 2 failed\n$");
}

} // namespace
} // namespace quillet
