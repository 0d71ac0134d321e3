// The first language by the user's interface languages, and the translation files of each code.
#include "app/translation/interface_language.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

using namespace quillet::translation;

// The language part must be exactly "ru", in either case and with "-" or "_" after it. So "RU-ru"
// gives "rus", while the code "rus" itself gives "eng", which a plain prefix test would get wrong.
// Later entries do not count: "en-US" before "ru-RU" gives "eng", as does an empty list.
TEST(FirstLanguage, RussianOnlyWhenTheFirstPreferredLanguageIsRussian) {
    struct Case {
        QStringList ui_languages;
        const char* expected;
    };
    const Case cases[] = {
        {{"ru-RU"}, "rus"},
        {{"ru"}, "rus"},
        {{"ru_UA.UTF-8"}, "rus"},
        {{"RU-ru"}, "rus"},
        {{"ru-Cyrl-RU", "en-US"}, "rus"},
        {{"en-US", "ru-RU"}, "eng"},
        {{"de-DE"}, "eng"},
        {{"uk-UA"}, "eng"},
        {{"C"}, "eng"},
        {{"rus"}, "eng"},
        {{""}, "eng"},
        {{}, "eng"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(first_language(c.ui_languages), QLatin1String(c.expected)) << c.ui_languages.join(',').toStdString();
    }
}

TEST(TranslationNames, OnlyRussianNeedsQtsOwnTexts) {
    EXPECT_EQ(program_translation_name("rus"), QStringLiteral("tavo_rus"));
    EXPECT_EQ(program_translation_name("eng"), QStringLiteral("tavo_eng"));
    EXPECT_EQ(qt_translation_name("rus"), QStringLiteral("qtbase_ru"));
    // The settings file may hold another case; like the settings dialog, that is English.
    for (const char* code : {"eng", "RUS", "", "deu"}) {
        EXPECT_TRUE(qt_translation_name(code).isEmpty()) << code;
    }
}

class QtTranslation : public ::testing::Test {
protected:
    // QCoreApplication keeps references to argc and argv, so they are static and outlive this
    // function. The application is never deleted and, being static too, is made only once.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test_translation";
        static char* argv[] = {name, nullptr};
        static QCoreApplication* const app = new QCoreApplication(argc, argv);
        (void)app;
    }

    // Two folders holding a qtbase_ru.qm each, their "Cancel" telling which folder it came from.
    const QString program_copy = QStringLiteral(QUILLET_TEST_QM_DIR "/program_copy");
    const QString qt_copy = QStringLiteral(QUILLET_TEST_QM_DIR "/qt_copy");
    // Stands for a folder without a qtbase_ru.qm, to force the fallback or the failure.
    const QString nowhere = QStringLiteral(QUILLET_TEST_QM_DIR "/nowhere");
};

TEST_F(QtTranslation, TheProgramsCopyComesBeforeQtsOwnFolder) {
    QTranslator translator;
    ASSERT_TRUE(load_qt_translation(translator, "rus", program_copy, qt_copy));
    EXPECT_EQ(translator.translate("QPlatformTheme", "Cancel"), QString::fromUtf8("Отмена (program_copy)"));

    QTranslator from_qt;
    // The first folder has no file here, so the text must come from the second.
    ASSERT_TRUE(load_qt_translation(from_qt, "rus", nowhere, qt_copy));
    EXPECT_EQ(from_qt.translate("QPlatformTheme", "Cancel"), QString::fromUtf8("Отмена (qt_copy)"));
}

TEST_F(QtTranslation, EnglishLoadsNothingAndAMissingFileLoadsNothing) {
    QTranslator translator;
    EXPECT_FALSE(load_qt_translation(translator, "eng", program_copy, qt_copy));
    EXPECT_TRUE(translator.isEmpty());
    // The same translator is tried again, now for a language that does need a file: both folders
    // fail and it must still be empty.
    EXPECT_FALSE(load_qt_translation(translator, "rus", nowhere, nowhere));
    EXPECT_TRUE(translator.isEmpty());
}

} // namespace
