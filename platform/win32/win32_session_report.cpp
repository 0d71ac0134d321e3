#include "platform/session_report.h"

namespace quillet::platform {

// Windows gives every program the low-level hooks and names the foreground window's process: nothing to tell.
SessionReport report_session() { return {}; }

} // namespace quillet::platform
