#pragma once
// The list widget under every list of the window, drawn as a Windows list
// box is: whole rows only (the room left below the last whole row stays
// blank, as a list of integral height leaves it), a horizontal scroll bar as
// wide as the widest row, and each row's whole text as its tooltip. The
// rows are one height (uniform sizes, so that a folder of many thousand
// files lists in one go); the widest is found once per filling, from each
// character's advance, without shaping every name.
//
// Nothing here fails.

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

private:
    // Leaves below the last whole row a margin that no row reaches into.
    void KeepWholeRows();
    int bottomMargin_ = 0;
};

}  // namespace tolvaner::ui::toolkit
