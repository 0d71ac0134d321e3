#pragma once
// The one way the widget tests answer modal dialogs: a scripted list of steps, one per dialog, run in order on each
// dialog as it becomes the application's active modal window (inside its modal loop). A dialog beyond the script is
// a fault: it is noted and closed, so a test never hangs on it; a step that leaves its dialog open fails the same
// way; steps left unused when the answers go out of scope fail too.

#include "app/ui/action.h"
#include "tests/app/ui/widget_environment.h"
#include "ui_action.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QTimer>

#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace widget_test {

// Qt's own file dialogs instead of the desktop's, so that a step can drive them.
inline const bool qt_file_dialogs = [] {
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    return true;
}();

inline void press(QPushButton* button) {
    ASSERT_NE(button, nullptr);
    QTest::mousePress(button, Qt::LeftButton);
}

class ModalAnswers {
public:
    using Step = std::function<void(QDialog*)>;

    explicit ModalAnswers(std::vector<Step> steps) : steps(std::move(steps)) {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] { poll(); });
        timer.start();
    }

    ~ModalAnswers() {
        EXPECT_EQ(used, steps.size()) << "dialogs answered";
        EXPECT_EQ(unexpected, 0) << "dialogs nobody expected";
    }

    ModalAnswers(const ModalAnswers&) = delete;
    ModalAnswers& operator=(const ModalAnswers&) = delete;

private:
    void poll() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        if (dialog == last) {
            if (answered.elapsed() > kStuckMs) {
                ADD_FAILURE() << dialog->metaObject()->className() << " stayed open after its step";
                dialog->done(0);
            }
            return;
        }
        last = dialog;
        answered.start();
        if (used < steps.size()) {
            steps[used++](dialog);
        } else {
            ++unexpected;
            ADD_FAILURE() << "a dialog nobody expected: " << dialog->metaObject()->className();
            dialog->done(0);
        }
    }

    std::vector<Step> steps;
    std::size_t used = 0;
    int unexpected = 0;
    static constexpr int kStuckMs = 3000;
    QPointer<QDialog> last;
    QElapsedTimer answered;
    QTimer timer;
};

// A step for a dialog of class T; any other class is a failure (and the dialog is closed by the answers).
template <typename T>
ModalAnswers::Step on(std::function<void(T&)> act) {
    return [act](QDialog* dialog) {
        auto* typed = qobject_cast<T*>(dialog);
        if (typed == nullptr) {
            ADD_FAILURE() << "expected " << T::staticMetaObject.className() << ", got "
                          << dialog->metaObject()->className();
            dialog->done(0);
            return;
        }
        act(*typed);
    };
}

// Presses the dialog's push button of that object name.
inline ModalAnswers::Step press_button(const char* name) {
    return [name](QDialog* dialog) { press(dialog->findChild<QPushButton*>(QLatin1String(name))); };
}

// Presses a button that opens a dialog of its own, which the next step answers. The press waits for the dialog's
// own loop: a dialog run from inside a step would wait for answers that cannot come until the step returns.
inline ModalAnswers::Step press_button_opening(const char* name) {
    return [name](QDialog* dialog) {
        QPointer<QPushButton> button = dialog->findChild<QPushButton*>(QLatin1String(name));
        ASSERT_FALSE(button.isNull()) << name;
        QTimer::singleShot(0, button, [button] { press(button); });
    };
}

struct SeenMessage {
    QString title;
    QString text;
};

// The confirmation dialog: notes what it says, then answers "Yes" (or its one "OK") or "No".
inline ModalAnswers::Step answer_action(bool yes, std::vector<SeenMessage>* seen = nullptr) {
    return on<Action>([yes, seen](Action& action) {
        if (seen != nullptr) {
            seen->push_back({action.ui->label_title->text(), action.ui->label_text->text()});
        }
        press(yes && action.ui->button_save->isVisible() ? action.ui->button_save : action.ui->button_cancel);
    });
}

// A file chooser: `look` sees it as it opened (may be null), then it is accepted in `folder` with `file` chosen
// (a folder chooser: with `folder` itself chosen when `file` is empty).
inline ModalAnswers::Step choose_file(const QString& folder, const QString& file,
                                      std::function<void(QFileDialog&)> look = nullptr) {
    return on<QFileDialog>([=](QFileDialog& chooser) {
        if (look) {
            look(chooser);
        }
        chooser.setDirectory(folder);
        if (!file.isEmpty()) {
            chooser.selectFile(file);
        }
        QMetaObject::invokeMethod(&chooser, "accept");
    });
}

inline ModalAnswers::Step cancel_chooser() {
    return on<QFileDialog>([](QFileDialog& chooser) { chooser.reject(); });
}

} // namespace widget_test
