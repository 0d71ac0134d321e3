#pragma once
// One offscreen QApplication for a whole widget test program.

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QString>
#include <QStringList>

#include <ostream>

#include <gtest/gtest.h>

// Readable Qt values in failure messages.
inline std::ostream& operator<<(std::ostream& os, const QString& text) { return os << text.toStdString(); }
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << list.join(QStringLiteral(" | ")).toStdString();
}

// A file with that content (empty by default), made for the test.
inline void make_file(const QString& path, const QByteArray& content = QByteArray()) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(content);
}

// A mouse event at a point of the screen, sent straight to `target`.
inline void send_mouse(QWidget* target, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
                       const QPoint& global) {
    QMouseEvent event(type, QPointF(target->mapFromGlobal(global)), QPointF(global), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

class OffscreenApplication : public ::testing::Environment {
public:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "widget_test";
        static char* argv[] = {name, nullptr};
        // Kept to the end of the process: taking the application down leaks the offscreen screen inside Qt.
        static QApplication* const app = new QApplication(argc, argv);
        (void)app;
    }
};

inline ::testing::Environment* const offscreen_application =
    ::testing::AddGlobalTestEnvironment(new OffscreenApplication);
