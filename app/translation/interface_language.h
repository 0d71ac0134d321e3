#pragma once
// The interface language: the codes the settings file keeps ("rus", "eng"), the one a first start takes, and the
// translation files a code needs, the program's own and Qt's (file choosers, standard buttons, edit menus).

#include <QString>
#include <QStringList>

class QTranslator;

namespace quillet::translation {

// The language of a start without a settings file: "rus" when the user's first preferred interface language
// (BCP 47 or POSIX names, as QLocale::uiLanguages gives them: "ru-RU", "ru_RU", "ru") is Russian, "eng" otherwise,
// an empty list included.
QString first_language(const QStringList& ui_languages);

// The program's translation for a code, without the ".qm": "tavo_rus".
QString program_translation_name(const QString& language);

// Qt's own translation for a code, without the ".qm": "qtbase_ru" for "rus"; empty for every other code, whose
// texts are Qt's built-in English ones.
QString qt_translation_name(const QString& language);

// Loads Qt's own translation for `language` into `translator`: from `program_lang_folder` (where the Windows
// program ships it) or else from `qt_folder` (Qt's own translations, where the system's package puts them). False
// when the code needs none or no file loads; a needed file that is missing is logged with both folders.
bool load_qt_translation(QTranslator& translator, const QString& language, const QString& program_lang_folder,
                         const QString& qt_folder);

} // namespace quillet::translation
