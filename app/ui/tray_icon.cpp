#include "app/ui/tray_icon.h"

#include "app/ui/dialog_frame.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QWidget>

namespace {

const char* const kTrayMenuStyle = "QMenu {background-color: #003333;border: 1px solid white;color: white;}"
                                   "QMenu::item {background-color: transparent;}"
                                   "QMenu::item:selected { background-color: #654321;}"
                                   "QMenu::item:disabled {color: gray;}"
                                   "QMenu::separator {height: 1px;background: #006070;margin: 2px 6px;}";

// How long a notice stays beside the icon.
constexpr int kNoticeMs = 3000;

} // namespace

TrayIcon::TrayIcon(QWidget* window) : QObject(window) {
    show_window = new QAction(this);
    connect(show_window, &QAction::triggered, this, &TrayIcon::show_chosen);
    pause = new QAction(this);
    pause->setCheckable(true);
    pause->setEnabled(false);
    connect(pause, &QAction::triggered, this, &TrayIcon::pause_chosen);
    quit = new QAction(this);
    connect(quit, &QAction::triggered, this, &TrayIcon::quit_chosen);
    menu = new QMenu(window);
    menu->addAction(show_window);
    menu->addAction(pause);
    menu->addSeparator();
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

void TrayIcon::retranslate() {
    show_window->setText(tr("Show"));
    pause->setText(tr("Pause bindings"));
    quit->setText(tr("&Quit"));
}

void TrayIcon::show_status(const QString& tooltip, bool paused, bool pause_enabled) {
    icon->setToolTip(tooltip);
    pause->setChecked(paused);
    pause->setEnabled(pause_enabled);
}

void TrayIcon::show_notice(const QString& text) {
    icon->showMessage(QStringLiteral("quillet"), text, QSystemTrayIcon::Information, kNoticeMs);
}
