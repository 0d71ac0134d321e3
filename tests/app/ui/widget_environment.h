#pragma once
// One offscreen QApplication for a whole widget test program.

#include <QApplication>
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
