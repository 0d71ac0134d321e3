// The floor of the start benchmark: the least a Qt Widgets program does to show a window of the main window's
// size, a label in it, and nothing else: no style sheet, picture, database, library or translation.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Hello"));
    label.setWindowTitle(QStringLiteral("hello"));
    label.resize(800, 600);
    label.show();
    return app.exec();
}
