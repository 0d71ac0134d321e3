// Device models on the main window: the selector's items, the remembered model, the pictures and the markers.
#include "app/device_models/model_roles.h"
#include "app/ui/profile.h"
#include "tests/app/png_header.h"
#include "tests/app/ui/window_fixture.h"

#include "ui_profile.h"

#include <QBuffer>
#include <QImage>
#include <QListWidget>
#include <QRegularExpression>

#include <sys/stat.h>

namespace {

using namespace widget_test;
using namespace quillet::models;

const QString kUnbound = QStringLiteral(
    "QPushButton {background-color: rgba(0,0,0,0);border-style: outset;border-width: 1px;border-color: white;"
    "border-radius: 5px;color: white;}QPushButton:pressed {background-color: rgb(0, 65, 68);border-style: inset;}"
    "QPushButton::menu-indicator {image: url(none.png);}");
const QString kRoundTop = QStringLiteral("QPushButton {border-top-left-radius: 15px;border-top-right-radius: 15px;"
                                         "border-bottom-left-radius: 5px;border-bottom-right-radius: 5px;}");
const QString kRoundBottom = QStringLiteral("QPushButton {border-top-left-radius: 5px;border-top-right-radius: 5px;"
                                            "border-bottom-left-radius: 15px;border-bottom-right-radius: 15px;}");
const QString kCircle = QStringLiteral("QPushButton {border-radius: 15px;}");

QByteArray keys_file(const char* name, int count) {
    QByteArray text = QByteArray("name=") + name + "\nimage=/models/p.png\nlogo=/models/l.png\n";
    for (int k = 0; k < count; ++k) {
        text += "keyx=" + QByteArray::number(10 * k) + "," + QByteArray::number(5 * k) + ",5" +
                QByteArray::number(13 + k) + ",Key " + QByteArray::number(k + 1) + "\n";
    }
    return text;
}

QByteArray small_png(const QColor& colour) {
    QImage image(240, 360, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class ModelsWindow : public WindowTest {
protected:
    QComboBox* models() const { return form.combo_model; }
    QVariant role(int item, int r) const { return models()->itemData(item, r); }

    void remember_model(const QByteArray& name) { write_file("config/tavo.ini", "eng\n" + name + "\n2\n"); }

    QString ini_line(int line) const {
        return QString::fromUtf8(read_file("config/tavo.ini")).split(QLatin1Char('\n')).value(line);
    }
};

TEST_F(ModelsWindow, SelectorListsEveryModelFileWithItsData) {
    write_file("models/b.um", "name=Second\nimage=/models/b.png\nlogo=/models/bl.png\nkeyx=1,2,513,Left\n");
    write_file("models/a.um", "\nname=Hidden\nkeyx=1,2,513,Left\n");
    write_file("models/C.um", "Name=Capital\n name=Spaced\nimage=/models/c.png\n");
    write_file("models/readme.txt", "name=Not listed\n");
    start_on_buttons_page();

    ASSERT_EQ(models()->count(), 3);
    EXPECT_EQ(models()->itemText(0), QStringLiteral("C.um"));
    EXPECT_EQ(models()->itemText(1), QStringLiteral("a.um"));
    EXPECT_EQ(models()->itemText(2), QStringLiteral("Second"));

    EXPECT_FALSE(role(0, ModelNameRole).isValid());
    EXPECT_EQ(role(0, ModelImageRole).toString(), QStringLiteral("/models/c.png"));
    EXPECT_EQ(role(0, ModelKeyCountRole).toInt(), 0);

    // An empty first line ends the file before anything is read.
    EXPECT_FALSE(role(1, ModelNameRole).isValid());
    EXPECT_EQ(role(1, ModelKeyCountRole).toInt(), 0);
    EXPECT_FALSE(role(1, ModelKeyRole).isValid());

    EXPECT_EQ(role(2, ModelNameRole).toString(), QStringLiteral("Second"));
    EXPECT_EQ(role(2, ModelImageRole).toString(), QStringLiteral("/models/b.png"));
    EXPECT_EQ(role(2, ModelLogoRole).toString(), QStringLiteral("/models/bl.png"));
    EXPECT_EQ(role(2, ModelKeyCountRole).toInt(), 1);
    EXPECT_EQ(role(2, ModelKeyRole).toString(), QStringLiteral("1,2,513,Left"));
    EXPECT_TRUE(models()->itemIcon(2).isNull());
}

TEST_F(ModelsWindow, RememberedNameSelectsTheLaterOfTwoEqualFiles) {
    write_file("models/1.um", "name=Office\n");
    write_file("models/2.um", "name=Gamer\nkeyx=1,1,513,L\n");
    write_file("models/3.um", "name=Gamer\nkeyx=1,1,513,L\nkeyx=40,1,516,R\n");
    remember_model("Gamer");
    start_on_buttons_page();
    EXPECT_EQ(models()->currentIndex(), 2);
    ASSERT_NE(marker(2), nullptr);
    EXPECT_TRUE(marker(2)->isVisible());
}

TEST_F(ModelsWindow, UnknownRememberedNameSelectsTheFirstModelAndIsKept) {
    write_file("models/1.um", "name=Office\n");
    write_file("models/2.um", "name=Gamer\n");
    remember_model("Gone");
    start_on_buttons_page();
    EXPECT_EQ(models()->currentIndex(), 0);
    EXPECT_EQ(ini_line(1), QStringLiteral("Gone"));
}

TEST_F(ModelsWindow, WheelUpMarkerSitsOnThePictureWithItsShapeAndName) {
    write_file("models/m.um", "name=Mouse\nimage=/models/m.png\nlogo=/models/l.png\nkeyx=10,20,642,Wheel up\n"
                              "keyx=50,20,658,Wheel down\nkeyx=90,20,519,Middle\nkeyx=130,20,524,Back\n");
    start_on_buttons_page();
    QPushButton* up = marker(1);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->parentWidget(), form.page_1);
    EXPECT_EQ(up->objectName(), QStringLiteral("b_set_1"));
    EXPECT_EQ(up->text(), QStringLiteral("1"));
    EXPECT_EQ(up->geometry(), QRect(280, 60, 30, 30));
    EXPECT_EQ(up->toolTip(), QStringLiteral("Wheel up"));
    EXPECT_EQ(up->property("code").toUInt(), 642u);
    EXPECT_EQ(up->property("name").toString(), QStringLiteral("Wheel up"));
    EXPECT_EQ(up->property("load").toInt(), 0);
    EXPECT_TRUE(up->isVisible());

    const QString shapes[] = {kRoundTop, kRoundBottom, QString(), kCircle};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(marker(k + 1)->styleSheet(), kUnbound + shapes[k]) << k;
    }
}

TEST_F(ModelsWindow, PicturesComeFromTheProgramFolder) {
    write_file("models/m.um", "name=Mouse\nimage=/models/missing.png\nlogo=/models/logo.png\nkeyx=1,2,513,L\n");
    write_file("models/logo.png", small_png(Qt::darkGreen));
    // A picture that does not exist only leaves the widget blank.
    start_on_buttons_page();
    EXPECT_EQ(form.image_model->styleSheet(), QString());
    EXPECT_EQ(form.image_model_home->styleSheet(), QString());
    EXPECT_EQ(form.label_model_big->styleSheet(),
              QStringLiteral(" image: url(\"") + folder.path() + QStringLiteral("/models/logo.png\"); "));
    EXPECT_TRUE(marker(1)->isVisible());
}

TEST_F(ModelsWindow, TwelveKeyLinesShowNineMarkers) {
    write_file("models/m.um", keys_file("Many", 12));
    start_on_buttons_page();
    EXPECT_EQ(role(0, ModelKeyCountRole).toInt(), 12);
    for (int k = 1; k <= 9; ++k) {
        ASSERT_NE(marker(k), nullptr);
        EXPECT_TRUE(marker(k)->isVisible()) << k;
    }
    EXPECT_EQ(marker(9)->toolTip(), QStringLiteral("Key 9"));
    EXPECT_EQ(window->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^b_set_"))).size(), 9);
}

TEST_F(ModelsWindow, ShortKeyLineGetsZerosNotThePreviousMarkersValues) {
    write_file("models/m.um", "name=Short\nkeyx=100,200,519,Middle\nkeyx=5\n");
    start_on_buttons_page();
    EXPECT_EQ(marker(2)->geometry(), QRect(275, 40, 30, 30));
    EXPECT_EQ(marker(2)->property("code").toUInt(), 0u);
    EXPECT_EQ(marker(2)->toolTip(), QString());
    EXPECT_EQ(marker(2)->styleSheet(), kUnbound + kCircle);
}

TEST_F(ModelsWindow, ChoosingAModelReusesMarkersHidesTheRestAndRemembersIt) {
    write_file("models/a.um", keys_file("Five", 5));
    write_file("models/b.um", "name=Two\nkeyx=200,300,642,Up\nkeyx=0,0,658,Down\n");
    run_sql({"CREATE TABLE profiles(id INTEGER PRIMARY KEY NOT NULL, name TEXT, exe TEXT, type INT, "
             "keymap TEXT)",
             "INSERT INTO profiles VALUES(1, 'Home', '', 1, '')"});
    start_on_buttons_page();
    QPushButton* const first = marker(1);
    QPushButton* const second = marker(2);
    click_marker(3);
    ASSERT_TRUE(form.list_keys->isVisible());

    models()->setCurrentIndex(1);
    emit models()->activated(1);

    EXPECT_EQ(marker(1), first);
    EXPECT_EQ(marker(2), second);
    EXPECT_EQ(first->geometry(), QRect(470, 340, 30, 30));
    EXPECT_EQ(first->toolTip(), QStringLiteral("Up"));
    EXPECT_EQ(first->styleSheet(), kUnbound + kRoundTop);
    EXPECT_EQ(second->property("code").toUInt(), 658u);
    EXPECT_EQ(second->objectName(), QStringLiteral("b_set_2"));
    for (int k = 3; k <= 5; ++k) {
        ASSERT_NE(marker(k), nullptr);
        EXPECT_FALSE(marker(k)->isVisible()) << k;
    }
    EXPECT_FALSE(form.list_keys->isVisible());
    EXPECT_FALSE(form.text_action->isVisible());
    // Without a settings file the first start took the (English) desktop's language.
    EXPECT_EQ(ini_line(0), QStringLiteral("eng"));
    EXPECT_EQ(ini_line(1), QStringLiteral("Two"));

    // Choosing the model again rebuilds it again; back to the first model the hidden markers return.
    models()->setCurrentIndex(0);
    emit models()->activated(0);
    EXPECT_TRUE(marker(5)->isVisible());
    EXPECT_EQ(marker(1), first);
    EXPECT_EQ(ini_line(1), QStringLiteral("Five"));
}

TEST_F(ModelsWindow, ModelWithoutNameIsRememberedByItsFileName) {
    write_file("models/a.um", "name=Named\n");
    write_file("models/z.um", "keyx=1,1,513,L\n");
    start_on_buttons_page();
    models()->setCurrentIndex(1);
    emit models()->activated(1);
    EXPECT_EQ(ini_line(1), QStringLiteral("z.um"));
}

TEST_F(ModelsWindow, NoModelFileMeansNothingToShow) {
    start_on_buttons_page(-2);
    EXPECT_EQ(models()->count(), 0);
}

TEST_F(ModelsWindow, MarkerWithoutProfileOpensTheCreateDialog) {
    write_file("models/m.um", keys_file("Mouse", 2));
    start_on_buttons_page();
    ASSERT_EQ(form.combo_profile->count(), 2);
    QString asked;
    {
        ModalAnswers answers({on<Profile>([&](Profile& dialog) {
            asked = dialog.windowTitle();
            press(dialog.ui->button_cancel);
        })});
        click_marker(1);
    }
    EXPECT_EQ(asked, QStringLiteral("Create profile"));
    EXPECT_FALSE(form.list_keys->isVisible());
}

TEST_F(ModelsWindow, ActionPanelOpensOnTheSideOfThePressedMarker) {
    // Picture x 89 puts a marker at page x 359 (left side), 90 at 360 (right side).
    write_file("models/m.um", "name=Sides\nkeyx=89,0,513,Left side\nkeyx=90,100,516,Right side\n");
    run_sql({"CREATE TABLE profiles(id INTEGER PRIMARY KEY NOT NULL, name TEXT, exe TEXT, type INT, "
             "keymap TEXT)",
             "INSERT INTO profiles VALUES(1, 'Home', '', 1, '')"});
    start_on_buttons_page();
    struct Case {
        int marker;
        QRect list;
        QRect label;
        QRect gestures; // the three gesture buttons between the name and the list
    };
    for (const Case& c : {Case{1, {25, 69, 245, 341}, {25, 10, 245, 31}, {25, 41, 245, 28}},
                          Case{2, {530, 69, 245, 341}, {530, 10, 245, 31}, {530, 41, 245, 28}}}) {
        click_marker(c.marker);
        EXPECT_TRUE(form.list_keys->isVisible()) << c.marker;
        EXPECT_TRUE(form.text_action->isVisible()) << c.marker;
        EXPECT_EQ(form.list_keys->geometry(), c.list) << c.marker;
        EXPECT_EQ(form.text_action->geometry(), c.label) << c.marker;
        const auto* click = child<QPushButton>("button_gesture_click");
        const auto* double_click = child<QPushButton>("button_gesture_double");
        ASSERT_NE(click, nullptr);
        ASSERT_NE(double_click, nullptr);
        EXPECT_TRUE(click->isVisible()) << c.marker;
        EXPECT_EQ(click->geometry().united(double_click->geometry()), c.gestures) << c.marker;
        EXPECT_EQ(form.text_action->text(), marker(c.marker)->toolTip()) << c.marker;
        EXPECT_EQ(form.list_keys->count(), 14);
    }
    EXPECT_EQ(form.text_action->text(), QStringLiteral("Right side"));
}

TEST_F(ModelsWindow, OnlyTheNineShownKeysAreKept) {
    write_file("models/m.um", keys_file("Many", 12));
    start_on_buttons_page();
    EXPECT_EQ(role(0, ModelKeyCountRole).toInt(), 12);
    EXPECT_EQ(role(0, ModelKeyRole + 8).toString(), QStringLiteral("80,40,521,Key 9"));
    EXPECT_FALSE(role(0, ModelKeyRole + 9).isValid());
    EXPECT_FALSE(role(0, ModelKeyRole + 11).isValid());
}

TEST_F(ModelsWindow, AnOversizedModelFileIsListedUnread) {
    QByteArray huge = "name=Huge\n";
    while (huge.size() < 2 * 1024 * 1024) {
        huge += "keyx=10,20,519,Middle\n";
    }
    write_file("models/huge.um", huge);
    write_file("models/small.um", keys_file("Small", 2));
    start_on_buttons_page();
    ASSERT_EQ(models()->count(), 2);
    EXPECT_EQ(models()->itemText(0), QStringLiteral("huge.um"));
    EXPECT_EQ(role(0, ModelKeyCountRole).toInt(), 0);
    EXPECT_EQ(models()->itemText(1), QStringLiteral("Small"));
}

TEST_F(ModelsWindow, APictureTooLargeToDecodeIsNotShown) {
    write_file("models/m.um", "name=Mouse\nimage=/models/huge.png\nlogo=/models/logo.png\nkeyx=1,2,513,L\n");
    write_file("models/huge.png", png_header(20000, 20000) + QByteArray(4096, '\0'));
    write_file("models/logo.png", small_png(Qt::darkGreen));
    start_on_buttons_page();
    EXPECT_FALSE(form.image_model->styleSheet().contains(QLatin1String("url(")));
    EXPECT_FALSE(form.image_model_home->styleSheet().contains(QLatin1String("url(")));
    EXPECT_TRUE(form.label_model_big->styleSheet().contains(QLatin1String("logo.png")));
}

TEST_F(ModelsWindow, APictureNamedLikeStyleSheetTextIsShownAsAPicture) {
    // Unquoted, the name would end the url() and add a red background of its own.
    const char* name = "a); background-color: red; (b.png";
    write_file(QStringLiteral("models/") + QString::fromUtf8(name), small_png(QColor(0, 200, 0)));
    write_file("models/m.um", QByteArray("name=Mouse\nimage=/models/") + name + "\nkeyx=1,2,513,L\n");
    start_on_buttons_page();
    const QImage shown = form.image_model->grab().toImage();
    const QColor middle = shown.pixelColor(shown.width() / 2, shown.height() / 2);
    EXPECT_EQ(middle, QColor(0, 200, 0)) << middle.name().toStdString();
}

TEST_F(ModelsWindow, APictureThatIsNoRegularFileIsNotOpened) {
    ASSERT_EQ(mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("models/pipe.png"))).constData(), 0600), 0);
    write_file("models/m.um", "name=Mouse\nimage=/models/pipe.png\nkeyx=1,2,513,L\n");
    start_on_buttons_page();
    EXPECT_FALSE(form.image_model->styleSheet().contains(QLatin1String("url(")));
    // Painting the page would open the pipe and wait for a writer for ever.
    form.image_model->grab();
}

} // namespace
