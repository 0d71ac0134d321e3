// Button bindings on the main window: the action panel, each action written to the keymap table, and the markers.
#include "app/device_models/marker_style.h"
#include "app/ui/text.h"
#include "tests/app/ui/window_fixture.h"

#include "ui_text.h"

#include <QFileDialog>
#include <QListWidget>
#include <QPlainTextEdit>

namespace {

using namespace widget_test;
using namespace quillet::models;

// An entry's position is the action number in the keymap table's action column: index 6 is "Run
// application" and index 8 is "Macro". The tests index this list with stored numbers and compare
// it whole with the panel, so its order must match the panel's.
const QStringList kActionNames = {"Default behavior",    "Left button",       "Right button",
                                  "Middle button",       "Forward",           "Back",
                                  "Run application",     "Open folder",       "Macro",
                                  "Paste text",          "Keyboard shortcut", "Shift while held: profile P",
                                  "Switch to profile P", "Pause bindings"};

// Helpers shared by the tests below. A test seeds the database and starts the window through
// two_profiles(), presses a marker to open the panel, clicks a panel item, then compares the
// stored rows with what the marker shows.
class BindingsWindow : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The third number of a keyx line is the button's code, and the line's position gives the
        // marker number, so marker 1 is 519, marker 2 is 524 and marker 3 is 642. A keymap row is
        // tied to its marker by using that number as its id.
        write_file("models/m.um", "name=Mouse\nkeyx=105,60,519,Wheel button\nkeyx=9,200,524,Back side\n"
                                  "keyx=105,10,642,Wheel up\n");
    }

    // Two profiles; "Work" (id 1) is shown and owns keymap_1, "Game" (id 2) has a keymap table yet to be made.
    void two_profiles(const QStringList& bindings = {}, const QStringList& macros = {}) {
        // The tables come first so that the caller's INSERT statements, appended after them, have
        // somewhere to go. The macro at id 100 is a reserved one, which the window keeps out of
        // its macro list.
        QStringList statements{
            "CREATE TABLE profiles(id INTEGER PRIMARY KEY NOT NULL, name TEXT, exe TEXT, type INT, keymap TEXT)",
            "INSERT INTO profiles VALUES(1, 'Work', '', 1, 'keymap_1')",
            "INSERT INTO profiles VALUES(2, 'Game', 'game.exe', 0, '')",
            "CREATE TABLE keymap_1(id INTEGER PRIMARY KEY NOT NULL, code INT, action INT, macro TEXT, exe TEXT, "
            "txt TEXT)",
            "CREATE TABLE macros(id INTEGER PRIMARY KEY NOT NULL, name TEXT, data TEXT, script TEXT)",
            "INSERT INTO macros VALUES(100, 'const_macro_mlb', '', '')",
        };
        statements << bindings;
        // Ids count up from 1, well clear of the reserved macro at 100.
        int id = 1;
        for (const QString& macro : macros) {
            QString quoted = macro;
            // The name goes into the SQL text itself, so a single quote has to be doubled: Paste
            // it's becomes 'Paste it''s'.
            quoted.replace(QLatin1Char('\''), QLatin1String("''"));
            // The number is filled in before the name, so a percent sign in a macro name is not
            // taken for a placeholder.
            statements << QStringLiteral("INSERT INTO macros VALUES(%1, '%2', '', '')").arg(id++).arg(quoted);
        }
        run_sql(statements);
        // The window starts after the database is filled, so its first display already shows the
        // seeded bindings.
        start_on_buttons_page();
        // A failed ASSERT in a helper leaves the helper and not the calling test, which then runs
        // on with the failure recorded.
        ASSERT_EQ(shown_name(), QStringLiteral("Work"));
    }

    // One string per row, columns joined by "|" and nulls written as NULL: button 1 bound to a
    // program reads "1|519|6|NULL|/usr/bin/old|NULL".
    QStringList keymap() const {
        return rows(QStringLiteral("SELECT id, code, action, macro, exe, txt FROM keymap_1"));
    }

    QListWidget* panel() const { return form.list_keys; }

    QStringList panel_texts() const {
        QStringList texts;
        for (int i = 0; i < panel()->count(); ++i) {
            texts << panel()->item(i)->text();
        }
        return texts;
    }

    // Texts of the panel's items that carry the "select" mark.
    QStringList marked_items() const {
        // QIcon has no equality operator, so the mark is recognised by rendering both icons at the
        // same 22 by 22 size and comparing the images.
        const QImage select = QIcon(QStringLiteral(":bg/img/select.png")).pixmap(22, 22).toImage();
        QStringList marked;
        for (int i = 0; i < panel()->count(); ++i) {
            if (panel()->item(i)->icon().pixmap(22, 22).toImage() == select) {
                marked << panel()->item(i)->text();
            }
        }
        return marked;
    }

    // The item of that text; an action's row that names the bound target ("Macro: Copy") counts by its action.
    void click_item(const QString& text) {
        // The exact text is tried first. When it finds nothing, the colon and space in the second
        // search keep the match to a bound row of that action, as in "Macro" finding "Macro:
        // Copy".
        QList<QListWidgetItem*> found = panel()->findItems(text, Qt::MatchExactly);
        if (found.isEmpty()) {
            found = panel()->findItems(text + QStringLiteral(": "), Qt::MatchStartsWith);
        }
        // Exactly one match is required, so an ambiguous text fails here instead of clicking
        // whichever row came first.
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        const QRect cell = panel()->visualItemRect(found.first());
        // visualItemRect() gives viewport coordinates, so the click is sent to the viewport and
        // not to the list widget around it.
        QTest::mouseClick(panel()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }

    // The panel is the list together with the caption naming the button, and both have to be
    // visible to count as open.
    bool panel_open() const { return panel()->isVisible() && form.text_action->isVisible(); }

    // The marker must exist: marker() returns null for numbers past the model's buttons.
    QString sheet(int number) const { return marker(number)->styleSheet(); }
};

TEST_F(BindingsWindow, UnboundMarkerOpensThePanelWithDefaultMarked) {
    two_profiles();
    click_marker(1);
    ASSERT_TRUE(panel_open());
    EXPECT_EQ(panel_texts(), kActionNames);
    EXPECT_EQ(marked_items(), QStringList{"Default behavior"});
    EXPECT_EQ(form.text_action->text(), QStringLiteral("Wheel button"));
    // An action item carries 1000 plus its action number, so row 7, "Open folder", holds 1007.
    // Macro items use a different base, 2000.
    EXPECT_EQ(panel()->item(7)->data(Qt::UserRole).toInt(), 1007);
    EXPECT_EQ(sheet(1), selected_marker_style());
    // The expected sheet is a state style plus a suffix chosen by button code. Markers 2 and 3
    // have one, while marker 1 is compared with the bare style.
    EXPECT_EQ(sheet(2), unbound_marker_style() + marker_shape_suffix(524));
}

TEST_F(BindingsWindow, MarkersAndTheBoundRowNameWhatEachButtonDoes) {
    with_translations();
    // Actions 6 and 8 keep their targets in different columns, the program in exe and the macro's
    // name in macro, so the two rows cover both sources of the tooltip text.
    two_profiles({"INSERT INTO keymap_1 VALUES(1, 519, 6, NULL, '/usr/bin/xterm', NULL)",
                  "INSERT INTO keymap_1 VALUES(2, 524, 8, 'Copy', NULL, NULL)"},
                 {"Copy"});
    EXPECT_EQ(marker(1)->toolTip(), QStringLiteral("Wheel button\nRun application: /usr/bin/xterm"));
    EXPECT_EQ(marker(2)->toolTip(), QStringLiteral("Back side\nMacro: Copy"));
    EXPECT_EQ(marker(3)->toolTip(), QStringLiteral("Wheel up")) << "an unbound button keeps its name alone";

    click_marker(1);
    // The panel row shortens the program to its file name, while the tooltips of the row and the
    // marker give the full path.
    EXPECT_EQ(marked_items(), QStringList{"Run application: xterm"});
    EXPECT_EQ(panel()->item(6)->toolTip(), QStringLiteral("/usr/bin/xterm"));
    EXPECT_EQ(panel()->item(7)->text(), QStringLiteral("Open folder")) << "the other rows keep their own texts";

    // A binding written from the panel shows at once on its marker.
    QTemporaryDir target;
    ASSERT_TRUE(target.isValid());
    click_marker(3);
    {
        // The answers are queued before the click because the click itself opens the dialog. The
        // empty file name means that the folder itself is chosen.
        ModalAnswers answers({choose_file(target.path(), QString())});
        click_item(QStringLiteral("Open folder"));
    }
    EXPECT_EQ(marker(3)->toolTip(), QStringLiteral("Wheel up\nOpen folder: ") + target.path());

    click_marker(1);
    // The language changes while the panel is open, so both the marker's tooltip and the rows
    // already listed must be rebuilt. The action's name is translated and the path stays as it
    // was.
    window->load_translation(QStringLiteral("rus"));
    EXPECT_EQ(marker(1)->toolTip(), QStringLiteral("Wheel button\nЗапустить программу: /usr/bin/xterm"));
    EXPECT_EQ(marked_items(), QStringList{"Запустить программу: xterm"});
}

TEST_F(BindingsWindow, ButtonActionsWriteKeyCodeAndActionOnly) {
    // The row starts as a "Paste text" binding so that the first round also proves that the old
    // text is cleared when a plain button action replaces it.
    two_profiles({"INSERT INTO keymap_1 VALUES(1, 519, 9, NULL, NULL, 'old text')"});
    for (int action = 1; action <= 5; ++action) {
        click_marker(1);
        ASSERT_TRUE(panel_open()) << action;
        // Each round finds what the one before it stored. Round 1 sees the seeded text binding,
        // and round 3 sees action 2, "Right button", marked.
        EXPECT_EQ(marked_items(),
                  QStringList{action == 1 ? QStringLiteral("Paste text: old text") : kActionNames[action - 1]})
            << action;
        click_item(kActionNames[action]);
        // The row keeps id 1 and code 519 and is replaced, not added to, so the table still has a
        // single row whose three target columns are null.
        EXPECT_EQ(keymap(), QStringList{QStringLiteral("1|519|%1|NULL|NULL|NULL").arg(action)});
        EXPECT_FALSE(panel_open()) << action;
        // The marker's "load" property holds the bound action's number, with 0 for an unbound
        // button.
        EXPECT_EQ(marker(1)->property("load").toInt(), action);
        EXPECT_EQ(sheet(1), bound_marker_style());
    }
}

TEST_F(BindingsWindow, DefaultBehaviorDeletesTheRow) {
    // Two rows are seeded so that the test can tell deleting one button's row from emptying the
    // table.
    two_profiles({"INSERT INTO keymap_1 VALUES(2, 524, 1, NULL, NULL, NULL)",
                  "INSERT INTO keymap_1 VALUES(3, 642, 4, NULL, NULL, NULL)"});
    ASSERT_EQ(sheet(2), bound_marker_style() + marker_shape_suffix(524));
    click_marker(2);
    EXPECT_EQ(marked_items(), QStringList{"Left button"});
    click_item(QStringLiteral("Default behavior"));
    // "Default behavior" is stored as the absence of a row, not as a row with action 0.
    EXPECT_EQ(keymap(), QStringList{"3|642|4|NULL|NULL|NULL"});
    EXPECT_EQ(sheet(2), unbound_marker_style() + marker_shape_suffix(524));
    EXPECT_EQ(marker(2)->property("load").toInt(), 0);
    EXPECT_EQ(sheet(3), bound_marker_style() + marker_shape_suffix(642));
}

TEST_F(BindingsWindow, SecondPressOnTheSameMarkerClosesThePanel) {
    two_profiles();
    click_marker(3);
    ASSERT_TRUE(panel_open());
    // Pressing a marker toggles the panel, which is why tests that loop check panel_open() before
    // pressing the same marker again.
    click_marker(3);
    EXPECT_FALSE(panel_open());
    EXPECT_EQ(sheet(3), unbound_marker_style() + marker_shape_suffix(642));
    EXPECT_EQ(keymap(), QStringList());

    // Another marker moves the open panel to it.
    click_marker(1);
    click_marker(2);
    EXPECT_TRUE(panel_open());
    EXPECT_EQ(form.text_action->text(), QStringLiteral("Back side"));
    // Moving the panel must also give marker 1 its resting style back, or two markers would look
    // selected at once.
    EXPECT_EQ(sheet(1), unbound_marker_style());
    EXPECT_EQ(sheet(2), selected_marker_style() + marker_shape_suffix(524));
}

TEST_F(BindingsWindow, RunApplicationStoresTheFullChosenPath) {
    two_profiles();
    QTemporaryDir programs;
    ASSERT_TRUE(programs.isValid());
    // The quote and the space in the file name check that the path reaches the table whole,
    // without breaking the SQL that writes it.
    const QString program = programs.filePath(QStringLiteral("It's tool.exe"));
    make_file(program);

    click_marker(2);
    QString caption;
    QStringList filters;
    qreal blur = 0;
    {
        // The chosen program's argument line comes next; none is typed.
        ModalAnswers answers({choose_file(programs.path(), QStringLiteral("It's tool.exe"),
                                          [&](QFileDialog& chooser) {
                                              caption = chooser.windowTitle();
                                              filters = chooser.nameFilters();
                                              // The blur is read while the chooser is open, since
                                              // it is back to 0 once the dialogs have closed.
                                              blur = blur_radius();
                                          }),
                              press_button("button_ok")});
        click_item(QStringLiteral("Run application"));
    }
    EXPECT_EQ(caption, QStringLiteral("Select software"));
#ifdef Q_OS_WIN
    EXPECT_EQ(filters, QStringList{"exe (*.exe)"});
#else
    EXPECT_EQ(filters, QStringList{"All files (*)"});
#endif
    EXPECT_EQ(blur, 5.0);
    EXPECT_EQ(blur_radius(), 0.0);
    // With no arguments typed, the exe column holds just the path, with nothing added after it.
    EXPECT_EQ(keymap(), QStringList{QStringLiteral("2|524|6|NULL|%1|NULL").arg(program)});
    EXPECT_FALSE(panel_open());
    EXPECT_EQ(sheet(2), bound_marker_style() + marker_shape_suffix(524));
}

#ifndef Q_OS_WIN
TEST_F(BindingsWindow, TheProgramChooserOpensInTheBoundProgramsFolderElseInUsrBin) {
    QTemporaryDir programs;
    ASSERT_TRUE(programs.isValid());
    const QString bound = programs.filePath(QStringLiteral("tool"));
    make_file(bound);
    // Both rows fill the exe column, but the second has action 7. Its path must not steer the
    // program chooser, so marker 2 expects /usr/bin although a folder is stored for it.
    two_profiles({QStringLiteral("INSERT INTO keymap_1 VALUES(1, 519, 6, NULL, '%1', NULL)").arg(bound),
                  QStringLiteral("INSERT INTO keymap_1 VALUES(2, 524, 7, NULL, '%1', NULL)").arg(programs.path())});
    struct Case {
        int marker;
        QString folder;
        bool runs_a_program; // its binding's program dialog opens first, and changing the program opens the chooser
    };
    // A bound program's folder; a folder bound to "Open folder" is no program; an unbound button has none.
    for (const Case& c : {Case{1, programs.path(), true}, Case{2, QStringLiteral("/usr/bin"), false},
                          Case{3, QStringLiteral("/usr/bin"), false}}) {
        // A cancelled chooser leaves the panel open; the next marker moves it.
        click_marker(c.marker);
        QString folder;
        {
            // The steps follow the order in which dialogs appear. Marker 1 needs three: open the
            // chooser from the program dialog, reject it, then cancel the program dialog, which is
            // still open beneath. The others need just the rejection.
            std::vector<ModalAnswers::Step> steps;
            if (c.runs_a_program) {
                steps.push_back(press_button_opening("button_change"));
            }
            steps.push_back(on<QFileDialog>([&](QFileDialog& chooser) {
                // The folder is read before reject() closes the chooser.
                folder = chooser.directory().absolutePath();
                chooser.reject();
            }));
            if (c.runs_a_program) {
                steps.push_back(press_button("button_cancel"));
            }
            ModalAnswers answers(steps);
            click_item(QStringLiteral("Run application"));
        }
        EXPECT_EQ(folder, c.folder) << c.marker;
    }
}
#endif

TEST_F(BindingsWindow, OpenFolderStoresTheChosenDirectory) {
    two_profiles();
    QTemporaryDir target;
    ASSERT_TRUE(target.isValid());
    click_marker(1);
    QString caption;
    bool directories_only = false;
    {
        ModalAnswers answers({choose_file(target.path(), QString(), [&](QFileDialog& chooser) {
            caption = chooser.windowTitle();
            const QFileDialog::FileMode mode = chooser.fileMode();
            // The file modes are ruled out one by one instead of naming a directory mode. The
            // options must also hide files and keep symbolic links unresolved, so that the stored
            // path is the one the user picked.
            directories_only = mode != QFileDialog::AnyFile && mode != QFileDialog::ExistingFile &&
                               mode != QFileDialog::ExistingFiles && chooser.testOption(QFileDialog::ShowDirsOnly) &&
                               chooser.testOption(QFileDialog::DontResolveSymlinks);
        })});
        click_item(QStringLiteral("Open folder"));
    }
    EXPECT_EQ(caption, QStringLiteral("Open Directory"));
    EXPECT_TRUE(directories_only);
    // A folder goes into the same exe column as a program, and action 7 is what tells them apart.
    EXPECT_EQ(keymap(), QStringList{QStringLiteral("1|519|7|NULL|%1|NULL").arg(target.path())});
}

TEST_F(BindingsWindow, CancelledChooserChangesNothingAndKeepsThePanel) {
    two_profiles({"INSERT INTO keymap_1 VALUES(1, 519, 6, NULL, '/usr/bin/old', NULL)"});
    for (const char* action : {"Run application", "Open folder"}) {
        // The first round's cancel leaves the panel open, and another press on marker 1 would
        // close it, so the marker is pressed just when needed.
        if (!panel_open()) {
            click_marker(1);
        }
        {
            // The button runs a program: its dialog opens first, and the chooser from its "Change program".
            std::vector<ModalAnswers::Step> steps;
            const bool program = QLatin1String(action) == QLatin1String("Run application");
            if (program) {
                steps.push_back(press_button_opening("button_change"));
            }
            steps.push_back(cancel_chooser());
            if (program) {
                steps.push_back(press_button("button_cancel"));
            }
            ModalAnswers answers(steps);
            click_item(QString::fromLatin1(action));
        }
        EXPECT_TRUE(panel_open()) << action;
        EXPECT_EQ(sheet(1), selected_marker_style()) << action;
        // The second round cancels a different action, yet the stored program must survive that as
        // well.
        EXPECT_EQ(keymap(), QStringList{"1|519|6|NULL|/usr/bin/old|NULL"}) << action;
        EXPECT_EQ(blur_radius(), 0.0);
    }
}

TEST_F(BindingsWindow, MacroWithoutMacrosSaysToAddOneFirst) {
    two_profiles();
    click_marker(1);
    std::vector<SeenMessage> seen;
    {
        // The message is recorded in seen and then answered, so its wording can be checked after
        // the click returns.
        ModalAnswers answers({answer_action(true, &seen)});
        click_item(QStringLiteral("Macro"));
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, QStringLiteral("Macros list empty"));
    EXPECT_EQ(seen[0].text, QStringLiteral("Add macro first!"));
    EXPECT_EQ(keymap(), QStringList());
    EXPECT_TRUE(panel_open());
    // The panel must still list the actions and not have switched to an empty macro list. The
    // reserved macro in the table does not count as one the user could pick.
    EXPECT_EQ(panel_texts(), kActionNames);
}

TEST_F(BindingsWindow, MacroListMarksTheBoundMacroAndStoresTheClickedOne) {
    // Two names differ in case alone, so a lookup that ignored case would mark "copy" as well as
    // "Copy".
    two_profiles({"INSERT INTO keymap_1 VALUES(1, 519, 8, 'Copy', NULL, NULL)"}, {"copy", "Copy", "Paste it's"});
    // The table has four rows, but the reserved macro is left out of the list.
    ASSERT_EQ(form.list_macros->count(), 3);
    click_marker(1);
    EXPECT_EQ(marked_items(), QStringList{"Macro: Copy"});
    click_item(QStringLiteral("Macro"));
    // Nothing is written yet: the panel now lists the macros (the reserved ones are not among them).
    EXPECT_TRUE(panel_open());
    EXPECT_EQ(form.text_action->text(), QStringLiteral("Wheel button"));
    QStringList names;
    for (int r = 0; r < form.list_macros->count(); ++r) {
        names << form.list_macros->item(r)->text();
    }
    // The panel's order is taken from the window's own macro list, so this check does not fix a
    // sort order itself.
    EXPECT_EQ(panel_texts(), names);
    EXPECT_EQ(marked_items(), QStringList{"Copy"});
    // A macro item carries 2000 plus its row, so row 2 holds 2002. The separate base keeps it
    // distinct from an action item such as 1007.
    EXPECT_EQ(panel()->item(2)->data(Qt::UserRole).toInt(), 2002);
    EXPECT_EQ(keymap(), QStringList{"1|519|8|Copy|NULL|NULL"});

    click_item(QStringLiteral("Paste it's"));
    EXPECT_EQ(keymap(), QStringList{"1|519|8|Paste it's|NULL|NULL"});
    EXPECT_FALSE(panel_open());
    EXPECT_EQ(marker(1)->property("load").toInt(), 8);

    // A pressed marker while the macro list is open closes the panel without writing.
    click_marker(2);
    click_item(QStringLiteral("Macro"));
    // Button 2 has no binding, so no macro is marked.
    EXPECT_EQ(marked_items(), QStringList());
    click_marker(2);
    EXPECT_FALSE(panel_open());
    EXPECT_EQ(keymap(), QStringList{"1|519|8|Paste it's|NULL|NULL"});
}

TEST_F(BindingsWindow, PasteTextOpensTheTextDialogWithTheCurrentText) {
    // SQL reads the doubled quote as one, and the line break is a real one inside the literal, so
    // the stored text is It's, a new line, then old.
    two_profiles({"INSERT INTO keymap_1 VALUES(3, 642, 9, NULL, NULL, 'It''s\nold')"});
    struct Case {
        const char* typed; // null: cancel
        const char* stored;
        bool panel_stays;
    };
    // The cases run in order on the same row. Cancel and an empty text accepted with OK both leave
    // the stored text and the open panel alone, so the third case still starts from the seeded
    // text.
    const Case cases[] = {
        {nullptr, "It's\nold", true},
        {"", "It's\nold", true},
        {"new 'quoted' text", "new 'quoted' text", false},
    };
    for (const Case& c : cases) {
        if (!panel_open()) {
            click_marker(3);
        }
        // The text is read afresh in each round, so the dialog is compared with what is stored at
        // that moment.
        const QString before = rows(QStringLiteral("SELECT txt FROM keymap_1 WHERE id=3")).value(0);
        QString shown;
        qreal blur = 0;
        {
            ModalAnswers answers({on<Text>([&](Text& dialog) {
                shown = dialog.ui->text_copy->toPlainText();
                blur = blur_radius();
                if (c.typed == nullptr) {
                    press(dialog.ui->button_cancel);
                    // The lambda stops here so that a cancelled dialog is not also filled in and
                    // accepted.
                    return;
                }
                dialog.ui->text_copy->setPlainText(QString::fromUtf8(c.typed));
                press(dialog.ui->button_ok);
            })});
            click_item(QStringLiteral("Paste text"));
        }
        EXPECT_EQ(shown, before);
        EXPECT_EQ(blur, 5.0);
        EXPECT_EQ(blur_radius(), 0.0);
        EXPECT_EQ(rows("SELECT action, txt FROM keymap_1 WHERE id=3"),
                  QStringList{QStringLiteral("9|") + QString::fromUtf8(c.stored)});
        EXPECT_EQ(panel_open(), c.panel_stays);
    }
}

TEST_F(BindingsWindow, RowsBeyondTheModelsMarkersStayButAreNotShown) {
    // Ids 7 and 0 belong to no marker of this three-button model. Such rows may be left from
    // another model, so they have to outlive a change to button 2.
    two_profiles({"INSERT INTO keymap_1 VALUES(2, 524, 3, NULL, NULL, NULL)",
                  "INSERT INTO keymap_1 VALUES(7, 525, 1, NULL, NULL, NULL)",
                  "INSERT INTO keymap_1 VALUES(0, 513, 1, NULL, NULL, NULL)"});
    EXPECT_EQ(marker(2)->property("load").toInt(), 3);
    EXPECT_EQ(marker(1)->property("load").toInt(), 0);
    EXPECT_EQ(marker(3)->property("load").toInt(), 0);
    for (int k = 4; k <= 9; ++k) {
        EXPECT_EQ(marker(k), nullptr);
    }
    click_marker(2);
    click_item(QStringLiteral("Forward"));
    // Button 2 goes from 3 to 4, "Forward", while rows 0 and 7 keep action 1. Sorting by id keeps
    // the comparison independent of insertion order.
    EXPECT_EQ(rows("SELECT id, action FROM keymap_1 ORDER BY id"), (QStringList{"0|1", "2|4", "7|1"}));
}

TEST_F(BindingsWindow, EachProfileShowsItsOwnBindingsAndSwitchingClosesThePanel) {
    two_profiles({"INSERT INTO keymap_1 VALUES(1, 519, 2, NULL, NULL, NULL)"});
    // Rows: 2 Game, 3 Work.
    click_marker(2);
    ASSERT_TRUE(panel_open());
    choose_profile_row(2);
    EXPECT_FALSE(panel_open());
    EXPECT_EQ(shown_id(), 2);
    EXPECT_EQ(marker(1)->property("load").toInt(), 0);
    // "Game" was seeded with an empty keymap name. Showing it makes the table and stores its name,
    // built from the profile's id.
    EXPECT_EQ(rows("SELECT keymap FROM profiles WHERE id=2"), QStringList{"keymap_2"});

    click_marker(2);
    click_item(QStringLiteral("Back"));
    EXPECT_EQ(rows("SELECT id, code, action FROM keymap_2"), QStringList{"2|524|5"});
    // The write went to the shown profile's table and left that of "Work" untouched.
    EXPECT_EQ(keymap(), QStringList{"1|519|2|NULL|NULL|NULL"});

    choose_profile_row(3);
    EXPECT_EQ(marker(1)->property("load").toInt(), 2);
    EXPECT_EQ(marker(2)->property("load").toInt(), 0);
    // Showing another profile does not move the type 1 mark, which stays with "Work".
    EXPECT_EQ(rows("SELECT name FROM profiles WHERE type=1"), QStringList{"Work"});
}

TEST_F(BindingsWindow, MissingKeymapTableIsMadeAgainUnderItsOwnName) {
    run_sql({"CREATE TABLE profiles(id INTEGER PRIMARY KEY NOT NULL, name TEXT, exe TEXT, type INT, "
             "keymap TEXT)",
             "INSERT INTO profiles VALUES(4, 'Lost', '', 1, 'keymap_9')"});
    start_on_buttons_page();
    // The new table is named after the profile's id, 4, and the stale name keymap_9 is replaced in
    // the profile's row.
    EXPECT_EQ(rows("SELECT keymap FROM profiles WHERE id=4"), QStringList{"keymap_4"});
    click_marker(1);
    click_item(QStringLiteral("Right button"));
    EXPECT_EQ(rows("SELECT id, code, action FROM keymap_4"), QStringList{"1|519|2"});
}

TEST_F(BindingsWindow, AWriteTheDatabaseRefusesIsReportedAndTheMarkersShowWhatIsStored) {
    const QString bound = QStringLiteral("1|519|2|NULL|NULL|NULL");
    struct Case {
        const char* refused; // the statement kind the keymap table refuses
        const char* action;
        QStringList stored; // before and after
    };
    const Case cases[] = {
        {"INSERT", "Left button", {}},
        {"INSERT", "Paste text", {}},
        {"DELETE", "Default behavior", {bound}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // The window goes before its database file is removed, so that the file is not pulled from
        // under a running window. Each case then starts with fresh tables and no trigger.
        window.reset();
        QFile::remove(database_file());
        two_profiles(c.stored.isEmpty() ? QStringList()
                                        : QStringList{"INSERT INTO keymap_1 VALUES(1, 519, 2, NULL, NULL, NULL)"});
        // The trigger is added after the seeding, which would otherwise be refused too.
        // RAISE(ABORT) makes the statement fail and undoes its changes, so the table stays as it
        // was.
        run_sql({QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON keymap_1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                     .arg(QLatin1String(c.refused))});
        click_marker(1);
        std::vector<SeenMessage> seen;
        {
            std::vector<ModalAnswers::Step> steps;
            if (QLatin1String(c.action) == QLatin1String("Paste text")) {
                steps.push_back(on<Text>([](Text& dialog) {
                    dialog.ui->text_copy->setPlainText(QStringLiteral("lost"));
                    press(dialog.ui->button_ok);
                }));
            }
            // The failure message comes after the text dialog where there is one, so its answer is
            // queued last.
            steps.push_back(answer_action(true, &seen));
            ModalAnswers answers(steps);
            click_item(QLatin1String(c.action));
        }
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].title, QStringLiteral("Not saved"));
        EXPECT_EQ(seen[0].text, QStringLiteral("The change could not be written to the database."));
        EXPECT_EQ(keymap(), c.stored);
        // Unlike a cancelled dialog, a refused write closes the panel, and the marker falls back
        // to the stored state: 0 without a row, 2 for the seeded "Right button".
        EXPECT_FALSE(panel_open());
        EXPECT_EQ(marker(1)->property("load").toInt(), c.stored.isEmpty() ? 0 : 2);
        EXPECT_EQ(sheet(1), c.stored.isEmpty() ? unbound_marker_style() : bound_marker_style());
    }
}

} // namespace
