/*
 * Sets an environment variable at construction and removes it later, but only if it was set here.
 */
#include "app/ui/raster_only_start.h"

#include <QByteArray>
#include <QtGlobal>

namespace {

constexpr char kVariable[] = "QT_XCB_GL_INTEGRATION";

} // namespace

RasterOnlyStart::RasterOnlyStart() {
#if defined(Q_OS_LINUX)
    if (!qEnvironmentVariableIsSet(kVariable)) {
        chosen_here_ = qputenv(kVariable, QByteArrayLiteral("none"));
    }
#endif
}

void RasterOnlyStart::restore_environment() {
    if (chosen_here_) {
        qunsetenv(kVariable);
        // Clearing the flag makes a second call do nothing.
        chosen_here_ = false;
    }
}
