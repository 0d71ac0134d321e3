#pragma once
// The two selectors at the top of the main window: a combo box that ignores the keyboard and paints no icon, its
// popup list that records which zone of a row was pressed, and the delegate that paints highlight and separators.

#include <QComboBox>
#include <QItemDelegate>
#include <QListView>

constexpr int HighlightRole = Qt::UserRole + 1000;
// A second, smaller line under a row's text in the popup list (the profile selector: the profile's kind).
constexpr int SecondLineRole = Qt::UserRole + 1001;

class QComboBoxEx : public QComboBox {
public:
    using QComboBox::QComboBox;
    ~QComboBoxEx() override;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};

class QComboView : public QListView {
public:
    static constexpr int kRowMask = 0x7FFF;
    static constexpr int kDeleteZone = 0x8000;
    static constexpr int kEditZone = 0x10000;
    // Widths of the two zones at the right end of a row, matching the two halves of the row's icon.
    static constexpr int kDeleteZoneStart = 29;
    static constexpr int kEditZoneStart = 58;

    using QListView::QListView;
    ~QComboView() override;

    // The row under the last press, with kDeleteZone or kEditZone set when it hit one of the icons.
    int pressedItem = 0;

protected:
    void paintEvent(QPaintEvent* e) override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) override;
    QStyleOptionViewItem viewOptions() const override;
};

class ComboBoxDelegate : public QItemDelegate {
public:
    using QItemDelegate::QItemDelegate;
    ~ComboBoxDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The row's own text and icon in its upper part, the second line below them.
    void paint_two_lines(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
};

// Gives a selector its popup list and row painter.
void install_combo_view(QComboBox* combo);
