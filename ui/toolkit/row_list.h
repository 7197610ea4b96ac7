#pragma once
// The list widget under every list of the window, drawn as a Windows list
// box is: whole rows only (the room left below the last whole row stays
// blank, as a list of integral height leaves it), a horizontal scroll bar as
// wide as the widest row, and each row's whole text as its tooltip. The
// rows are one height (uniform sizes, so that a folder of many thousand
// files lists in one go); the widest is found once per filling, from each
// character's advance, without shaping every name. A list made for exactly
// its rows (the pattern list: two rows in 28 px) keeps them whole and
// without scroll bars in a style whose frame or rows are thicker: its frame
// is then one pixel, as a Windows list box's border, and its rows as high as
// the room allows while their text fits.
//
// Nothing here fails.

#include <QHash>
#include <QListWidget>
#include <QString>
#include <functional>

namespace tolvaner::ui::toolkit {

class RowList : public QListWidget {
public:
    explicit RowList(QWidget* parent);

    // Measures the rows again after they were filled or changed: the first
    // row carries the size every row takes, the widest row's width.
    void FitWidestRow();

    // The tooltip of a row: its text unless given otherwise.
    std::function<QString(int row)> toolTipOf;

protected:
    void updateGeometries() override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The rows' height, and the list's frame: where the style's frame would
    // leave too little room for every row, a frame of one pixel, and rows
    // lower than the style's when that is what they lack and their text
    // still fits; the style's frame and rows otherwise.
    int FittedRowHeight();
    int naturalRowHeight_ = 0;
    // Lowered rows are drawn by a delegate of their own, which centres the
    // text's ink in them; the view's own delegate is kept to go back to.
    QAbstractItemDelegate* plainDelegate_ = nullptr;
    QAbstractItemDelegate* inkCentred_ = nullptr;
    // Leaves below the last whole row a margin that no row reaches into.
    void KeepWholeRows();
    int bottomMargin_ = 0;
    // In the list's font: each character's advance, and the whole width of
    // the texts the last filling measured. A change of font forgets both.
    QHash<char16_t, int> advances_;
    QHash<QString, int> measuredWidths_;
};

}  // namespace tolvaner::ui::toolkit
