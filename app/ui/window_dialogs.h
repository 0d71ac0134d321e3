#pragma once
// How the main window and its pages run their dialogs: modal over the window, blurred behind the program's own
// dialogs, and the program's message box (shown without blur) for a message or a question.

#include <QCoreApplication>
#include <QString>

#include <functional>
#include <utility>

class QDialog;
class QGraphicsBlurEffect;
class QWidget;

class WindowDialogs {
    Q_DECLARE_TR_FUNCTIONS(WindowDialogs)

public:
    // `window` is every dialog's parent and carries `blur`.
    WindowDialogs(QWidget* window, QGraphicsBlurEffect* blur);

    QWidget* window() const { return parent; }

    // Runs `dialog` modally with the window blurred behind it; returns the dialog's result.
    int exec_blurred(QDialog& dialog) const;
    void set_blur(qreal radius) const;

    // A message with its one "OK".
    void tell(const QString& title, const QString& text) const;
    // A question; true when it was answered "Yes".
    bool ask(const QString& title, const QString& text) const;
    // A write the user asked for did not reach the database: the caller shows what is stored afterwards. Nothing is
    // said when `explained` (set below) says another message tells why.
    void tell_store_failure() const;
    void set_store_failure_explained(std::function<bool()> explained) {
        store_failure_explained = std::move(explained);
    }

private:
    QWidget* parent;
    QGraphicsBlurEffect* blur;
    std::function<bool()> store_failure_explained;
};
