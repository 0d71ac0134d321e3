#include "app/ui/window_dialogs.h"

#include "app/ui/action.h"

#include <QGraphicsBlurEffect>

WindowDialogs::WindowDialogs(QWidget* window, QGraphicsBlurEffect* blur) : parent(window), blur(blur) {}

int WindowDialogs::exec_blurred(QDialog& dialog) const {
    set_blur(5.0);
    const int result = dialog.exec();
    set_blur(0.0);
    return result;
}

void WindowDialogs::set_blur(qreal radius) const { blur->setBlurRadius(radius); }

void WindowDialogs::tell(const QString& title, const QString& text) const {
    Action message(parent, title, text, 0);
    message.exec();
}

bool WindowDialogs::ask(const QString& title, const QString& text) const {
    Action question(parent, title, text, 1);
    return question.exec() == 1;
}

void WindowDialogs::tell_store_failure() const {
    if (store_failure_explained && store_failure_explained()) {
        return;
    }
    tell(tr("Not saved"), tr("The change could not be written to the database."));
}
