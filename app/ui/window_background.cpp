#include "app/ui/window_background.h"

#include "app/ui/tavo.h"

namespace {

const char* const kBackground = ":/bg/img/bg.png";

QImage read_background() {
    init_pictures();
    // In the window's own pixel format, so the paint only copies it.
    const QImage picture = QImage(QLatin1String(kBackground)).convertToFormat(QImage::Format_RGB32);
    if (picture.isNull()) {
        qWarning("window background %s not read", kBackground);
    }
    return picture;
}

} // namespace

const QImage& window_background() {
    // A static is made once; a caller that comes while it is being made waits for it.
    static const QImage picture = read_background();
    return picture;
}
