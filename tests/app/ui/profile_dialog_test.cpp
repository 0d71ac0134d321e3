#include "app/ui/profile.h"
#include "tests/app/ui/modal_answers.h"

#include "ui_profile.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace widget_test;

TEST(ProfileDialogTest, CreateFormEnablesSaveOnlyWithWhatTheKindNeeds) {
    Profile dialog(nullptr);
    dialog.show();
    Ui::ProfileDialog& ui = *dialog.ui;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Create profile"));
    EXPECT_EQ(ui.label_title->text(), QStringLiteral("Create profile"));
    EXPECT_EQ(ui.text_profile->placeholderText(), QStringLiteral("Profile name"));
    EXPECT_EQ(ui.combo_type->currentIndex(), 0);
    EXPECT_EQ(dialog.focusWidget(), ui.text_profile) << "typing names the profile at once";

    struct Step {
        const char* label;
        std::function<void()> act;
        bool save_enabled;
        bool software_shown;
    };
    const Step steps[] = {
        {"opened", [] {}, false, false},
        {"name typed", [&] { QTest::keyClicks(ui.text_profile, QStringLiteral("Work")); }, true, false},
        {"software kind", [&] { ui.combo_type->setCurrentIndex(1); }, false, true},
        {"executable typed", [&] { QTest::keyClicks(ui.text_software, QStringLiteral("game.exe")); }, true, true},
        {"name cleared", [&] { ui.text_profile->clear(); }, false, true},
        {"name again", [&] { ui.text_profile->setText(QStringLiteral("W")); }, true, true},
        {"executable cleared", [&] { ui.text_software->clear(); }, false, true},
        {"standard again", [&] { ui.combo_type->setCurrentIndex(0); }, true, false},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(ui.button_add->isEnabled(), step.save_enabled) << step.label;
        EXPECT_EQ(ui.text_software->isVisible(), step.software_shown) << step.label;
        EXPECT_EQ(ui.button_exe->isVisible(), step.software_shown) << step.label;
    }
}

TEST(ProfileDialogTest, NameTurnsWhiteWhileItHoldsText) {
    Profile dialog(nullptr);
    QLineEdit* field = dialog.ui->text_profile;
    EXPECT_EQ(field->styleSheet().trimmed(), QStringLiteral("color: gray;"));
    field->setText(QStringLiteral("a"));
    EXPECT_EQ(field->styleSheet(), QStringLiteral("color: white"));
    field->clear();
    EXPECT_EQ(field->styleSheet(), QStringLiteral("color: gray"));
}

TEST(ProfileDialogTest, SaveReturnsNameAndExecutableOfTheChosenKind) {
    struct Case {
        int kind;
        const char* expected_exe;
    };
    for (const Case& c : {Case{0, ""}, Case{1, "tool.exe"}}) {
        Profile dialog(nullptr);
        dialog.show();
        dialog.ui->text_profile->setText(QStringLiteral("It's mine"));
        dialog.ui->combo_type->setCurrentIndex(1);
        dialog.ui->text_software->setText(QStringLiteral("tool.exe"));
        dialog.ui->combo_type->setCurrentIndex(c.kind);
        press(dialog.ui->button_add);
        EXPECT_EQ(dialog.result(), 1);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.name, QStringLiteral("It's mine"));
        EXPECT_EQ(dialog.exe, QString::fromLatin1(c.expected_exe));
    }
}

TEST(ProfileDialogTest, CancelAndCloseReturnZeroAndKeepNothing) {
    for (int which = 0; which < 2; ++which) {
        Profile dialog(nullptr);
        dialog.show();
        dialog.ui->text_profile->setText(QStringLiteral("Typed"));
        press(which == 0 ? dialog.ui->button_cancel : dialog.ui->button_close);
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(dialog.name.isEmpty());
    }
}

TEST(ProfileDialogTest, EnterAcceptsExactlyWhenSaveIsEnabled) {
    struct Case {
        const char* label;
        const char* name;
        int kind;
        const char* exe;
        bool in_software_field;
        bool accepted;
    };
    const Case cases[] = {
        {"empty name", "", 0, "", false, false},
        {"standard with name", "Office", 0, "", false, true},
        {"software without executable", "Game", 1, "", false, false},
        {"software without executable, Enter in its field", "Game", 1, "", true, false},
        {"software complete, Enter in executable field", "Game", 1, "game.exe", true, true},
    };
    for (const Case& c : cases) {
        Profile dialog(nullptr);
        dialog.show();
        dialog.ui->text_profile->setText(QString::fromLatin1(c.name));
        dialog.ui->combo_type->setCurrentIndex(c.kind);
        dialog.ui->text_software->setText(QString::fromLatin1(c.exe));
        QLineEdit* field = c.in_software_field ? dialog.ui->text_software : dialog.ui->text_profile;
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(dialog.isVisible(), !c.accepted) << c.label;
        EXPECT_EQ(dialog.result(), c.accepted ? 1 : 0) << c.label;
        if (c.accepted) {
            EXPECT_EQ(dialog.name, QString::fromLatin1(c.name)) << c.label;
            EXPECT_EQ(dialog.exe, QString::fromLatin1(c.exe)) << c.label;
        }
    }
}

TEST(ProfileDialogTest, EditFormOfAnApplicationProfileOpensOnSoftware) {
    Profile dialog(QStringLiteral("Game"), QStringLiteral("game.exe"), 1, nullptr);
    dialog.show();
    Ui::ProfileDialog& ui = *dialog.ui;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit profile"));
    EXPECT_EQ(ui.label_title->text(), QStringLiteral("Edit profile"));
    EXPECT_EQ(ui.combo_type->currentIndex(), 1);
    EXPECT_EQ(dialog.focusWidget(), ui.text_profile);
    EXPECT_EQ(ui.text_profile->selectedText(), QStringLiteral("Game")) << "typing replaces the name";
    EXPECT_TRUE(ui.text_software->isVisible());
    EXPECT_TRUE(ui.button_exe->isVisible());
    EXPECT_EQ(ui.text_software->text(), QStringLiteral("game.exe"));
    EXPECT_TRUE(ui.button_add->isEnabled());
    EXPECT_EQ(ui.text_profile->styleSheet(), QStringLiteral("color: white"));

    ui.combo_type->setCurrentIndex(0);
    press(ui.button_add);
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(dialog.name, QStringLiteral("Game"));
    EXPECT_TRUE(dialog.exe.isEmpty());
}

TEST(ProfileDialogTest, EditFormOfAStandardProfileHidesTheExecutable) {
    Profile dialog(QStringLiteral("Plain"), QString(), 1, nullptr);
    dialog.show();
    EXPECT_EQ(dialog.ui->combo_type->currentIndex(), 0);
    EXPECT_FALSE(dialog.ui->text_software->isVisible());
    EXPECT_FALSE(dialog.ui->button_exe->isVisible());
    EXPECT_TRUE(dialog.ui->button_add->isEnabled());
    EXPECT_EQ(dialog.ui->text_profile->text(), QStringLiteral("Plain"));
}

TEST(ProfileDialogTest, NameFormAsksOnlyForAName) {
    Profile dialog(QStringLiteral("Create macro"), QStringLiteral("New macro"), nullptr);
    dialog.show();
    Ui::ProfileDialog& ui = *dialog.ui;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Create macro"));
    EXPECT_EQ(ui.label_title->text(), QStringLiteral("New macro"));
    EXPECT_EQ(ui.text_profile->placeholderText(), QStringLiteral("Macros name"));
    EXPECT_FALSE(ui.combo_type->isVisible());
    EXPECT_FALSE(ui.text_software->isVisible());
    EXPECT_FALSE(ui.button_exe->isVisible());
    EXPECT_TRUE(ui.button_add->isVisible());
    EXPECT_TRUE(ui.button_cancel->isVisible());
    EXPECT_EQ(dialog.focusWidget(), ui.text_profile);

    QTest::keyClicks(ui.text_profile, QStringLiteral("Copy line"));
    QTest::keyClick(ui.text_profile, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(dialog.name, QStringLiteral("Copy line"));
    EXPECT_TRUE(dialog.exe.isEmpty());
}

TEST(ProfileDialogTest, ExecutableChooserKeepsOnlyTheFileName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A backslash is an ordinary file-name character here, which lets a Windows-style path come back.
    const QStringList files = {QStringLiteral("run.exe"), QStringLiteral("C:\\Apps\\x.exe")};
    const QStringList expected = {QStringLiteral("run.exe"), QStringLiteral("x.exe")};
    for (int i = 0; i < files.size(); ++i) {
        make_file(dir.filePath(files[i]));

        Profile dialog(nullptr);
        dialog.show();
        dialog.ui->text_profile->setText(QStringLiteral("N"));
        dialog.ui->combo_type->setCurrentIndex(1);
        QString caption;
        QStringList filters;
        {
            ModalAnswers answers({choose_file(dir.path(), files[i], [&](QFileDialog& chooser) {
                caption = chooser.windowTitle();
                filters = chooser.nameFilters();
                EXPECT_EQ(chooser.fileMode(), QFileDialog::ExistingFile);
            })});
            press(dialog.ui->button_exe);
        }
        EXPECT_EQ(caption, QStringLiteral("Select software"));
#ifdef Q_OS_WIN
        EXPECT_EQ(filters, QStringList{QStringLiteral("exe (*.exe)")});
#else
        // Linux programs carry no extension.
        EXPECT_EQ(filters, QStringList{QStringLiteral("All files (*)")});
#endif
        EXPECT_EQ(dialog.ui->text_software->text(), expected[i]);
        EXPECT_TRUE(dialog.ui->button_add->isEnabled());
    }
}

#ifndef Q_OS_WIN
TEST(ProfileDialogTest, TheChooserOpensInTheFolderTheFieldNamesElseInUsrBin) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    make_file(dir.filePath(QStringLiteral("tool")));
    struct Case {
        QString field;
        QString folder;
        QString selected; // empty: nothing chosen beforehand
    };
    const Case cases[] = {
        {QString(), QStringLiteral("/usr/bin"), QString()},
        {QStringLiteral("gimp"), QStringLiteral("/usr/bin"), QString()},
        {dir.filePath(QStringLiteral("tool")), dir.path(), dir.filePath(QStringLiteral("tool"))},
        {dir.filePath(QStringLiteral("gone")), dir.path(), QString()},
        {dir.filePath(QStringLiteral("no/such/x")), QStringLiteral("/usr/bin"), QString()},
    };
    for (const Case& c : cases) {
        Profile dialog(QStringLiteral("Game"), c.field.isEmpty() ? QStringLiteral("x") : c.field, 1, nullptr);
        dialog.show();
        dialog.ui->text_software->setText(c.field);
        QString folder;
        QStringList selected;
        {
            ModalAnswers answers({on<QFileDialog>([&](QFileDialog& chooser) {
                folder = chooser.directory().absolutePath();
                selected = chooser.selectedFiles();
                chooser.reject();
            })});
            press(dialog.ui->button_exe);
        }
        EXPECT_EQ(folder, c.folder) << c.field;
        if (!c.selected.isEmpty()) {
            EXPECT_EQ(selected, QStringList{c.selected}) << c.field;
        }
        EXPECT_EQ(dialog.ui->text_software->text(), c.field);
    }
}
#endif

TEST(ProfileDialogTest, CancelledChooserChangesNothing) {
    Profile dialog(QStringLiteral("Game"), QStringLiteral("old.exe"), 1, nullptr);
    dialog.show();
    {
        ModalAnswers answers({cancel_chooser()});
        press(dialog.ui->button_exe);
    }
    EXPECT_EQ(dialog.ui->text_software->text(), QStringLiteral("old.exe"));
}

TEST(ProfileDialogTest, FileNameOfAPathDropsEveryFolder) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:/Games/Tool/run.exe", "run.exe"},
        {"C:\\Apps\\x.exe", "x.exe"},
        {"/usr/bin\\mixed/a\\b.exe", "b.exe"},
        {"plain.exe", "plain.exe"},
        {"dir/", ""},
        {"", ""},
    };
    for (const auto& [path, file] : cases) {
        EXPECT_EQ(executable_file_name(QString::fromLatin1(path)), QString::fromLatin1(file)) << path;
    }
}

} // namespace
