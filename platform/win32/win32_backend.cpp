#include "platform/win32/win32_backend.h"

namespace quillet::platform {

std::unique_ptr<Backend> make_backend() { return std::make_unique<win32::Win32Backend>(); }

} // namespace quillet::platform
