// A picture of KWin's screen through its ScreenShot2 interface on the session bus, saved as PNG. KWin hands the
// raw image through a pipe and says its size and format in the answer. The test session lets it answer without
// the desktop-file check (KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1).
// Usage: kwin_screenshot OUTPUT.png

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QImage>
#include <QVariantMap>

#include <cstdio>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kwin_screenshot OUTPUT.png\n");
        return 2;
    }
    int ends[2];
    if (pipe(ends) != 0) {
        std::perror("kwin_screenshot: pipe");
        return 1;
    }
    QByteArray data;
    // KWin writes after it has answered, so the pipe is read meanwhile.
    std::thread reader([&] {
        char chunk[65536];
        ssize_t got;
        while ((got = read(ends[0], chunk, sizeof chunk)) > 0) {
            data.append(chunk, static_cast<int>(got));
        }
        close(ends[0]);
    });
    QDBusInterface screenshot(QStringLiteral("org.kde.KWin"), QStringLiteral("/org/kde/KWin/ScreenShot2"),
                              QStringLiteral("org.kde.KWin.ScreenShot2"));
    const QDBusReply<QVariantMap> reply = screenshot.call(QStringLiteral("CaptureActiveScreen"), QVariantMap(),
                                                          QVariant::fromValue(QDBusUnixFileDescriptor(ends[1])));
    close(ends[1]);
    reader.join();
    if (!reply.isValid()) {
        std::fprintf(stderr, "kwin_screenshot: %s\n", qPrintable(reply.error().message()));
        return 1;
    }
    const QVariantMap info = reply.value();
    const int width = info.value(QStringLiteral("width")).toInt();
    const int height = info.value(QStringLiteral("height")).toInt();
    const int stride = info.value(QStringLiteral("stride")).toInt();
    const auto format = static_cast<QImage::Format>(info.value(QStringLiteral("format")).toInt());
    if (width <= 0 || height <= 0 || data.size() < stride * height) {
        std::fprintf(stderr, "kwin_screenshot: %d bytes for a %dx%d picture\n", data.size(), width, height);
        return 1;
    }
    const QImage image(reinterpret_cast<const uchar*>(data.constData()), width, height, stride, format);
    if (!image.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "kwin_screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
