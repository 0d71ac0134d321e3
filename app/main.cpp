// The program entry: one instance at a time, the main window, the start-up hint, and "/min" for a start hidden in
// the tray; "--help" and "--version" are answered first.
#include "app/command_line/command_line.h"
#include "app/command_line/standard_output.h"
#include "app/store/config_folder.h"
#include "app/ui/focus_style.h"
#include "app/ui/lock_failure.h"
#include "app/ui/native_wayland_start.h"
#include "app/ui/program_folder.h"
#include "app/ui/raster_only_start.h"
#include "app/ui/single_instance.h"
#include "app/ui/start_warm_up.h"
#include "app/ui/tavo.h"
#ifdef Q_OS_WIN
#include "app/ui/popup_windows.h"
#endif

#include <QApplication>

#include <future>

int main(int argc, char* argv[]) {
    // Before anything that needs a display, the configuration or the single-instance lock.
    if (const auto text = quillet::command_line::answer({argv + 1, argv + argc})) {
        return quillet::command_line::write_standard_output(*text) ? 0 : 1;
    }
    RasterOnlyStart raster_only;
    NativeWaylandStart native_wayland;
    QApplication app(argc, argv);
    const StartWarmUp warm_up;
    // The focused control shows the program's own focus mark, under every platform style.
    QApplication::setStyle(new FocusStyle);
#ifdef Q_OS_WIN
    PopupWindows::install(app);
#endif
    // The guard belongs to the config folder: two copies on one configuration must not run, any others may.
    const quillet::store::ProgramFolders folders = quillet::store::choose_folders(
        quillet::store::read_folder_facts(running_program_folder()), quillet::store::kThisDesktop);
    // The lock lives in the config folder, so the first start of an installed program makes its per-user folder
    // before taking it; else that start would hold no lock and a second copy could start beside it. A folder that
    // cannot be made holds no lock, and the user is told so.
    quillet::store::make_config_folder(folders);
    SingleInstanceGuard guard(folders.config);
    // Taking the lock writes its file through to the disk, milliseconds on a busy one: it is taken on a thread of its
    // own while the window builds its form, which reads nothing of the configuration before it asks.
    std::future<SingleInstanceGuard::Outcome> lock_taken =
        std::async(std::launch::async, [&guard] { return guard.acquire(); });
    SingleInstanceGuard::Outcome lock = SingleInstanceGuard::Outcome::failed;
    int result = 0;
    {
        Tavo window(folders, [&] {
            lock = lock_taken.get();
            return lock == SingleInstanceGuard::Outcome::taken;
        });
        if (window.config_refused()) {
            return lock == SingleInstanceGuard::Outcome::held ? 0 : tell_lock_failure(guard, lock, folders.program);
        }
        if (window.startup_failure() != 0) {
            window.show_startup_failure();
            return window.startup_failure();
        }
        window.show();
        raster_only.restore_environment();
        native_wayland.restore_environment();
        window.show_session_notices();
        window.show_start_hint();
        if (argc > 1 && QString::fromLocal8Bit(argv[1]) == QLatin1String("/min")) {
            window.start_hidden();
        }
        result = app.exec();
    }
    guard.release();
    return result;
}
