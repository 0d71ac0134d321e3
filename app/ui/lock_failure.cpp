/*
 * Turns a failed lock outcome into an untranslated reason for the log and a translated sentence
 * for the user, then shows the sentence in a modal dialog. The order in tell_lock_failure matters:
 * it logs first, so the reason is recorded even if nothing can be shown, then settles the
 * language, installs the translator and only then builds the texts. Both switches treat outcomes
 * without a wording of their own as a lock that cannot be made.
 */
#include "app/ui/lock_failure.h"

#include "app/store/settings_file.h"
#include "app/translation/interface_language.h"
#include "app/ui/action.h"
#include "app/ui/tavo.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTranslator>

namespace {

// The result completes the log line after "not taken: ". With no default label, a compiler that
// checks enum switches can point out an outcome added later.
const char* log_reason(SingleInstanceGuard::Outcome outcome) {
    switch (outcome) {
    case SingleInstanceGuard::Outcome::symbolic_link:
        return "it is a symbolic link";
    case SingleInstanceGuard::Outcome::not_a_file:
        return "something other than a file is in its place";
    case SingleInstanceGuard::Outcome::no_folder:
        return "the config folder does not exist";
    case SingleInstanceGuard::Outcome::folder_refused:
        return "the config folder cannot be written";
    case SingleInstanceGuard::Outcome::taken:
    case SingleInstanceGuard::Outcome::held:
    case SingleInstanceGuard::Outcome::failed:
        break;
    }
    return "it cannot be made";
}

} // namespace

QString lock_failure_text(const SingleInstanceGuard& guard, SingleInstanceGuard::Outcome outcome) {
    const QString lock = QDir::toNativeSeparators(guard.lock_path());
    const QString folder = QDir::toNativeSeparators(guard.config_folder());
    switch (outcome) {
    case SingleInstanceGuard::Outcome::symbolic_link:
        return QCoreApplication::translate(
                   "StartupFailure",
                   "The lock file %1 is a symbolic link, which quillet does not follow. Remove it to start.")
            .arg(lock);
    case SingleInstanceGuard::Outcome::not_a_file:
        return QCoreApplication::translate("StartupFailure", "The lock file %1 is not a file. Remove it to start.")
            .arg(lock);
    case SingleInstanceGuard::Outcome::no_folder:
        return QCoreApplication::translate("StartupFailure", "The configuration folder %1 does not exist.").arg(folder);
    case SingleInstanceGuard::Outcome::folder_refused:
        return QCoreApplication::translate("StartupFailure", "The configuration folder %1 cannot be written.")
            .arg(folder);
    case SingleInstanceGuard::Outcome::taken:
    case SingleInstanceGuard::Outcome::held:
    case SingleInstanceGuard::Outcome::failed:
        break;
    }
    return QCoreApplication::translate("StartupFailure", "The lock file %1 cannot be made.").arg(lock);
}

int tell_lock_failure(const SingleInstanceGuard& guard, SingleInstanceGuard::Outcome outcome,
                      const QString& program_folder) {
    qWarning("lock %s not taken: %s", qPrintable(QDir::toNativeSeparators(guard.lock_path())), log_reason(outcome));
    // The language as any start takes it: the settings file's, else the system's first one; an empty line means
    // the default.
    quillet::store::SettingsValues settings;
    QString language = quillet::store::read_settings(quillet::store::settings_path(guard.config_folder()), settings)
                           ? settings.language
                           : quillet::translation::first_language(QLocale().uiLanguages());
    // Reached also when the settings file was read but names no language: "" becomes "rus" and the
    // system's languages are not consulted.
    if (language.isEmpty()) {
        language = QStringLiteral("rus");
    }
    // Lives until the function returns, because the application keeps only a pointer to an
    // installed translator. If no translation loads, the texts stay as written in the source.
    QTranslator translator;
    if (translator.load(quillet::translation::program_translation_name(language),
                        program_folder + QLatin1String("/lang"))) {
        QCoreApplication::installTranslator(&translator);
    }
    init_pictures();
    // Both texts are looked up here, so the translator has to be installed by now; installing it
    // later would leave them untranslated.
    Action message(nullptr, QCoreApplication::translate("Tavo", "quillet cannot start"),
                   lock_failure_text(guard, outcome), 0);
    message.exec();
    QCoreApplication::removeTranslator(&translator);
    return -1;
}
