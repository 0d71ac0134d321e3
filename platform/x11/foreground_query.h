#pragma once
// The application in the foreground, as an EWMH window manager announces it.

#include <X11/Xlib.h>

#include <string>
#include <sys/types.h>

namespace quillet::platform::x11 {

// The window the window manager names active; None without a window manager or without an active window.
Window active_window(Display* display);

// The process that owns a window: the X-Resource extension's answer for its client, else the window's
// _NET_WM_PID; 0 when neither names one.
pid_t process_of_window(Display* display, Window window);

// The full path of a process's executable; empty when it cannot be read.
std::string executable_of_process(pid_t pid);

} // namespace quillet::platform::x11
