// quillet's KWin script (KWin 5.27 and 6), loaded over D-Bus while quillet runs and unloaded when it stops. At each
// change of the active window it calls quillet back with the window's process id and app_id; quillet reads the
// executable from /proc/PID/exe. Process id "0" and an empty app_id mean no window is active. Both go as strings,
// which KWin passes on unchanged whatever the engine makes of a number.
// quillet puts the line that sets `destination`, its own name on the session bus, before this text when it loads
// the script.

function tell(window) {
    const pid = window && window.pid > 0 ? String(window.pid) : "0";
    const appId = window ? String(window.desktopFileName || window.resourceClass || "") : "";
    callDBus(destination, "/example/velkor/quillet/Foreground", "example.velkor.quillet.Foreground", "Changed",
             pid, appId);
}

// KWin 6 speaks of windows, 5.27 of clients.
const activated = workspace.windowActivated !== undefined ? workspace.windowActivated : workspace.clientActivated;
activated.connect(tell);
tell(workspace.activeWindow !== undefined ? workspace.activeWindow : workspace.activeClient);
