// The program turns Qt's GL integration off for its own start only, and never overrides the user's choice.

#include "app/ui/raster_only_start.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

namespace {

constexpr char kVariable[] = "QT_XCB_GL_INTEGRATION";

TEST(RasterOnlyStart, TurnsTheIntegrationOffUntilTheFirstWindowThenGivesTheEnvironmentBack) {
    qunsetenv(kVariable);
    RasterOnlyStart start;
    EXPECT_EQ(qgetenv(kVariable), QByteArray("none"));
    start.restore_environment();
    EXPECT_FALSE(qEnvironmentVariableIsSet(kVariable)) << "a program started later would inherit it";
}

TEST(RasterOnlyStart, KeepsWhatTheUserChose) {
    for (const QByteArray& chosen : {QByteArray("xcb_glx"), QByteArray("xcb_egl"), QByteArray("")}) {
        SCOPED_TRACE(chosen.toStdString());
        qputenv(kVariable, chosen);
        RasterOnlyStart start;
        EXPECT_EQ(qgetenv(kVariable), chosen);
        start.restore_environment();
        EXPECT_TRUE(qEnvironmentVariableIsSet(kVariable));
        EXPECT_EQ(qgetenv(kVariable), chosen);
    }
    qunsetenv(kVariable);
}

} // namespace
