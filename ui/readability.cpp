/*
 * Measures whether the controls of a page show their texts in full. ReadingsOf goes through the
 * page's widgets and hands lists, buttons and fitting labels to the function for their kind; each
 * gives a verdict and the measures behind it, which ReadabilityReport writes as one line per
 * control. The sizes are those of the current layout, and scroll bars count as visible only on a
 * page that is shown, so the page must be laid out and shown first.
 */
#include "ui/readability.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "ui/toolkit/label.h"
#include "ui/toolkit/text.h"

namespace tolvaner::ui {

namespace {

std::string Text(const QString& text) { return toolkit::ToUtf8(text); }

ControlReading ReadList(const QListWidget* list) {
    ControlReading reading{Text(list->objectName()), {}, true};
    const int count = list->count();
    // An empty list has no text to cut and stays readable.
    if (count == 0) {
        reading.detail = "list, empty";
        return reading;
    }
    const QRect view = list->viewport()->rect();
    // The first row's height stands for all rows.
    const int rowHeight = list->sizeHintForRow(0);
    int wholeRows = 0;
    bool textCut = false;
    int ink = 0;  // the height of the highest text's ink
    const QFontMetrics metrics(list->font());
    for (int row = 0; row < count; ++row) {
        const QString text = list->item(row)->text();
        const QRect rect = list->visualItemRect(list->item(row));
        // QRect's bottom is the last pixel inside, hence <=. In a view 40 px high (0 to 39) with
        // rows of 16 px, rows 0-15 and 16-31 are whole and 32-47 is not.
        if (rect.top() >= view.top() && rect.bottom() <= view.bottom()) ++wholeRows;
        if (metrics.horizontalAdvance(text) > view.width()) textCut = true;
        // The tight rectangle covers the drawn pixels, not the font's line height, so a row lower
        // than the font's line can still pass.
        ink = std::max(ink, metrics.tightBoundingRect(text).height());
    }
    // The rows the list's height holds inside a one-pixel frame.
    const int holds = rowHeight > 0 ? (list->height() - 2) / rowHeight : 0;
    const bool vertical = list->verticalScrollBar()->isVisible();
    const bool horizontal = list->horizontalScrollBar()->isVisible();
    reading.detail = "list, " + std::to_string(count) + " rows of " + std::to_string(rowHeight) +
                     " px, " + std::to_string(wholeRows) + " whole in a " +
                     std::to_string(view.width()) + "x" + std::to_string(view.height()) +
                     " view (frame " + std::to_string(list->frameWidth()) + "), scroll bars " +
                     (vertical ? "V" : "-") + (horizontal ? "H" : "-");
    reading.detail += ", text " + std::to_string(ink) + " px high";
    // At 100 px high with rows of 14 px the list holds 98 / 14 = 7. Up to 7 rows must all be
    // whole, without a vertical bar; from 8 on, one whole row and a visible vertical bar are
    // enough. Text wider than the view needs the horizontal bar in both cases.
    if (count <= holds) {
        reading.readable = wholeRows == count && !vertical && (!textCut || horizontal);
    } else {
        reading.readable = wholeRows >= 1 && vertical && (!textCut || horizontal);
    }
    reading.readable = reading.readable && ink <= rowHeight;
    return reading;
}

ControlReading ReadButton(const QAbstractButton* button) {
    ControlReading reading{Text(button->objectName()), {}, true};
    QString caption = button->text();
    caption.remove(QLatin1Char('&'));
    const QStyle* style = button->style();
    // The room beside the indicator (no higher than the box, as the
    // window's check boxes draw it), or inside a command button's frame; a
    // caption may wrap at blanks where the control is high enough.
    int room = button->width();
    // A box 100 px wide and 12 high, with a 13 px indicator and 6 px spacing, leaves 100 - (12 +
    // 6) = 82 px.
    if (qobject_cast<const QCheckBox*>(button) != nullptr) {
        room -= std::min(style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button),
                         button->height()) +
                style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
    } else if (qobject_cast<const QRadioButton*>(button) != nullptr) {
        room -= std::min(style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button),
                         button->height()) +
                style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button);
    } else {
        room -= 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    }
    // One line stands in a box a little lower than a line (the entity boxes:
    // 12 px, the font 13); more lines need the height of each.
    const QFontMetrics metrics(button->font());
    // The rectangle is high enough that only its width limits the text, and at least 1 px wide
    // even when the indicator takes all the room. A word too long for the room is not broken but
    // makes the result wider, which the width test below catches.
    const QRect needed = metrics.boundingRect(QRect(0, 0, std::max(room, 1), 1 << 20),
                                              Qt::AlignLeft | Qt::TextWordWrap, caption);
    const int lines = std::max(1, needed.height() / std::max(1, metrics.lineSpacing()));
    // Whole lines only, but at least one: with 13 px spacing a 12 px box gives 0, raised to 1, and
    // a 30 px button gives 2. The inner max keeps the division from a zero spacing.
    const int linesRoom = std::max(1, button->height() / std::max(1, metrics.lineSpacing()));
    reading.detail = "caption " + std::to_string(needed.width()) + " px on " +
                     std::to_string(lines) + " line(s) in " + std::to_string(room) + " px, " +
                     std::to_string(linesRoom) + " line(s)";
    reading.readable = needed.width() <= room && lines <= linesRoom;
    return reading;
}

ControlReading ReadLabel(const toolkit::FittingLabel* label) {
    ControlReading reading{Text(label->objectName()), {}, true};
    // Measured as a single line, in the label's own caption font and rectangle instead of the
    // widget's font and full width.
    const int needed = QFontMetrics(label->CaptionFont()).horizontalAdvance(label->text());
    const int room = label->CaptionRect().width();
    reading.detail = "caption " + std::to_string(needed) + " px in " + std::to_string(room) + " px";
    reading.readable = label->text().isEmpty() || needed <= room;
    return reading;
}

}  // namespace

std::vector<ControlReading> ReadingsOf(const QWidget* page) {
    std::vector<ControlReading> readings;
    for (const QWidget* widget : page->findChildren<QWidget*>()) {
        // findChildren goes down through all levels. isHidden is true for widgets hidden
        // themselves, not for those whose parent is hidden, so the children of a hidden container
        // are still read.
        if (widget->objectName().isEmpty() || widget->isHidden()) continue;
        if (const auto* list = qobject_cast<const QListWidget*>(widget)) {
            readings.push_back(ReadList(list));
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            readings.push_back(ReadButton(button));
        } else if (const auto* label = dynamic_cast<const toolkit::FittingLabel*>(widget)) {
            readings.push_back(ReadLabel(label));
        }
    }
    return readings;
}

std::string ReadabilityReport(const std::string& page, const QWidget* frame) {
    std::string report;
    for (const ControlReading& reading : ReadingsOf(frame)) {
        // A page without any readings gives an empty report.
        report += page + " " + reading.name + " " + reading.detail +
                  (reading.readable ? ": readable\n" : ": NOT readable\n");
    }
    return report;
}

}  // namespace tolvaner::ui
