// The settings dialog as the main window runs it: language and autostart are applied once the user saves.
#include "app/ui/settings.h"
#include "app/ui/tavo.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// What the "quillet" command on the PATH leads to, empty without one. Windows starts its Run entries by path.
QString quillet_command_target() {
#ifdef Q_OS_WIN
    return QString();
#else
    const QString found = QStandardPaths::findExecutable(QStringLiteral("quillet"));
    return found.isEmpty() ? QString() : QFileInfo(found).canonicalFilePath();
#endif
}

} // namespace

void Tavo::create_settings_dialog() {
    settings_dialog = new Settings(this);
    settings_dialog->init(language, engine.autostart_exists() ? 1 : 0);
}

void Tavo::retranslate_settings_dialog() { settings_dialog->retranslate(); }

void Tavo::delete_settings_dialog() {
    delete settings_dialog;
    settings_dialog = nullptr;
}

void Tavo::on_settings() {
    if (settings_dialog == nullptr) {
        return;
    }
    const QString command = autostart_command(QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath(),
                                              quillet_command_target());
    if (exec_blurred(*settings_dialog) != 1) {
        return;
    }
    language = settings_dialog->language;
    write_settings();
    // A null command removes the entry.
    const QByteArray utf8 = command.toUtf8();
    engine.set_autostart(settings_dialog->autostart == 1 ? utf8.constData() : nullptr);
    load_translation(language);
}
