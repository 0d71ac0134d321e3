#include "platform/linux/wayland_foreground.h"

#include "common/library_log.h"
#include "platform/wayland/foreground_library.h"

#include <dlfcn.h>
#include <mutex>
#include <utility>

namespace quillet::platform::linux_desktop {
namespace {

// The library's source, started once. The library is never unloaded: the source's code lies in it, and so may a
// thread or an exit handler of libsystemd's after the source is gone.
std::unique_ptr<ForegroundSource> load_and_start(const std::string& folder) {
    const std::string path = folder + "/" + wayland::kForegroundLibraryFile;
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        log_line(LogLevel::error, "cannot load the Wayland foreground sources: %s; the current profile applies",
                 dlerror());
        return nullptr;
    }
    const auto start =
        reinterpret_cast<wayland::StartSessionForegroundFn>(dlsym(library, wayland::kStartForegroundExport));
    if (start == nullptr) {
        log_line(LogLevel::error, "%s lacks %s; the current profile applies", path.c_str(),
                 wayland::kStartForegroundExport);
        return nullptr;
    }
    return std::unique_ptr<ForegroundSource>(start());
}

class FirstUseForeground final : public ForegroundSource {
public:
    explicit FirstUseForeground(std::string folder) : folder_(std::move(folder)) {}

    WindowId foreground_window() override {
        ForegroundSource* source = started();
        return source != nullptr ? source->foreground_window() : kNoWindow;
    }
    ForegroundApplication application_of(WindowId window) override {
        ForegroundSource* source = started();
        return source != nullptr ? source->application_of(window) : ForegroundApplication{};
    }
    // Without a source nothing ever changes, so there is nothing to look for either.
    bool watch_foreground(WakeSignal* wake) override {
        ForegroundSource* source = started();
        return source == nullptr || source->watch_foreground(wake);
    }

private:
    ForegroundSource* started() {
        std::call_once(start_, [this] { source_ = load_and_start(folder_); });
        return source_.get();
    }

    const std::string folder_;
    std::once_flag start_;
    std::unique_ptr<ForegroundSource> source_;
};

} // namespace

std::unique_ptr<ForegroundSource> wayland_foreground_on_first_use(std::string library_folder) {
    return std::make_unique<FirstUseForeground>(std::move(library_folder));
}

} // namespace quillet::platform::linux_desktop
