// Slots and operations of the window whose real bodies live in the files of their own concern. Each is removed
// from here when its file defines it.
#include "app/ui/tavo.h"

void Tavo::on_button() {}
void Tavo::on_choose_profile(int) {}
void Tavo::on_choose_model(int) {}
void Tavo::on_edit_profile(int) {}
void Tavo::on_button_add_profile() {}
void Tavo::on_button_del_profile() {}
void Tavo::on_button_imp_profile() {}
void Tavo::on_button_exp_profile() {}
void Tavo::on_key_action(QListWidgetItem*) {}
void Tavo::on_select_action(int) {}
void Tavo::on_apply_action(int) {}
void Tavo::on_apply_macro(int) {}
void Tavo::on_key_info() {}
void Tavo::on_button_add_macro() {}
void Tavo::on_button_del_macro() {}
void Tavo::on_button_rec_macro() {}
void Tavo::on_button_script_macro() {}
void Tavo::on_select_macro() {}
void Tavo::on_settings() {}

void Tavo::load_models() { read_settings(); }
int Tavo::rebuild_device() { return 0; }
void Tavo::fill_profiles(int) {}
void Tavo::mark_current_profile(int) {}
void Tavo::refresh_bindings(int) {}
void Tavo::style_marker(QPushButton*, const QString&) {}
QString Tavo::action_name(int) { return {}; }
void Tavo::fill_macros(int) {}
void Tavo::add_record_event(int) {}
void Tavo::retranslate_settings_dialog() {}
void Tavo::delete_settings_dialog() {}

void QUILLET_CDECL record_callback(int32_t, intptr_t) {}
