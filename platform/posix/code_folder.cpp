/*
 * Asks the dynamic loader which loaded file contains this function's own address and cuts that
 * file's name at the last slash.
 */
#include "platform/posix/code_folder.h"

#include "common/library_log.h"

#include <dlfcn.h>

namespace quillet::platform::posix {

std::string folder_of_this_code() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&folder_of_this_code), &info) == 0 || info.dli_fname == nullptr) {
        log_line(LogLevel::warning, "cannot tell which file holds this code: %s", dlerror());
        return ".";
    }
    const std::string file = info.dli_fname;
    const std::size_t cut = file.find_last_of('/');
    // "/opt/app/libx.so" gives "/opt/app"; a bare "libx.so" gives ".".
    return cut == std::string::npos ? "." : file.substr(0, cut);
}

} // namespace quillet::platform::posix
