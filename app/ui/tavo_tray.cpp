#include "app/builder/engine_config_builder.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/tavo.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>

#include <exception>

namespace {

const char* const kTrayMenuStyle = "QMenu {background-color: #003333;border: 1px solid white;color: white;}"
                                   "QMenu::item {background-color: transparent;}"
                                   "QMenu::item:selected { background-color: #654321;}";

} // namespace

void Tavo::setup_tray() {
    const QIcon icon(QStringLiteral(":bg/img/logo.png"));
    setWindowIcon(icon);
    quit_action = new QAction(tr("&Quit"), this);
    connect(quit_action, SIGNAL(triggered()), this, SLOT(on_close()));
    tray_menu = new QMenu(this);
    tray_menu->addAction(quit_action);
    tray_menu->setStyleSheet(QLatin1String(kTrayMenuStyle));
    tray_icon = new QSystemTrayIcon(icon, this);
    tray_icon->setContextMenu(tray_menu);
    connect(tray_icon, SIGNAL(activated(QSystemTrayIcon::ActivationReason)), this,
            SLOT(icon_action(QSystemTrayIcon::ActivationReason)));
    // Qt's fallback tray on a Wayland session without one (no StatusNotifier host) is X11's and only warns; the icon
    // is shown where a tray takes it.
    tray_icon->setVisible(!wayland_platform() || QSystemTrayIcon::isSystemTrayAvailable());
}

void Tavo::icon_action(QSystemTrayIcon::ActivationReason reason) {
    if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::DoubleClick) {
        return;
    }
    if (isVisible()) {
        on_min();
    } else {
        restore_from_tray();
    }
}

void Tavo::on_restore() { restore_from_tray(); }

void Tavo::restore_from_tray() {
    if (stop_engine != nullptr) {
        stop_engine();
    }
    free_block();
    show_from_tray();
}

void Tavo::show_from_tray() {
    setWindowState(Qt::WindowActive);
    show();
}

void Tavo::on_close() {
    close();
    // Closing a window that sits hidden in the tray does not count as closing the last window, so the loop is
    // ended here; otherwise Quit would leave the program running without a window.
    QCoreApplication::quit();
}

void Tavo::on_min() {
    setWindowState(Qt::WindowMinimized);
    hide();
    if (stop_engine != nullptr) {
        stop_engine();
    }
    free_block();
    if (start_engine == nullptr) {
        return;
    }
    bool built = false;
    try {
        built = start_engine_ex != nullptr ? quillet::builder::build_engine_config(db, current_block, current_extension)
                                           : quillet::builder::build_engine_config(db, current_block);
    } catch (const std::exception& error) {
        qWarning("engine configuration not built: %s", error.what());
    }
    if (!built) {
        // Better the buttons keep their own job than do something other than what the user set.
        show_from_tray();
        tell(tr("Engine not started"), tr("The configuration could not be read; the buttons keep their normal job."));
        return;
    }
    if (start_engine_ex != nullptr) {
        start_engine_ex(current_block, current_extension.record());
    } else {
        start_engine(current_block);
    }
}

void Tavo::free_block() {
    quillet::builder::free_engine_config(current_block);
    current_extension.clear();
}
