// The program entry: one instance at a time, the main window, the start-up hint, and "/min" for a start hidden in
// the tray.
#include "app/store/config_folder.h"
#include "app/ui/native_wayland_start.h"
#include "app/ui/program_folder.h"
#include "app/ui/raster_only_start.h"
#include "app/ui/single_instance.h"
#include "app/ui/tavo.h"
#ifdef Q_OS_WIN
#include "app/ui/popup_windows.h"
#endif

#include <QApplication>

int main(int argc, char* argv[]) {
    RasterOnlyStart raster_only;
    NativeWaylandStart native_wayland;
    QApplication app(argc, argv);
    // The Windows styles frame the focused push button with a dotted line, which the flat look has no room for;
    // Linux draws none under the program's style sheets.
    app.setStyleSheet(QStringLiteral("QPushButton { outline: none; }"));
#ifdef Q_OS_WIN
    PopupWindows::install(app);
#endif
    // The guard belongs to the config folder: two copies on one configuration must not run, any others may.
    const quillet::store::ProgramFolders folders = quillet::store::choose_folders(
        quillet::store::read_folder_facts(running_program_folder()), quillet::store::kThisDesktop);
    // The lock lives in the config folder, so the first start of an installed program makes its per-user folder
    // before taking it; else that start would hold no lock and a second copy could start beside it. A folder that
    // cannot be made is reported by the window's start-up, which tries again.
    quillet::store::make_config_folder(folders);
    SingleInstanceGuard guard(folders.config);
    if (!guard.acquire()) {
        return 0;
    }
    int result = 0;
    {
        Tavo window(folders);
        if (window.startup_failure() != 0) {
            window.show_startup_failure();
            return window.startup_failure();
        }
        window.show();
        raster_only.restore_environment();
        native_wayland.restore_environment();
        window.show_start_hint();
        if (argc > 1 && QString::fromLocal8Bit(argv[1]) == QLatin1String("/min")) {
            window.start_hidden();
        }
        result = app.exec();
    }
    guard.release();
    return result;
}
