#pragma once
// The main window's background, an opaque picture of the window's size. Decoding it takes milliseconds, so it is
// decoded once for the whole run, on the first call: the start's warm-up thread makes that call while the window is
// being built, and the window's paint, on the GUI thread, then finds it ready or waits for the rest of it. Any thread
// may call it; a picture that cannot be read is logged and comes back null.

#include <QImage>

const QImage& window_background();
