#include "app/ui/settings.h"

#include "ui_settings.h"
#include "widget_environment.h"

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

void press(QPushButton* button) { QTest::mousePress(button, Qt::LeftButton); }

TEST(SettingsDialogTest, ShowsTheSavedLanguageAndAutostart) {
    struct Case {
        const char* language;
        int autostart;
        int index;
        const char* text;
    };
    // Only the exact code "rus" selects Russian.
    const Case cases[] = {
        {"rus", 0, 0, "Disabled"}, {"eng", 1, 1, "Enabled"}, {"RUS", 0, 1, "Disabled"},
        {"", 1, 1, "Enabled"},     {"ru", 7, 1, "Enabled"},
    };
    for (const Case& c : cases) {
        Settings dialog(nullptr);
        dialog.init(QString::fromLatin1(c.language), c.autostart);
        EXPECT_EQ(dialog.ui->combo_language->currentIndex(), c.index) << c.language;
        EXPECT_EQ(dialog.ui->check_autostart->isChecked(), c.autostart != 0) << c.language;
        EXPECT_EQ(dialog.ui->check_autostart->text().toStdString(), c.text) << c.language;
        EXPECT_TRUE(dialog.language.isEmpty());
    }
}

TEST(SettingsDialogTest, ShowsTheBuildsVersionAndBothLanguages) {
    Settings dialog(nullptr);
    EXPECT_EQ(dialog.ui->label_val1->text(), QStringLiteral(QUILLET_VERSION));
    EXPECT_EQ(dialog.ui->combo_language->itemText(0), QString::fromUtf8("Русский"));
    EXPECT_EQ(dialog.ui->combo_language->itemText(1), QStringLiteral("English"));
}

TEST(SettingsDialogTest, SaveTakesTheChoice) {
    struct Case {
        int index;
        bool checked;
        const char* language;
        int autostart;
    };
    const Case cases[] = {{0, false, "rus", 0}, {1, true, "eng", 1}, {0, true, "rus", 1}, {1, false, "eng", 0}};
    for (const Case& c : cases) {
        Settings dialog(nullptr);
        dialog.init(QStringLiteral("rus"), 0);
        dialog.ui->combo_language->setCurrentIndex(c.index);
        dialog.ui->check_autostart->setChecked(c.checked);
        EXPECT_EQ(dialog.ui->check_autostart->text(),
                  c.checked ? QStringLiteral("Enabled") : QStringLiteral("Disabled"));
        press(dialog.ui->button_save);
        EXPECT_EQ(dialog.result(), 1);
        EXPECT_EQ(dialog.language.toStdString(), c.language);
        EXPECT_EQ(dialog.autostart, c.autostart);
    }
}

TEST(SettingsDialogTest, CancelKeepsTheLastSaveButNotTheWidgets) {
    for (const char* button : {"button_cancel", "button_close"}) {
        Settings dialog(nullptr);
        dialog.init(QStringLiteral("eng"), 1);
        press(dialog.ui->button_save);
        dialog.ui->check_autostart->setChecked(false);
        dialog.ui->combo_language->setCurrentIndex(0);
        press(dialog.findChild<QPushButton*>(QLatin1String(button)));
        EXPECT_EQ(dialog.result(), 0) << button;
        EXPECT_EQ(dialog.language, QStringLiteral("eng")) << button;
        EXPECT_EQ(dialog.autostart, 1) << button;
        // Reopening shows the widgets as the user left them.
        EXPECT_FALSE(dialog.ui->check_autostart->isChecked()) << button;
        EXPECT_EQ(dialog.ui->combo_language->currentIndex(), 0) << button;
    }
}

TEST(SettingsDialogTest, RetranslationKeepsTheChoiceAndTheSwitchText) {
    QTranslator translator;
    ASSERT_TRUE(translator.load(QStringLiteral("settings_dialog_sample"), QCoreApplication::applicationDirPath()));

    Settings dialog(nullptr);
    dialog.init(QStringLiteral("eng"), 1);
    press(dialog.ui->button_save);

    QCoreApplication::installTranslator(&translator);
    dialog.retranslate();
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Настройки"));
    EXPECT_EQ(dialog.ui->check_autostart->text(), QString::fromUtf8("Включено"));
    EXPECT_EQ(dialog.ui->combo_language->currentIndex(), 1);
    EXPECT_EQ(dialog.ui->combo_language->itemText(1), QString::fromUtf8("Английский"));
    EXPECT_EQ(dialog.ui->label_val1->text(), QStringLiteral(QUILLET_VERSION));
    dialog.ui->check_autostart->setChecked(false);
    EXPECT_EQ(dialog.ui->check_autostart->text(), QString::fromUtf8("Выключено"));

    QCoreApplication::removeTranslator(&translator);
    dialog.retranslate();
    EXPECT_EQ(dialog.ui->check_autostart->text(), QStringLiteral("Disabled"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Settings"));
}

} // namespace
