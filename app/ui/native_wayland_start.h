#pragma once
// On a Wayland session the window is a native Wayland client (Qt's wayland platform, package qtwayland5), with
// XWayland only where that plugin is missing: Qt 5 on its own takes XWayland on GNOME (and says so on standard
// error). Made before the QApplication, this asks for "wayland;xcb" unless the user chose a platform
// (QT_QPA_PLATFORM); once the first window exists it gives the environment back as the user set it, so the programs
// a bound button starts choose their own.

class NativeWaylandStart {
public:
    NativeWaylandStart();
    void restore_environment();

private:
    bool chosen_here_ = false;
};
