#pragma once
// The tray icon and its menu: a click on the icon, "Show", the pause item and "Quit"; its tooltip tells whether the
// bindings are live, and a short notice may show beside it.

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
    // What the icon tells now: its tooltip, and the pause item's check and whether it can be chosen.
    void show_status(const QString& tooltip, bool paused, bool pause_enabled);
    // A short message beside the icon, where the desktop shows such messages.
    void show_notice(const QString& text);

signals:
    void activated(QSystemTrayIcon::ActivationReason reason);
    void show_chosen();
    // The pause item was chosen: true to pause the bindings, false to let them act again.
    void pause_chosen(bool pause);
    void quit_chosen();

private:
    QSystemTrayIcon* icon = nullptr;
    QMenu* menu = nullptr;
    QAction* show_window = nullptr;
    QAction* pause = nullptr;
    QAction* quit = nullptr;
};
