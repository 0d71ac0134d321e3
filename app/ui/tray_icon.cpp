#include "app/ui/tray_icon.h"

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
    const QIcon logo(QStringLiteral(":bg/img/logo.png"));
    window->setWindowIcon(logo);
    quit = new QAction(this);
    connect(quit, &QAction::triggered, this, &TrayIcon::quit_chosen);
    menu = new QMenu(window);
    menu->addAction(quit);
    menu->setStyleSheet(QLatin1String(kTrayMenuStyle));
    icon = new QSystemTrayIcon(logo, this);
    icon->setContextMenu(menu);
    connect(icon, &QSystemTrayIcon::activated, this, &TrayIcon::activated);
    retranslate();
    icon->setVisible(true);
}

void TrayIcon::retranslate() { quit->setText(tr("&Quit")); }
