/*
 * Draws and drives two cooperating halves of a drop-down: the closed combo box, and the popup made
 * of a list view plus a row delegate. install_combo_view ties them together and has to run for a
 * combo before its popup shows any of this. A press in the popup reaches setSelection, which packs
 * row and zone into pressedItem for the combo's owner to read. The delegate reads highlight,
 * separator mark and second line from the model's data roles, and its size hint and painting share
 * one font measurement so that the reserved height matches what is drawn.
 */
#include "app/ui/combo_widgets.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QStylePainter>

namespace {

// QComboBox::insertSeparator marks its rows with this accessible description, so separators are
// recognised without a role of their own.
bool is_separator(const QModelIndex& index) {
    return index.data(Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator");
}

// Size and measured height travel together: sizeHint reserves the height and paint_two_lines draws
// with it, so both must take it from here.
struct SecondLineFont {
    int pixels;
    int height;
};

// The second line's font: a few pixels smaller than the row's own.
SecondLineFont second_line_font(const QFont& row_font) {
    QFont font = row_font;
    // The size is fixed at 11 whatever the row's font measures; only the other attributes, such as
    // family and weight, carry over.
    const int pixels = 11;
    font.setPixelSize(pixels);
    return {pixels, QFontMetrics(font).height()};
}

// The padding here enters the base size hint that the delegate adds to, so changing it changes the
// row heights too.
const char* const kPopupStyle = "QListView::item {     color: white;     padding: 8px; \t\tbackground-color: #003040;}"
                                "QListView::item:selected {     background-color: #006070; }";

} // namespace

QComboBoxEx::~QComboBoxEx() = default;

bool QComboBoxEx::event(QEvent* e) {
    // The selectors are driven by the mouse only: a key would switch profiles without the checks of a press. Tab
    // still moves the focus on, and Esc reaches the window.
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            return QComboBox::event(e);
        }
        // Ignoring the event and returning false lets Qt offer it to the parent widget; returning
        // true, as for the other keys, would end it here.
        if (key == Qt::Key_Escape) {
            e->ignore();
            return false;
        }
        return true;
    }
    return QComboBox::event(e);
}

void QComboBoxEx::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Cleared only after initStyleOption, which fills in the current row's icon and would
    // otherwise bring it back.
    option.currentIcon = QIcon();
    option.iconSize = QSize(-1, -1);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

QComboView::~QComboView() = default;

void QComboView::paintEvent(QPaintEvent* e) { QListView::paintEvent(e); }

// Replaces the base version without calling it, so a press is recorded but the selection model is
// not changed from here. Row and zone share one int: in a view 200 wide, x = 180 on row 2 is past
// 171 and gives 0x8002, x = 150 is past 142 and gives 0x10002, x = 100 gives plain 2. kRowMask
// recovers the row, which must stay below 0x8000.
void QComboView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags) {
    const QModelIndex index = indexAt(rect.topLeft());
    // With no row under the press the value is -1, and it stays -1 when a zone bit is added
    // because all its bits are set already. Test for it before masking.
    pressedItem = index.isValid() ? index.row() : -1;
    const int x = rect.left();
    const int w = width();
    if (x > w - kDeleteZoneStart) {
        pressedItem |= kDeleteZone;
    } else if (x > w - kEditZoneStart) {
        pressedItem |= kEditZone;
    }
}

QStyleOptionViewItem QComboView::viewOptions() const {
    QStyleOptionViewItem option = QListView::viewOptions();
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.decorationAlignment = Qt::AlignRight | Qt::AlignVCenter;
    option.decorationPosition = QStyleOptionViewItem::Right;
    // The icon sits at the right end of the row, where setSelection looks for its zones; a new
    // size or side here needs new zone widths there.
    option.decorationSize = QSize(44, 22);
    return option;
}

ComboBoxDelegate::~ComboBoxDelegate() = default;

void ComboBoxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Tested before the separator mark, so a row carrying both is painted as a highlighted row
    // with text. The gradient goes down first because the text is drawn over it.
    if (index.data(HighlightRole).toInt() == 1) {
        QLinearGradient gradient(option.rect.topLeft(), option.rect.bottomRight());
        gradient.setColorAt(0, QColor(80, 80, 80, 0));
        gradient.setColorAt(0.1, QColor(80, 84, 82, 160));
        gradient.setColorAt(1, QColor(80, 80, 80, 0));
        painter->fillRect(option.rect, gradient);
        paint_two_lines(painter, option, index);
        return;
    }
    if (is_separator(index)) {
        QLinearGradient gradient(option.rect.topLeft(), option.rect.bottomRight());
        gradient.setColorAt(0, QColor(0, 48, 64, 255));
        gradient.setColorAt(0.5, QColor(0, 96, 112, 80));
        gradient.setColorAt(1, QColor(0, 48, 64, 255));
        painter->fillRect(option.rect, gradient);
        return;
    }
    paint_two_lines(painter, option, index);
}

void ComboBoxDelegate::paint_two_lines(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
    const QString second = index.data(SecondLineRole).toString();
    if (second.isEmpty()) {
        QItemDelegate::paint(painter, option, index);
        return;
    }
    const int second_height = second_line_font(option.font).height;
    // The selection covers the whole row, both lines.
    if (option.state & QStyle::State_Selected) {
        painter->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
    }
    // The base delegate gets a copy of the option whose rectangle is shortened by the second line,
    // so it centres text and icon in the upper part only.
    QStyleOptionViewItem upper = option;
    upper.rect.setBottom(option.rect.bottom() - second_height);
    QItemDelegate::paint(painter, upper, index);
    painter->save();
    QFont font = option.font;
    font.setPixelSize(second_line_font(option.font).pixels);
    painter->setFont(font);
    painter->setPen(QColor(0x9f, 0xc4, 0xc8));
    // The same margin the base delegate leaves beside its text, so both lines start at the same x;
    // 4 stands in when the option names no widget to ask.
    const int margin =
        option.widget != nullptr
            ? option.widget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1
            : 4;
    // Starts 4 pixels above the upper part's bottom edge, which draws the two lines closer
    // together and leaves that space below the second one.
    const QRect line(option.rect.left() + margin, upper.rect.bottom() - 4, option.rect.width() - 2 * margin,
                     second_height);
    painter->drawText(line, Qt::AlignLeft | Qt::AlignTop,
                      QFontMetrics(font).elidedText(second, Qt::ElideRight, line.width()));
    painter->restore();
}

QSize ComboBoxDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (is_separator(index)) {
        // Zero width keeps a separator from widening the popup.
        return {0, 3};
    }
    const QSize hint = QItemDelegate::sizeHint(option, index);
    const int second = index.data(SecondLineRole).toString().isEmpty() ? 0 : second_line_font(option.font).height;
    // A base hint 20 high becomes 30 for a one-line row, and 43 when the second line measures 13.
    return {hint.width(), hint.height() + 10 + second};
}

void install_combo_view(QComboBox* combo) {
    auto* view = new QComboView();
    view->setStyleSheet(QString::fromLatin1(kPopupStyle));
    // Owned by the view, so it goes with the combo instead of outliving everything unowned.
    view->setItemDelegate(new ComboBoxDelegate(view));
    view->setSpacing(4);
    // The combo takes ownership of the view, and through it of the delegate.
    combo->setView(view);
}
