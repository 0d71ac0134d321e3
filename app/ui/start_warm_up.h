#pragma once
// Work the first frame waits for that does not need the main thread, done on two threads of their own while the
// window is being made. One loads the image format plugins, which the first picture read loads every one of, then
// the SQLite driver and SQLite, loaded with the first connection, then decodes the window's background picture
// (window_background.h). The other fills the font database, which reads the system's whole font configuration when
// the first text is measured (on Linux some 6 ms), beside the first rather than after it. The window's own work
// reaches the same shared state later and finds it ready, or waits on Qt's lock for the little that is left. Made
// right after the QApplication and gone before it: going away waits for both threads.

#include <QThread>

#include <memory>

class StartWarmUp {
public:
    StartWarmUp();
    ~StartWarmUp();
    StartWarmUp(const StartWarmUp&) = delete;
    StartWarmUp& operator=(const StartWarmUp&) = delete;

private:
    std::unique_ptr<QThread> loads;
    std::unique_ptr<QThread> fonts;
};
