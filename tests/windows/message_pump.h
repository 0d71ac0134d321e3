#pragma once
// Low-level hooks are called only while their thread retrieves messages, so the tests wait by pumping.

#include <windows.h>

#include <functional>

namespace quillet::wine_tests {

// Runs this thread's messages, which is when low-level hooks are called, until `done` holds or time runs out.
inline bool pump_until(const std::function<bool()>& done, DWORD limit_ms = 5000) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > limit_ms) {
            return false;
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

} // namespace quillet::wine_tests
