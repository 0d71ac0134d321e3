// The time bound of every script run, as the environment sets it.

#include "engine/script/script_time_bound.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>

namespace quillet::engine {
namespace {

using namespace std::chrono_literals;

// Runs script_time_bound() against a table of environment values and the bound each must give.
// Each case sets QUILLET_SCRIPT_TIMEOUT_MS, asks for the bound and unsets the variable again,
// which works within one process only because the value is read anew at every call. Whole numbers
// from 100 to 86400000 count as they stand; the other entries expect 10000 ms.
struct BoundCase {
    std::optional<std::string> variable;
    std::chrono::milliseconds bound;
};

void set_bound_variable(const std::optional<std::string>& value) {
#if defined(_WIN32)
    // An empty value removes the variable there, which reads the same as an empty one.
    _putenv_s("QUILLET_SCRIPT_TIMEOUT_MS", value ? value->c_str() : "");
#else
    if (value) {
        ::setenv("QUILLET_SCRIPT_TIMEOUT_MS", value->c_str(), 1);
    } else {
        ::unsetenv("QUILLET_SCRIPT_TIMEOUT_MS");
    }
#endif
}

class BoundSetting : public ::testing::TestWithParam<BoundCase> {};

TEST_P(BoundSetting, ComesFromTheEnvironmentAtEveryCall) {
    set_bound_variable(GetParam().variable);
    EXPECT_EQ(script_time_bound(), GetParam().bound);
    // The variable belongs to the whole process, so it must not stay set for later tests.
    // EXPECT_EQ lets the test reach this line even after a mismatch.
    set_bound_variable(std::nullopt);
}

// 99 and 100, and 86400000 and 86400001, sit on either side of the two limits. 10000000000000 fits
// in 64 bits but not in 32, and the long run of nines fits in neither; both must give 10000 ms.
INSTANTIATE_TEST_SUITE_P(Values, BoundSetting,
                         ::testing::Values(BoundCase{std::nullopt, 10000ms}, BoundCase{"", 10000ms},
                                           BoundCase{"250", 250ms}, BoundCase{"600000", 600000ms},
                                           BoundCase{"100", 100ms}, BoundCase{"86400000", 86400000ms},
                                           BoundCase{"99", 10000ms}, BoundCase{"86400001", 10000ms},
                                           BoundCase{"0", 10000ms}, BoundCase{"-5", 10000ms}, BoundCase{"abc", 10000ms},
                                           BoundCase{"12x", 10000ms}, BoundCase{" 250", 10000ms},
                                           BoundCase{"2.5", 10000ms}, BoundCase{"10000000000000", 10000ms},
                                           BoundCase{"99999999999999999999999999", 10000ms}),
                         [](const auto& info) {
                             if (!info.param.variable) {
                                 return std::string("Unset");
                             }
                             std::string name = "Value_";
                             for (const char c : *info.param.variable) {
                                 // GoogleTest needs these names to be unique and made of letters,
                                 // digits and underscores: " 250" becomes Value__250 beside
                                 // Value_250. The cast is there because isalnum is undefined for
                                 // negative char values.
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

} // namespace
} // namespace quillet::engine
