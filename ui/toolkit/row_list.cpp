#include "ui/toolkit/row_list.h"

#include <QFontMetrics>
#include <QHash>
#include <QHelpEvent>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QToolTip>
#include <algorithm>
#include <utility>
#include <vector>

namespace tolvaner::ui::toolkit {

RowList::RowList(QWidget* parent) : QListWidget(parent) {
    setUniformItemSizes(true);
    setTextElideMode(Qt::ElideNone);
    // The blank below the last whole row is the list's own: white, as the rows.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

namespace {

// The rows whose text may be the widest, cheaply: a text's width estimated
// as the sum of its characters' advances (each character measured once), so
// that a folder of many thousand names is not shaped name by name. Kerning
// and shaping move the real width a little, so every row within a few
// characters of the widest estimate is measured whole; of a list of equal
// names, a bounded number.
std::vector<int> WidestCandidates(const QListWidget& list, const QFontMetrics& metrics) {
    QHash<char16_t, int> advances;
    std::vector<std::pair<int, int>> estimates;  // (estimate, row)
    estimates.reserve(static_cast<std::size_t>(list.count()));
    int widest = 0;
    for (int row = 0; row < list.count(); ++row) {
        const QString text = list.item(row)->text();
        int width = 0;
        for (const QChar c : text) {
            auto found = advances.constFind(c.unicode());
            if (found == advances.cend()) {
                // A half of a surrogate pair has no advance of its own: the
                // widest full-width advance stands for it.
                const int advance = c.isSurrogate() ? metrics.horizontalAdvance(QChar(0x3000))
                                                    : metrics.horizontalAdvance(c);
                found = advances.insert(c.unicode(), advance);
            }
            width += *found;
        }
        estimates.emplace_back(width, row);
        widest = std::max(widest, width);
    }
    constexpr std::size_t kMostMeasured = 64;
    const int slack = 3 * metrics.averageCharWidth();
    std::vector<int> rows;
    for (const auto& [estimate, row] : estimates) {
        if (estimate + slack >= widest) rows.push_back(row);
        if (rows.size() == kMostMeasured) break;
    }
    return rows;
}

}  // namespace

void RowList::FitWidestRow() {
    if (count() == 0) return;
    item(0)->setData(Qt::SizeHintRole, QVariant());
    const QFontMetrics metrics(font());
    int widestRow = 0;
    int widestText = -1;
    for (const int row : WidestCandidates(*this, metrics)) {
        const int width = metrics.horizontalAdvance(item(row)->text());
        if (width > widestText) {
            widestText = width;
            widestRow = row;
        }
    }
    // That row measured whole by the delegate (icon, indent and margins).
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QAbstractItemDelegate* delegate = itemDelegate();
    const int height = delegate->sizeHint(option, model()->index(0, 0)).height();
    int width = 0;
    // The delegate of the folder list indents rows by their level: the widest
    // text need not make the widest row there, so the deepest rows count too.
    for (int row : {widestRow, count() - 1}) {
        width = std::max(width, delegate->sizeHint(option, model()->index(row, 0)).width());
    }
    width = std::max(width, widestText + metrics.averageCharWidth());
    item(0)->setSizeHint(QSize(width, height));
    KeepWholeRows();  // the first rows of a list that was empty
}

void RowList::updateGeometries() {
    QListWidget::updateGeometries();
    KeepWholeRows();
}

void RowList::KeepWholeRows() {
    const int row = count() > 0 ? sizeHintForRow(0) : 0;
    // The room the rows have: the viewport with the margin given back.
    const int room = viewport()->height() + bottomMargin_;
    const int margin = row > 0 && room > row ? room % row : 0;
    if (margin == bottomMargin_) return;
    bottomMargin_ = margin;
    setViewportMargins(0, 0, 0, margin);
}

bool RowList::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        if (!index.isValid()) {
            QToolTip::hideText();
            return true;
        }
        const QString text = toolTipOf ? toolTipOf(index.row()) : item(index.row())->text();
        QToolTip::showText(help->globalPos(), text, viewport(), visualRect(index));
        return true;
    }
    return QListWidget::viewportEvent(event);
}

}  // namespace tolvaner::ui::toolkit
