#pragma once
// The tray icon and its menu while the window sits in the tray: a click on the icon, and Quit in its menu.

#include <QObject>
#include <QSystemTrayIcon>

class QAction;
class QMenu;
class QWidget;

class TrayIcon : public QObject {
    Q_OBJECT

public:
    // Shows the window's icon in the tray at once; `window` owns the menu.
    explicit TrayIcon(QWidget* window);

    // The menu lives outside the window's form, so a language change reaches it only through here.
    void retranslate();

signals:
    void activated(QSystemTrayIcon::ActivationReason reason);
    void quit_chosen();

private:
    QSystemTrayIcon* icon = nullptr;
    QMenu* menu = nullptr;
    QAction* quit = nullptr;
};
