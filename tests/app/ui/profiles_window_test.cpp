// Profiles on the main window: the selector's rows, adding, editing, deleting and choosing a profile.
#include "app/ui/profile.h"
#include "tests/app/ui/window_fixture.h"

#include "ui_profile.h"

#include <QLineEdit>

namespace {

using namespace widget_test;

const char* const kCreateProfiles =
    "CREATE TABLE profiles(id INTEGER PRIMARY KEY NOT NULL, name TEXT, exe TEXT, type INT, keymap TEXT)";

// Fills the profile dialog and presses Save, or Cancel when `name` is null; `blur` notes the window's blur meanwhile.
ModalAnswers::Step answer_profile(const char* name, const char* exe = "", qreal* blur = nullptr) {
    return on<Profile>([=](Profile& dialog) {
        if (blur != nullptr) {
            const auto* effect = qobject_cast<const QGraphicsBlurEffect*>(dialog.parentWidget()->graphicsEffect());
            *blur = effect != nullptr ? effect->blurRadius() : -1;
        }
        if (name == nullptr) {
            press(dialog.ui->button_cancel);
            return;
        }
        dialog.ui->text_profile->setText(QString::fromUtf8(name));
        dialog.ui->combo_type->setCurrentIndex(*exe != '\0' ? 1 : 0);
        dialog.ui->text_software->setText(QString::fromUtf8(exe));
        press(dialog.ui->button_add);
    });
}

class ProfilesWindow : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        write_file("models/m.um", "name=Mouse\nkeyx=10,20,519,Middle\nkeyx=60,20,513,Left\n");
    }

    // Profiles A..E by name order, ids 1..5, with the given one current.
    void five_profiles(int current_id) {
        QStringList statements{kCreateProfiles};
        const char* names[] = {"Alpha", "Bravo", "Charlie", "Delta", "Echo"};
        for (int i = 0; i < 5; ++i) {
            statements << QStringLiteral("INSERT INTO profiles VALUES(%1, '%2', '', %3, '')")
                              .arg(i + 1)
                              .arg(QLatin1String(names[i]))
                              .arg(i + 1 == current_id ? 1 : 0);
        }
        run_sql(statements);
    }

    QComboBox* profiles() const { return form.combo_profile; }
    QStringList current_in_database() const { return rows(QStringLiteral("SELECT name FROM profiles WHERE type=1")); }
};

TEST_F(ProfilesWindow, WithoutProfilesTheSelectorOnlyOffersToAdd) {
    start_on_buttons_page();
    EXPECT_EQ(profile_texts(), (QStringList{"Add profile", ""}));
    EXPECT_EQ(profiles()->currentIndex(), 0);
    EXPECT_EQ(profiles()->itemData(1, Qt::AccessibleDescriptionRole).toString(), QStringLiteral("separator"));
    EXPECT_EQ(shown_row(), -1);
    EXPECT_EQ(shown_id(), -1);
    EXPECT_EQ(profiles()->toolTip(), QString());
}

TEST_F(ProfilesWindow, FirstProfileFromRowZeroBecomesShownAndCurrent) {
    start_on_buttons_page();
    qreal blur = -1;
    {
        ModalAnswers answers({answer_profile("Game", "game.exe", &blur)});
        choose_profile_row(0);
    }
    EXPECT_EQ(blur, 5.0);
    EXPECT_EQ(blur_radius(), 0.0);
    EXPECT_EQ(profile_texts(), (QStringList{"Add profile", "", "Game"}));
    EXPECT_EQ(profiles()->currentIndex(), 2);
    EXPECT_EQ(shown_row(), 2);
    EXPECT_EQ(rows("SELECT name, exe, type, keymap FROM profiles"),
              QStringList{QStringLiteral("Game|game.exe|1|keymap_%1").arg(shown_id())});
    EXPECT_EQ(profiles()->itemData(2, ProfileKeymapRole).toString(), QStringLiteral("keymap_%1").arg(shown_id()));
    EXPECT_EQ(profiles()->itemData(2, HighlightRole).toInt(), 1);
    EXPECT_EQ(profiles()->toolTip(), QStringLiteral("Profile for application 'game.exe'"));
}

TEST_F(ProfilesWindow, StartsOnTheCurrentProfileOrTheLaterOfTwo) {
    run_sql({kCreateProfiles, "INSERT INTO profiles VALUES(1, 'zeta', '', 1, '')",
             "INSERT INTO profiles VALUES(2, 'Beta', '', 1, '')",
             "INSERT INTO profiles VALUES(3, 'alpha', '', 0, '')"});
    start_on_buttons_page();
    EXPECT_EQ(profile_texts(), (QStringList{"Add profile", "", "alpha", "Beta", "zeta"}));
    EXPECT_EQ(shown_name(), QStringLiteral("zeta"));
    EXPECT_EQ(current_in_database(), QStringList{QStringLiteral("zeta")});
    EXPECT_EQ(profiles()->toolTip(), QStringLiteral("Standard profile"));
}

TEST_F(ProfilesWindow, WithoutCurrentProfileTheFirstByNameIsShown) {
    run_sql({kCreateProfiles, "INSERT INTO profiles VALUES(1, 'b', '', 0, '')",
             "INSERT INTO profiles VALUES(2, 'a', '', 0, '')"});
    start_on_buttons_page();
    EXPECT_EQ(shown_name(), QStringLiteral("a"));
    EXPECT_EQ(current_in_database(), QStringList{QStringLiteral("a")});
}

TEST_F(ProfilesWindow, AddRefusesNamesOfExistingRowsButNotOtherCase) {
    five_profiles(3);
    start_on_buttons_page();
    struct Case {
        const char* name;
        bool refused;
    };
    const Case cases[] = {{"Add profile", true}, {"Bravo", true}, {"bravo", false}, {"Bravo ", false}};
    for (const Case& c : cases) {
        const QStringList before = profile_texts();
        std::vector<SeenMessage> seen;
        {
            std::vector<ModalAnswers::Step> steps{answer_profile(c.name)};
            if (c.refused) {
                steps.push_back(answer_action(false, &seen));
            }
            ModalAnswers answers(steps);
            choose_profile_row(0);
        }
        if (c.refused) {
            ASSERT_EQ(seen.size(), 1u) << c.name;
            EXPECT_EQ(seen[0].title, QStringLiteral("Ignore add operation"));
            EXPECT_EQ(seen[0].text, QStringLiteral("Profile name exists!"));
            EXPECT_EQ(profile_texts(), before) << c.name;
            EXPECT_EQ(shown_name(), QStringLiteral("Charlie")) << c.name;
            EXPECT_EQ(profiles()->currentIndex(), shown_row()) << c.name;
        } else {
            EXPECT_TRUE(profile_texts().contains(QString::fromUtf8(c.name))) << c.name;
            EXPECT_EQ(shown_name(), QString::fromUtf8(c.name));
            EXPECT_EQ(current_in_database(), QStringList{QString::fromUtf8(c.name)});
        }
    }
    EXPECT_EQ(rows("SELECT count(*) FROM profiles"), QStringList{"7"});
}

TEST_F(ProfilesWindow, CancellingPutsTheSelectorBack) {
    five_profiles(2);
    start_on_buttons_page();
    ASSERT_EQ(shown_name(), QStringLiteral("Bravo"));
    // The click moved the selector to row 0 (add), to row 4 (edit zone) and to row 5 (delete zone).
    {
        ModalAnswers answers({answer_profile(nullptr)});
        choose_profile_row(0);
    }
    EXPECT_EQ(profiles()->currentIndex(), 3);

    {
        ModalAnswers answers({answer_profile(nullptr)});
        choose_profile_row(4, QComboView::kEditZone);
    }
    EXPECT_EQ(profiles()->currentIndex(), 3);

    std::vector<SeenMessage> seen;
    {
        ModalAnswers answers({answer_action(false, &seen)});
        choose_profile_row(5, QComboView::kDeleteZone);
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, QStringLiteral("Confirm action!"));
    EXPECT_EQ(seen[0].text, QStringLiteral("Delete profile 'Delta' ?"));
    EXPECT_EQ(profiles()->currentIndex(), 3);
    EXPECT_EQ(rows("SELECT count(*) FROM profiles"), QStringList{"5"});
    EXPECT_EQ(shown_name(), QStringLiteral("Bravo"));
}

TEST_F(ProfilesWindow, EditKeepsOwnNameRefusesAnothersAndLeavesTheShownProfile) {
    five_profiles(2);
    start_on_buttons_page();

    // Editing the shown profile and keeping its name, with a new executable.
    {
        ModalAnswers answers({answer_profile("Bravo", "b.exe")});
        choose_profile_row(3, QComboView::kEditZone);
    }
    EXPECT_EQ(rows("SELECT name, exe FROM profiles WHERE id=2"), QStringList{"Bravo|b.exe"});
    EXPECT_EQ(shown_name(), QStringLiteral("Bravo"));
    EXPECT_EQ(profiles()->toolTip(), QStringLiteral("Profile for application 'b.exe'"));

    // Renaming another profile (not the shown one) to a free name.
    {
        ModalAnswers answers({answer_profile("Zulu")});
        choose_profile_row(6, QComboView::kEditZone);
    }
    EXPECT_EQ(rows("SELECT name FROM profiles WHERE id=5"), QStringList{"Zulu"});
    EXPECT_EQ(shown_name(), QStringLiteral("Bravo"));
    EXPECT_EQ(profiles()->currentIndex(), shown_row());
    EXPECT_EQ(profile_texts().last(), QStringLiteral("Zulu"));

    // Renaming to another profile's name, or to the add row's text, is refused.
    for (const char* taken : {"Alpha", "Add profile"}) {
        std::vector<SeenMessage> seen;
        {
            ModalAnswers answers({answer_profile(taken), answer_action(false, &seen)});
            choose_profile_row(4, QComboView::kEditZone);
        }
        ASSERT_EQ(seen.size(), 1u) << taken;
        EXPECT_EQ(seen[0].title, QStringLiteral("Ignore edit operation"));
        EXPECT_EQ(seen[0].text, QStringLiteral("Profile name exists!"));
        EXPECT_EQ(rows("SELECT name FROM profiles WHERE id=3"), QStringList{"Charlie"}) << taken;
        EXPECT_EQ(profiles()->currentIndex(), shown_row());
    }
    EXPECT_EQ(current_in_database(), QStringList{QStringLiteral("Bravo")});
}

TEST_F(ProfilesWindow, EditDialogShowsTheRowsNameAndExecutable) {
    run_sql({kCreateProfiles, "INSERT INTO profiles VALUES(1, 'Game', 'game.exe', 1, '')"});
    start_on_buttons_page();
    QString name;
    QString exe;
    int kind = -1;
    {
        ModalAnswers answers({on<Profile>([&](Profile& dialog) {
            name = dialog.ui->text_profile->text();
            exe = dialog.ui->text_software->text();
            kind = dialog.ui->combo_type->currentIndex();
            press(dialog.ui->button_cancel);
        })});
        choose_profile_row(2, QComboView::kEditZone);
    }
    EXPECT_EQ(name, QStringLiteral("Game"));
    EXPECT_EQ(exe, QStringLiteral("game.exe"));
    EXPECT_EQ(kind, 1);
}

TEST_F(ProfilesWindow, DeletingTheShownProfileShowsItsNeighbour) {
    struct Case {
        int shown_id; // shown before the delete
        int row;      // its row
        const char* next;
    };
    // Row 2 hands over to the one below it, any later row to the one above it.
    for (const Case& c : {Case{1, 2, "Bravo"}, Case{4, 5, "Charlie"}, Case{5, 6, "Delta"}}) {
        five_profiles(c.shown_id);
        start_on_buttons_page();
        ASSERT_EQ(shown_row(), c.row);
        const QString deleted = shown_name();
        std::vector<SeenMessage> seen;
        {
            ModalAnswers answers({answer_action(true, &seen)});
            choose_profile_row(c.row, QComboView::kDeleteZone);
        }
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].text, QStringLiteral("Delete profile '%1' ?").arg(deleted));
        EXPECT_FALSE(profile_texts().contains(deleted)) << c.row;
        EXPECT_EQ(shown_name(), QString::fromUtf8(c.next)) << c.row;
        EXPECT_EQ(current_in_database(), QStringList{QString::fromUtf8(c.next)}) << c.row;
        window.reset();
        QFile::remove(folder.filePath(QStringLiteral("config/db.sqlite")));
    }
}

TEST_F(ProfilesWindow, DeletingAnotherProfileKeepsTheShownOneAndDropsTheKeymap) {
    five_profiles(4);
    start_on_buttons_page();
    // Showing Bravo once gives it its keymap table.
    choose_profile_row(3);
    choose_profile_row(5);
    ASSERT_EQ(shown_name(), QStringLiteral("Delta"));
    ASSERT_EQ(rows("SELECT keymap FROM profiles WHERE id=2"), QStringList{"keymap_2"});
    {
        ModalAnswers answers({answer_action(true)});
        choose_profile_row(3, QComboView::kDeleteZone);
    }
    EXPECT_EQ(shown_name(), QStringLiteral("Delta"));
    EXPECT_EQ(shown_row(), 4);
    EXPECT_EQ(profiles()->itemData(4, HighlightRole).toInt(), 1);
    EXPECT_EQ(rows("SELECT name FROM sqlite_master WHERE name='keymap_2'"), QStringList());
    EXPECT_EQ(rows("SELECT count(*) FROM profiles"), QStringList{"4"});
}

TEST_F(ProfilesWindow, DeletingTheOnlyProfileShowsNothing) {
    run_sql({kCreateProfiles, "INSERT INTO profiles VALUES(7, 'Solo', '', 1, '')"});
    start_on_buttons_page();
    ASSERT_TRUE(marker(1)->isVisible());
    {
        ModalAnswers answers({answer_action(true)});
        choose_profile_row(2, QComboView::kDeleteZone);
    }
    EXPECT_EQ(profile_texts(), (QStringList{"Add profile", ""}));
    EXPECT_EQ(profiles()->currentIndex(), 0);
    EXPECT_EQ(shown_row(), -1);
    EXPECT_EQ(shown_id(), -1);
    EXPECT_EQ(rows("SELECT count(*) FROM profiles"), QStringList{"0"});

    // Pressing a marker now asks for a new profile instead of opening the panel.
    {
        ModalAnswers answers({answer_profile(nullptr)});
        click_marker(1);
    }
    EXPECT_FALSE(form.list_keys->isVisible());
}

TEST_F(ProfilesWindow, RebuiltSelectorWithoutTheShownRowShowsNothing) {
    run_sql({kCreateProfiles, "INSERT INTO profiles VALUES(1, 'A', '', 0, '')",
             "INSERT INTO profiles VALUES(2, 'B', '', 1, '')"});
    start_on_buttons_page();
    ASSERT_EQ(shown_row(), 3);
    // The profiles go while the window runs, as a restored backup without profiles would make them go.
    run_sql({"DELETE FROM profiles"});
    window->fill_profiles(-1);
    EXPECT_EQ(profile_texts(), (QStringList{"Add profile", ""}));
    EXPECT_EQ(profiles()->currentIndex(), 0);
    EXPECT_EQ(profiles()->toolTip(), QString());
    // No keymap table is made up for a row that is not there.
    EXPECT_EQ(rows("SELECT name FROM sqlite_master WHERE name LIKE 'keymap_%'"), (QStringList{"keymap_2"}));
}

TEST_F(ProfilesWindow, EachRowSaysItsKindAndTheMainPageWhichAppliesElsewhere) {
    run_sql({kCreateProfiles, "INSERT INTO profiles VALUES(1, 'Desktop', '', 1, '')",
             "INSERT INTO profiles VALUES(2, 'Notes', 'notepad.exe', 0, '')"});
    with_translations();
    start();
    const auto second_lines = [this] {
        QStringList lines;
        for (int row = 2; row < profiles()->count(); ++row) {
            lines << profiles()->itemData(row, SecondLineRole).toString();
        }
        return lines;
    };
    QLabel* line = child<QLabel>("label_fallback");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible()) << "on the main page";
    EXPECT_EQ(second_lines(), (QStringList{"standard, applies elsewhere", "for notepad.exe"}));
    EXPECT_EQ(line->text(),
              QStringLiteral("Where no application profile matches, the profile shown last applies: Desktop"));
    EXPECT_EQ(profiles()->itemData(3, Qt::ToolTipRole).toString(),
              QStringLiteral("Profile for application 'notepad.exe'"));

    // Showing the application profile makes it the one that applies elsewhere too, and both say so.
    choose_profile_row(3);
    EXPECT_EQ(second_lines(), (QStringList{"standard", "for notepad.exe, applies elsewhere"}));
    EXPECT_EQ(line->text(),
              QStringLiteral("Where no application profile matches, the profile shown last applies: Notes"));
    EXPECT_EQ(current_in_database(), QStringList{"Notes"}) << "the rule the marks tell is the one stored";

    window->load_translation(QStringLiteral("rus"));
    EXPECT_EQ(second_lines(), (QStringList{"стандартный", "для notepad.exe и всех прочих"}));
    EXPECT_EQ(line->text(),
              QStringLiteral("Где не подходит профиль приложения, действует показанный последним: Notes"));

    // Without profiles the line says what the buttons do.
    {
        ModalAnswers answers({answer_action(true), answer_action(true)});
        choose_profile_row(2, QComboView::kDeleteZone);
        choose_profile_row(2, QComboView::kDeleteZone);
    }
    EXPECT_EQ(line->text(), QStringLiteral("Профилей пока нет: все кнопки работают как обычно."));
}

TEST_F(ProfilesWindow, ChoosingAProfileRowShowsItAndMovesTheHighlight) {
    five_profiles(1);
    start_on_buttons_page();
    choose_profile_row(4);
    EXPECT_EQ(shown_name(), QStringLiteral("Charlie"));
    EXPECT_EQ(shown_id(), 3);
    EXPECT_EQ(profiles()->itemData(2, HighlightRole).toInt(), 0);
    EXPECT_EQ(profiles()->itemData(4, HighlightRole).toInt(), 1);
    EXPECT_EQ(current_in_database(), QStringList{QStringLiteral("Charlie")});
}

TEST_F(ProfilesWindow, PopupZonesOfARealPressReachTheRightOperation) {
    five_profiles(1);
    start_on_buttons_page();
    QComboBox* combo = profiles();
    // A press in the delete zone of row 3 (Bravo), through the popup itself.
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QRect cell = view->visualRect(combo->model()->index(3, 0));
    std::vector<SeenMessage> seen;
    {
        ModalAnswers answers({answer_action(false, &seen)});
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(view->viewport()->width() - 10, cell.center().y()));
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, QStringLiteral("Delete profile 'Bravo' ?"));
    EXPECT_EQ(shown_name(), QStringLiteral("Alpha"));
    EXPECT_EQ(combo->currentIndex(), 2);
}

TEST_F(ProfilesWindow, RefusedWritesAreReportedAndTheSelectorShowsWhatIsStored) {
    five_profiles(2);
    start_on_buttons_page();
    const QStringList before = profile_texts();
    struct Case {
        const char* trigger;
        const char* what;
        int row;  // pressed in the selector
        int zone; // of the row
    };
    const Case cases[] = {
        {"BEFORE INSERT ON profiles", "add", 0, 0},
        {"BEFORE UPDATE OF name ON profiles", "rename", 4, QComboView::kEditZone},
        {"BEFORE DELETE ON profiles", "delete another", 4, QComboView::kDeleteZone},
        {"BEFORE DELETE ON profiles", "delete the shown one", 3, QComboView::kDeleteZone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run_sql({"DROP TRIGGER IF EXISTS refuse",
                 QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                     .arg(QLatin1String(c.trigger))});
        std::vector<SeenMessage> seen;
        {
            ModalAnswers answers({c.zone == QComboView::kDeleteZone ? answer_action(true) : answer_profile("Zulu"),
                                  answer_action(true, &seen)});
            choose_profile_row(c.row, c.zone);
        }
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].title, QStringLiteral("Not saved"));
        EXPECT_EQ(profile_texts(), before);
        EXPECT_EQ(rows("SELECT name FROM profiles ORDER BY id"),
                  (QStringList{"Alpha", "Bravo", "Charlie", "Delta", "Echo"}));
        EXPECT_EQ(shown_name(), QStringLiteral("Bravo"));
        EXPECT_EQ(form.combo_profile->currentIndex(), shown_row());
    }
}

} // namespace
