#include "app/ui/buttons_page.h"

#include "app/ui/action.h"
#include "app/ui/arguments.h"
#include "app/ui/file_choosers.h"
#include "app/ui/shortcut.h"
#include "app/ui/text.h"
#include "ui_tavo.h"

#include <QIcon>
#include <QListWidgetItem>

#include <utility>

using quillet::ActionCode;
using quillet::controllers::BindingQuestion;
using quillet::controllers::BindingsController;
using quillet::controllers::PanelRow;
using quillet::window_model::Gesture;

namespace {

// Markers left of this page x open the panel on the left side of the page, the others on the right.
constexpr int kPanelSideLimit = 360;
// The panel: the key's name, the gesture buttons under it, the list under them, down to the page's foot; beside
// the picture on the left or on the right.
constexpr int kPanelLeft = 25;
constexpr int kPanelRight = 530;
constexpr int kPanelWidth = 245;
constexpr int kNameTop = 10;
constexpr int kNameHeight = 31;
constexpr int kPanelBottom = 410;
// Fourteen actions fit under the gesture buttons without scrolling with these, whatever the platform's font: a
// row is 19 pixels high plus the 2 of padding above and below it that the window's sheet gives.
constexpr int kPanelIconSize = 16;
const char* const kPanelListSheet = "QListWidget {border-top-left-radius: 0px; border-top-right-radius: 0px;"
                                    " padding-top: 6px; padding-bottom: 6px;}"
                                    "QListView::item {height: 19px;}";

void show_rows(QListWidget* list, const QVector<PanelRow>& rows) {
    list->clear();
    for (const PanelRow& row : rows) {
        auto* item = new QListWidgetItem(
            QIcon(row.marked ? QStringLiteral(":bg/img/select.png") : QStringLiteral(":bg/img/deselect.png")),
            row.text);
        item->setData(Qt::UserRole, row.item);
        item->setToolTip(row.tooltip);
        list->addItem(item);
    }
}

} // namespace

ButtonsPage::ButtonsPage(Ui::MainDialog& form, const WindowDialogs& dialogs,
                         quillet::controllers::ModelsController& models, BindingsController& bindings,
                         std::function<void()> show_profile_again, std::function<void()> on_marker,
                         QString program_folder)
    : ui(form), dialogs(dialogs), models(models), bindings(bindings), show_profile_again(std::move(show_profile_again)),
      on_marker(std::move(on_marker)), program_folder(std::move(program_folder)) {}

bool ButtonsPage::show_model() {
    if (!show_model_home()) {
        return false;
    }
    show_model_markers();
    return true;
}

bool ButtonsPage::show_model_home() {
    markers.hide_all();
    const int row = ui.combo_model->currentIndex();
    if (!models.is_row(row)) {
        return false;
    }
    ui.label_model_big->setStyleSheet(models.logo_sheet(row));
    ui.image_model_home->setStyleSheet(models.picture_sheet(row));
    bindings.shown().set_keys(models.keys(row));
    return true;
}

void ButtonsPage::show_model_markers() {
    const int row = ui.combo_model->currentIndex();
    ui.image_model->setStyleSheet(models.picture_sheet(row));
    markers.place(ui.page_1, ui.image_model->pos(), models.keys(row), on_marker);
    markers_placed = true;
    show_bindings();
}

void ButtonsPage::close_panel() {
    ui.list_keys->clear();
    ui.list_keys->hide();
    ui.text_action->hide();
    gesture_buttons.hide();
}

void ButtonsPage::show_bindings() {
    if (markers_placed) {
        markers.show_states(bindings.shown(), marker_tips());
    }
}

QStringList ButtonsPage::marker_tips() const {
    QStringList tips;
    for (int key = 1; key <= bindings.shown().key_count(); ++key) {
        tips << bindings.marker_tip(key);
    }
    return tips;
}

void ButtonsPage::retranslate() {
    const int key = bindings.shown().selected_key();
    if (key != 0 && ui.list_keys->isVisible()) {
        gesture_buttons.show_tabs(bindings.gesture_tabs());
    }
    // The action rows are named anew; a list of macros or profiles holds names, which stay.
    for (int row = 0; row < ui.list_keys->count(); ++row) {
        QListWidgetItem* item = ui.list_keys->item(row);
        const BindingsController::PanelChoice choice = BindingsController::choice(item->data(Qt::UserRole).toInt());
        if (choice.action) {
            item->setText(bindings.row_text(*choice.action, key));
        }
    }
    show_bindings();
}

void ButtonsPage::show_action_rows(int key) {
    gesture_buttons.show_tabs(bindings.gesture_tabs());
    show_rows(ui.list_keys, bindings.action_rows(key));
}

void ButtonsPage::press_marker() {
    const int key = markers.pressed_key();
    if (key == 0) {
        return;
    }
    const int x = markers.x_of(key) < kPanelSideLimit ? kPanelLeft : kPanelRight;
    const int buttons_top = kNameTop + kNameHeight;
    const int list_top = buttons_top + GestureButtons::kHeight;
    ui.text_action->setGeometry(x, kNameTop, kPanelWidth, kNameHeight);
    gesture_buttons.place(ui.page_1, QRect(x, buttons_top, kPanelWidth, GestureButtons::kHeight),
                          [this](Gesture gesture) { choose_gesture(gesture); });
    ui.list_keys->setGeometry(x, list_top, kPanelWidth, kPanelBottom - list_top);
    ui.list_keys->setIconSize(QSize(kPanelIconSize, kPanelIconSize));
    ui.list_keys->setStyleSheet(QLatin1String(kPanelListSheet));
    ui.list_keys->show();
    ui.text_action->show();
    select_key(key);
}

void ButtonsPage::select_key(int key) {
    if (!bindings.shown().press_key(key)) {
        show_profile_again();
        return;
    }
    show_bindings();
    if (bindings.shown().has_key(key)) {
        ui.text_action->setText(bindings.shown().model_key(key).name);
    }
    show_action_rows(key);
}

void ButtonsPage::choose_gesture(Gesture gesture) {
    const int key = bindings.shown().selected_key();
    if (key == 0) {
        return;
    }
    bindings.choose_gesture(gesture);
    show_action_rows(key);
}

void ButtonsPage::choose_item(int item) {
    const BindingsController::PanelChoice choice = BindingsController::choice(item);
    if (choice.macro_row >= 0) {
        apply_macro(choice.macro_row);
    } else if (choice.profile_row >= 0) {
        finish(bindings.apply_profile(choice.profile_row));
    } else if (choice.action) {
        apply_action(*choice.action);
    }
}

// After a binding was written, or its write failed: the markers show what the table holds, and the panel closes.
void ButtonsPage::finish(BindingsController::Write write) {
    if (write == BindingsController::Write::failed) {
        dialogs.tell_store_failure();
    }
    if (write != BindingsController::Write::skipped) {
        show_profile_again();
    }
}

void ButtonsPage::apply_path(ActionCode action, const QString& path) {
    if (!path.isEmpty()) {
        finish(bindings.apply(action, path));
    }
}

// A new program is chosen first; a button that runs one already goes straight to its line.
void ButtonsPage::apply_program(const QString& bound_program, const QString& bound_arguments) {
    QWidget* window = dialogs.window();
    QString program = bound_program;
    if (program.isEmpty()) {
        dialogs.set_blur(5.0);
        program = choose_program(window, tr("Select software"), QString());
        dialogs.set_blur(0.0);
        if (program.isEmpty()) {
            return;
        }
    }
    Arguments dialog(window, program, bound_arguments);
    if (dialogs.exec_blurred(dialog) == 1) {
        finish(bindings.apply_program(dialog.program, dialog.arguments));
    }
}

void ButtonsPage::apply_action(ActionCode action) {
    const BindingQuestion question = bindings.question(action);
    QWidget* window = dialogs.window();
    switch (question.kind) {
    case BindingQuestion::Kind::none:
        break;
    case BindingQuestion::Kind::write:
        finish(bindings.apply(action));
        break;
    case BindingQuestion::Kind::program:
        apply_program(question.current, question.arguments);
        break;
    case BindingQuestion::Kind::folder: {
        dialogs.set_blur(5.0);
        const QString path = choose_folder(window, tr("Open Directory"));
        dialogs.set_blur(0.0);
        apply_path(action, path);
        break;
    }
    case BindingQuestion::Kind::no_macros: {
        Action message(window, tr("Macros list empty"), tr("Add macro first!"), 0);
        dialogs.exec_blurred(message);
        break;
    }
    case BindingQuestion::Kind::macro:
    case BindingQuestion::Kind::profile:
        // The panel turns into the macro or profile list; nothing is written until a row is clicked.
        show_rows(ui.list_keys, question.rows);
        break;
    case BindingQuestion::Kind::no_profiles: {
        Action message(window, tr("No other profile"),
                       tr("Add another profile first: this action names a profile other than the shown one."), 0);
        dialogs.exec_blurred(message);
        break;
    }
    case BindingQuestion::Kind::shortcut: {
        Shortcut dialog(window, question.keys, program_folder);
        if (dialogs.exec_blurred(dialog) == 1) {
            finish(bindings.apply_shortcut(dialog.keys));
        }
        break;
    }
    case BindingQuestion::Kind::text: {
        Text dialog(window, question.current);
        if (dialogs.exec_blurred(dialog) == 1 && !dialog.text.isEmpty()) {
            finish(bindings.apply(action, dialog.text));
        }
        break;
    }
    }
}

void ButtonsPage::apply_macro(int macro_row) { finish(bindings.apply_macro(macro_row)); }
