#include "app/ui/tavo.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

struct PictureSize {
    const char* name;
    int width;
    int height;
};

TEST(Pictures, EveryPictureIsCompiledInAtItsSize) {
    init_pictures();
    const PictureSize pictures[] = {
        {"bg", 800, 600},         {"close", 26, 25},     {"close_w", 24, 24},  {"min", 30, 26},    {"main", 92, 92},
        {"buttons", 92, 92},      {"macros", 92, 92},    {"settings", 48, 48}, {"imp", 19, 19},    {"exp", 19, 19},
        {"add", 36, 36},          {"del", 36, 36},       {"keymap", 36, 36},   {"script", 36, 36}, {"reset", 36, 36},
        {"01", 36, 36},           {"02", 36, 36},        {"03", 36, 36},       {"04", 36, 36},     {"05", 36, 36},
        {"06", 36, 36},           {"07", 36, 36},        {"08", 36, 36},       {"09", 36, 36},     {"comboind", 18, 11},
        {"comboind_dis", 18, 12}, {"combo_bg", 27, 29},  {"moddel", 72, 36},   {"logo", 63, 64},   {"eq_on", 72, 36},
        {"eq_off", 72, 36},       {"off", 56, 56},       {"set", 56, 56},      {"select", 56, 56}, {"deselect", 56, 56},
        {"checked", 52, 52},      {"unchecked", 32, 32}, {"spinup", 18, 11},
    };
    for (const PictureSize& picture : pictures) {
        const QImage image(QStringLiteral(":/bg/img/%1.png").arg(QLatin1String(picture.name)));
        ASSERT_FALSE(image.isNull()) << picture.name;
        EXPECT_EQ(image.size(), QSize(picture.width, picture.height)) << picture.name;
    }
}

TEST(Pictures, BackgroundFillsTheWholeWindow) {
    init_pictures();
    const QImage background(QStringLiteral(":/bg/img/bg.png"));
    // Every corner pixel is opaque: nothing of the desktop shows through the window.
    for (const QPoint corner : {QPoint(0, 0), QPoint(799, 0), QPoint(0, 599), QPoint(799, 599), QPoint(400, 300)}) {
        EXPECT_EQ(qAlpha(background.pixel(corner)), 255) << corner.x() << "," << corner.y();
    }
    // Decoded on the way to the first frame, it is stored in 256 colours of its own, without an alpha channel.
    EXPECT_EQ(background.format(), QImage::Format_Indexed8);
    EXPECT_FALSE(background.hasAlphaChannel());
}

} // namespace
