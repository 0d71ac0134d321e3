#pragma once
// The window draws with Qt's raster engine only (the blur is a QGraphicsEffect), yet on X11 Qt's xcb GLX
// integration would load the system's OpenGL, with Mesa's software renderer and libLLVM: some 50 MB resident for
// nothing. Made before the QApplication, this turns the integration off unless the user chose one
// (QT_XCB_GL_INTEGRATION); once the first window exists it gives the environment back as the user set it, so the
// programs a bound button starts do not inherit the choice.

class RasterOnlyStart {
public:
    RasterOnlyStart();
    // After the first window is shown: Qt settles its GL integration when it makes its first window.
    void restore_environment();

private:
    bool chosen_here_ = false;
};
