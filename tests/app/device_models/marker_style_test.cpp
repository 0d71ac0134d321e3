/*
 * Checks which style sheet text a marker gets for a button code. Each case pairs a code with the
 * full expected text, which has to match exactly. Codes without a shape of their own, 0 among
 * them, get the circle.
 */
#include "app/device_models/marker_style.h"

#include <gtest/gtest.h>

namespace quillet::models {
namespace {

struct ShapeCase {
    uint32_t code;
    const char* suffix;
};

class MarkerShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MarkerShapeTest, ShapeFollowsTheButtonCode) {
    EXPECT_EQ(marker_shape_suffix(GetParam().code), QString::fromLatin1(GetParam().suffix));
}

const char* const kCircle = "QPushButton {border-radius: 15px;}";

// The texts for 642 and 658 mirror each other, with the 15px corners at the top and at the bottom.
// 0x1000207 is 519 (0x207) with a higher bit set and 0x10282 is 642 (0x282) with one, so masking
// the code first would break both cases.
INSTANTIATE_TEST_SUITE_P(
    Codes, MarkerShapeTest,
    ::testing::Values(ShapeCase{519, ""},
                      ShapeCase{642, "QPushButton {border-top-left-radius: 15px;border-top-right-radius: 15px;"
                                     "border-bottom-left-radius: 5px;border-bottom-right-radius: 5px;}"},
                      ShapeCase{658, "QPushButton {border-top-left-radius: 5px;border-top-right-radius: 5px;"
                                     "border-bottom-left-radius: 15px;border-bottom-right-radius: 15px;}"},
                      ShapeCase{513, kCircle}, ShapeCase{516, kCircle}, ShapeCase{524, kCircle},
                      ShapeCase{646, kCircle}, ShapeCase{0, kCircle},
                      // Only the exact press code of the wheel or middle button gets its shape.
                      ShapeCase{0x1000207, kCircle}, ShapeCase{0x10282, kCircle}));

} // namespace
} // namespace quillet::models
