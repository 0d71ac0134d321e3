#include "app/translation/interface_language.h"

#include <QDebug>
#include <QDir>
#include <QRegularExpression>
#include <QTranslator>

namespace quillet::translation {

namespace {

const char* const kRussian = "rus";

} // namespace

QString first_language(const QStringList& ui_languages) {
    if (ui_languages.isEmpty()) {
        return QStringLiteral("eng");
    }
    const QString primary = ui_languages.first().section(QRegularExpression(QStringLiteral("[-_.@]")), 0, 0);
    return primary.compare(QLatin1String("ru"), Qt::CaseInsensitive) == 0 ? QLatin1String(kRussian)
                                                                          : QStringLiteral("eng");
}

QString program_translation_name(const QString& language) { return QLatin1String("tavo_") + language; }

QString qt_translation_name(const QString& language) {
    return language == QLatin1String(kRussian) ? QStringLiteral("qtbase_ru") : QString();
}

bool load_qt_translation(QTranslator& translator, const QString& language, const QString& program_lang_folder,
                         const QString& qt_folder) {
    const QString name = qt_translation_name(language);
    if (name.isEmpty()) {
        return false;
    }
    for (const QString& folder : {program_lang_folder, qt_folder}) {
        if (translator.load(name, folder)) {
            return true;
        }
    }
    qWarning("Qt's own translation %s.qm is neither in %s nor in %s: file choosers and standard buttons stay in "
             "English",
             qPrintable(name), qPrintable(QDir::toNativeSeparators(program_lang_folder)),
             qPrintable(QDir::toNativeSeparators(qt_folder)));
    return false;
}

} // namespace quillet::translation
