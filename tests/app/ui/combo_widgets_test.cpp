/*
 * Exercises the profile selector's widgets with simulated mouse and key events and by painting
 * into images. The popup tests build a list of five rows, press at chosen x positions and read
 * back the row and zone the view recorded. The delegate tests render single rows off screen and
 * compare whole images, so they depend on no exact colours or fonts. The remaining tests check
 * what the closed box ignores or leaves out, and what install_combo_view() sets up on a combo box.
 */
#include "app/ui/combo_widgets.h"
#include "tests/app/ui/widget_environment.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A popup list of five profile rows, 230 pixels wide like the profile selector's.
struct PopupFixture {
    // Declared before the view, so that the view is destroyed first and does not outlive the model
    // it shows.
    QStandardItemModel model;
    QComboView view;

    PopupFixture() {
        for (int row = 0; row < 5; ++row) {
            model.appendRow(new QStandardItem(QStringLiteral("profile %1").arg(row)));
        }
        view.setModel(&model);
        // Without a frame the viewport is as wide as the view, so an x given to press_row() counts
        // from the view's own left edge.
        view.setFrameShape(QFrame::NoFrame);
        view.resize(230, 300);
        view.show();
        // Pending show and layout events are handled here so that visualRect() returns settled
        // positions.
        QApplication::processEvents();
    }

    // Presses and releases at x, halfway down the row, then returns the view's record: the row
    // number combined with a zone flag.
    int press_row(int row, int x) {
        const int y = view.visualRect(model.index(row, 0)).center().y();
        QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
        return view.pressedItem;
    }
};

struct ZoneCase {
    // Horizontal position in a viewport 230 pixels wide.
    int x;
    int expected_zone;
};

TEST(ComboView, PressRecordsRowAndZone) {
    PopupFixture popup;
    ASSERT_EQ(popup.view.width(), 230);
    ASSERT_EQ(popup.view.viewport()->width(), 230);
    // The values sit on both sides of each border: 172 is plain and 173 edits, 201 still edits and
    // 202 deletes, and 0 and 229 are the outermost pixels.
    const ZoneCase cases[] = {
        {205, QComboView::kDeleteZone}, {190, QComboView::kEditZone},   {100, 0},
        {201, QComboView::kEditZone},   {202, QComboView::kDeleteZone}, {172, 0},
        {173, QComboView::kEditZone},   {229, QComboView::kDeleteZone}, {0, 0},
    };
    for (const ZoneCase& c : cases) {
        // The row and the zone share one integer, so x = 205 on row 3 gives 3 | kDeleteZone, and a
        // press on the plain part gives just 3.
        EXPECT_EQ(popup.press_row(3, c.x), 3 | c.expected_zone) << "x = " << c.x;
    }
}

TEST(ComboView, EachPressReplacesTheLastOneAndNothingIsSelected) {
    PopupFixture popup;
    EXPECT_EQ(popup.press_row(1, 205), 1 | QComboView::kDeleteZone);
    // A bare 4 shows that neither row 1 nor its delete flag was carried over from the press
    // before.
    EXPECT_EQ(popup.press_row(4, 100), 4);
    EXPECT_TRUE(popup.view.selectionModel()->selectedIndexes().isEmpty());
}

QStyleOptionViewItem row_option(int width) {
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, width, 30);
    option.font = QApplication::font();
    // Setting the font does not update the metrics, so they are built from it explicitly.
    option.fontMetrics = QFontMetrics(option.font);
    option.palette = QApplication::palette();
    option.state = QStyle::State_Enabled;
    return option;
}

TEST(ComboBoxDelegate, SeparatorRowsAreThreePixelsAndOthersTenTaller) {
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("Add profile")));
    auto* separator = new QStandardItem();
    separator->setData(QStringLiteral("separator"), Qt::AccessibleDescriptionRole);
    model.appendRow(separator);
    auto* tall = new QStandardItem(QStringLiteral("two\nlines"));
    model.appendRow(tall);

    ComboBoxDelegate delegate;
    // A stock delegate supplies the base size, so the expected height follows whatever font the
    // system uses.
    QItemDelegate plain;
    const QStyleOptionViewItem option = row_option(200);
    EXPECT_EQ(delegate.sizeHint(option, model.index(1, 0)), QSize(0, 3));
    // Row 2 has two lines of text, which shows that the ten pixels are added to the row's own
    // height and not to a fixed one.
    for (int row : {0, 2}) {
        const QSize base = plain.sizeHint(option, model.index(row, 0));
        EXPECT_EQ(delegate.sizeHint(option, model.index(row, 0)), QSize(base.width(), base.height() + 10));
    }
}

// Paints one row on its own and returns the picture, so that two calls differing in one argument
// show what that argument changes.
QImage paint_row(const QString& text, bool separator, bool highlight) {
    QStandardItemModel model;
    auto* item = new QStandardItem(text);
    if (separator) {
        item->setData(QStringLiteral("separator"), Qt::AccessibleDescriptionRole);
    }
    item->setData(highlight ? 1 : 0, HighlightRole);
    model.appendRow(item);
    QImage image(200, 30, QImage::Format_ARGB32);
    // A new QImage has undefined pixels. Filling it makes the parts the delegate leaves alone
    // equal from one picture to the next.
    image.fill(Qt::black);
    QPainter painter(&image);
    ComboBoxDelegate().paint(&painter, row_option(200), model.index(0, 0));
    return image;
}

TEST(ComboBoxDelegate, SeparatorShowsNoTextUnlessHighlighted) {
    // The text of a plain separator never reaches the picture; a highlighted one is painted as a normal row.
    EXPECT_EQ(paint_row(QStringLiteral("A"), true, false), paint_row(QStringLiteral("WWWWWW"), true, false));
    EXPECT_NE(paint_row(QStringLiteral("A"), true, true), paint_row(QStringLiteral("WWWWWW"), true, true));
    // The same text without the separator mark must look different, so a separator is not just a
    // normal row.
    EXPECT_NE(paint_row(QStringLiteral("A"), true, false), paint_row(QStringLiteral("A"), false, false));
}

TEST(ComboBoxDelegate, HighlightAddsAGradientBehindTheRow) {
    const QImage plain = paint_row(QStringLiteral("Home"), false, false);
    const QImage lit = paint_row(QStringLiteral("Home"), false, true);
    EXPECT_NE(plain, lit);
    // The gradient fades out at the far corner, so the last pixel stays as the plain row has it.
    EXPECT_EQ(plain.pixel(199, 29), lit.pixel(199, 29));
}

TEST(ComboBoxEx, KeyboardNeitherChangesTheItemNorOpensThePopup) {
    QComboBoxEx combo;
    combo.addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    install_combo_view(&combo);
    combo.show();
    combo.setFocus();
    QApplication::processEvents();
    ASSERT_EQ(combo.currentIndex(), 0);
    // In a plain QComboBox these would move the selection, jump to "two" by its first letter, or
    // open the popup with Space.
    const Qt::Key keys[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_End, Qt::Key_T, Qt::Key_Space};
    for (Qt::Key key : keys) {
        QTest::keyClick(&combo, key);
        EXPECT_EQ(combo.currentIndex(), 0) << "key " << key;
        EXPECT_FALSE(combo.view()->isVisible()) << "key " << key;
    }
    // Alt+Down is the usual shortcut for opening a combo box's list, so it is checked separately.
    QTest::keyClick(&combo, Qt::Key_Down, Qt::AltModifier);
    EXPECT_FALSE(combo.view()->isVisible());
}

TEST(ComboBoxEx, ClosedBoxPaintsNoIcon) {
    QPixmap picture(72, 36);
    // A solid red picture would stand out in the grabbed image if any of it were painted.
    picture.fill(Qt::red);
    QComboBoxEx with_icon;
    with_icon.addItem(QIcon(picture), QStringLiteral("Home"));
    QComboBoxEx without_icon;
    without_icon.addItem(QStringLiteral("Home"));
    for (QComboBox* combo : {static_cast<QComboBox*>(&with_icon), static_cast<QComboBox*>(&without_icon)}) {
        // Both boxes get the same size and text, so the icon is the one thing that could make
        // their images differ.
        combo->resize(230, 40);
    }
    EXPECT_EQ(with_icon.grab().toImage(), without_icon.grab().toImage());
}

TEST(ComboSetup, PopupGetsTheViewDelegateAndSpacing) {
    QComboBoxEx combo;
    install_combo_view(&combo);
    auto* view = dynamic_cast<QComboView*>(combo.view());
    ASSERT_NE(view, nullptr);
    EXPECT_NE(dynamic_cast<ComboBoxDelegate*>(view->itemDelegate()), nullptr);
    EXPECT_EQ(view->spacing(), 4);
    // Zero is the starting value, and it is also what a plain press on row 0 records.
    EXPECT_EQ(view->pressedItem, 0);
}

} // namespace
