// Saves what the X display shows, whole or one rectangle of it: grab_screen FILE.png [X Y W H].
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2 && args.size() != 6) {
        QTextStream(stderr) << "usage: grab_screen FILE.png [X Y W H]\n";
        return 2;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPixmap shot = args.size() == 6
                             ? screen->grabWindow(0, args[2].toInt(), args[3].toInt(), args[4].toInt(), args[5].toInt())
                             : screen->grabWindow(0);
    if (shot.isNull() || !shot.save(args[1])) {
        QTextStream(stderr) << "grab_screen: cannot save " << args[1] << "\n";
        return 1;
    }
    return 0;
}
