#include "app/ui/tray_icon.h"

#include "app/ui/dialog_frame.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QWidget>

namespace {

const char* const kTrayMenuStyle = "QMenu {background-color: #003333;border: 1px solid white;color: white;}"
                                   "QMenu::item {background-color: transparent;}"
                                   "QMenu::item:selected { background-color: #654321;}";

} // namespace

TrayIcon::TrayIcon(QWidget* window) : QObject(window) {
    quit = new QAction(this);
    connect(quit, &QAction::triggered, this, &TrayIcon::quit_chosen);
    menu = new QMenu(window);
    menu->addAction(quit);
    menu->setStyleSheet(QLatin1String(kTrayMenuStyle));
    icon = new QSystemTrayIcon(window->windowIcon(), this);
    icon->setContextMenu(menu);
    connect(icon, &QSystemTrayIcon::activated, this, &TrayIcon::activated);
    retranslate();
    // Qt's fallback tray on a Wayland session without one (no StatusNotifier host) is X11's and only warns; the icon
    // is shown where a tray takes it.
    icon->setVisible(!wayland_platform() || QSystemTrayIcon::isSystemTrayAvailable());
}

void TrayIcon::retranslate() { quit->setText(tr("&Quit")); }
