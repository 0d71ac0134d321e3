/*
 * Sets Qt's platform variable only when it is unset and a Wayland display is named, and remembers
 * doing so, which keeps restore_environment from removing a user's value.
 */
#include "app/ui/native_wayland_start.h"

#include <QByteArray>
#include <QtGlobal>

namespace {

constexpr char kVariable[] = "QT_QPA_PLATFORM";

} // namespace

NativeWaylandStart::NativeWaylandStart() {
#if defined(Q_OS_LINUX)
    if (!qEnvironmentVariableIsSet(kVariable) && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        chosen_here_ = qputenv(kVariable, QByteArrayLiteral("wayland;xcb"));
    }
#endif
}

void NativeWaylandStart::restore_environment() {
    if (chosen_here_) {
        qunsetenv(kVariable);
        chosen_here_ = false;
    }
}
