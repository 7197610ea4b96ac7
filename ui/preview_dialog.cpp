/*
 * Turns a run's preview into a table with one row per file, and texts above and below it.
 * ShowPreview keeps its own copy of the preview and fills the file rows from it; a file's layer
 * rows are made from that same copy when its row is first opened, found by the index stored in the
 * row. The copy is also what Shown() gives for comparing with a later preview. The dialog runs
 * nothing itself: its run button calls the Run callback.
 */
#include "ui/preview_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QStringList>
#include <QVBoxLayout>
#include <cstddef>
#include <string>

#include "ui/toolkit/text.h"

namespace tolvaner::ui {
namespace {

using toolkit::ToQString;

// The table's columns from left to right, in the order of the header labels; kColumns is their
// number. The kName cell of a file row also carries the file's index as user data.
enum Column { kName, kRemoved, kRecoloured, kDestination, kState, kColumns };

// "LINE 10, TEXT 2": the types with a count, by `count`.
template <typename Count>
QString TypesText(const batch::NamedLayer& layer, Count count) {
    QStringList parts;
    for (const engine::TypeCount& type : layer.types) {
        if (count(type) > 0) parts << ToQString(type.type) + u' ' + QString::number(count(type));
    }
    return parts.join(QStringLiteral(", "));
}

QString LayerName(const batch::NamedLayer& layer) {
    if (!layer.hasOwnLayer) return QStringLiteral("(ﾚｲﾔｰなし)");
    // Quoted, since blanks count.
    QString name = u'"' + ToQString(layer.name) + u'"';
    if (!layer.decoded) name += QStringLiteral(" (文字として読めない名前)");
    return name;
}

// What goes, by layer and type: `"1-0": LINE 10, TEXT 2` per line.
QString RemovedByLayer(const batch::FilePreview& file) {
    QStringList lines;
    for (const batch::NamedLayer& layer : file.layers) {
        // Layers that lose nothing are left out; if that is all of them, the text is empty and the
        // cell gets no tooltip.
        if (layer.Removed() == 0) continue;
        lines << LayerName(layer) + QStringLiteral(": ") +
                     TypesText(layer, [](const engine::TypeCount& t) { return t.removed; });
    }
    return lines.join(u'\n');
}

QString FileNameOf(std::string_view path) {
    const QString text = ToQString(path);
    return text.mid(text.lastIndexOf(u'\\') + 1);
}

void AddLayerRows(QTreeWidgetItem* fileRow, const batch::FilePreview& file) {
    for (const batch::NamedLayer& layer : file.layers) {
        // The new row belongs to fileRow, so clearing the table deletes it too.
        auto* row = new QTreeWidgetItem(fileRow);
        row->setText(kName, LayerName(layer));
        row->setText(kRemoved,
                     TypesText(layer, [](const engine::TypeCount& t) { return t.removed; }));
        row->setText(kState, TypesText(layer, [](const engine::TypeCount& t) { return t.count; }));
        row->setToolTip(kState, row->text(kState));
    }
}

}  // namespace

QString PreviewStateText(const batch::FilePreview& file) {
    switch (file.state) {
        case batch::PreviewState::Writes:
            return QStringLiteral("書き込み");
        case batch::PreviewState::AsksToReplace:
            return QStringLiteral("同名ﾌｧｲﾙあり: 上書きの確認");
        case batch::PreviewState::AsksForName:
            return QStringLiteral("保存先は実行時に入力");
        default:
            break;
    }
    // The remaining states have no fixed wording: the file's own message is shown, followed by its
    // reason if there is one.
    QString text = ToQString(file.message);
    if (!file.reason.empty()) text += QStringLiteral(": ") + ToQString(file.reason);
    return text;
}

QString PreviewSummaryText(const batch::RunPreview& preview) {
    using batch::PreviewState;
    int failing = 0;
    // Failures are counted by WouldFail, the same test by which ShowPreview leaves a row's number
    // and destination cells empty, so the two agree.
    for (const batch::FilePreview& file : preview.files) failing += file.WouldFail() ? 1 : 0;
    // Each arg fills the lowest-numbered marker still left, so the calls must stay in the order %1
    // to %7. The plain 7 after 色 is text, not a marker.
    return QStringLiteral(
               "ﾌｧｲﾙ %1 個: 書き込み %2、上書きの確認 %3、保存先の入力 %4、失敗 %5\n"
               "削除 %6 要素、色 7 に %7 要素")
        .arg(static_cast<int>(preview.files.size()))
        .arg(preview.Count(PreviewState::Writes))
        .arg(preview.Count(PreviewState::AsksToReplace))
        .arg(preview.Count(PreviewState::AsksForName))
        .arg(failing)
        .arg(preview.RemovedRecords())
        .arg(preview.RecolouredRecords());
}

QString PreviewChoicesText(const batch::RunPreview& preview, const QString& namingCaption) {
    // Up to a dozen names; the rest by their number.
    constexpr std::size_t kNamesShown = 12;
    QStringList names;
    for (std::size_t i = 0; i < preview.layers.size() && i < kNamesShown; ++i) {
        names << u'"' + ToQString(preview.layers[i]) + u'"';
    }
    QString layers = names.join(QStringLiteral(", "));
    // With 15 layers, 12 are named and the rest told as 3; with exactly 12 nothing is added.
    if (preview.layers.size() > kNamesShown) {
        layers += QStringLiteral(" ほか %1 個").arg(preview.layers.size() - kNamesShown);
    }
    QStringList types;
    for (const std::string& type : preview.types) types << ToQString(type);
    QString naming = namingCaption;
    // The destination path is added for these two naming modes; for others the caption stands
    // alone.
    if (preview.saveMode == batch::kSaveDollarPrefixed ||
        preview.saveMode == batch::kSaveSameName) {
        naming += QStringLiteral(" (") + ToQString(preview.dstPath) + u')';
    }
    // The four texts go in by one call, which replaces all markers in a single pass. With chained
    // calls, a layer name containing "%3" would be taken for a marker.
    return QStringLiteral("削除要素: %1\nﾚｲﾔｰ: %2\n全て 黒色 にする: %3　保存: %4")
        .arg(types.join(QStringLiteral(", ")), layers,
             preview.blackMode == 1 ? QStringLiteral("する") : QStringLiteral("しない"), naming);
}

PreviewDialog::PreviewDialog(QWidget* window)
    : QDialog(window),
      lblChoices(new QLabel(this)),
      lstPreview(new QTreeWidget(this)),
      lblSummary(new QLabel(this)),
      cmdRun(new QPushButton(QStringLiteral("実行"), this)),
      cmdClose(new QPushButton(QStringLiteral("閉じる"), this)) {
    setObjectName(QStringLiteral("dlgPreview"));
    setWindowTitle(QStringLiteral("実行前の確認"));
    // A dialog is a window of its own; it is given the window's font.
    if (window != nullptr) setFont(window->font());
    lblChoices->setObjectName(QStringLiteral("lblChoices"));
    lblChoices->setTextFormat(Qt::PlainText);
    lblChoices->setWordWrap(true);
    lstPreview->setObjectName(QStringLiteral("lstPreview"));
    lstPreview->setColumnCount(kColumns);
    lstPreview->setHeaderLabels({QStringLiteral("ﾌｧｲﾙ / ﾚｲﾔｰ"), QStringLiteral("削除"),
                                 QStringLiteral("色 7"), QStringLiteral("保存先"),
                                 QStringLiteral("状態 / ﾚｲﾔｰの要素")});
    // Lets the view measure one row and use its height for all, which keeps long tables quick; the
    // rows must therefore stay equally high.
    lstPreview->setUniformRowHeights(true);
    lstPreview->header()->setStretchLastSection(false);
    // The columns fit their rows, but are measured once for each change of
    // the rows (FitColumns): Qt's fit to contents measures every row again at
    // each of the several layouts of a show.
    lstPreview->header()->setSectionResizeMode(QHeaderView::Fixed);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    cmdRun->setObjectName(QStringLiteral("cmdRun"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Enter in the table opens a row; no button is pressed by it.
    cmdRun->setAutoDefault(false);
    cmdClose->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdRun);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblChoices);
    layout->addWidget(lstPreview);
    layout->addWidget(lblSummary);
    layout->addLayout(buttons);
    resize(760, 420);

    connect(lstPreview, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* row) {
        // Layer rows have a parent and are passed over, as is a file row already filled, so
        // opening it again does not add its layers twice.
        if (row->parent() != nullptr || row->childCount() > 0) return;
        const int index = row->data(kName, Qt::UserRole).toInt();
        // The stored index refers to shown_, which must still hold the preview the rows were made
        // from.
        if (index >= 0 && index < static_cast<int>(shown_.files.size())) {
            AddLayerRows(row, shown_.files[static_cast<std::size_t>(index)]);
        }
        FitColumns();
    });
    connect(lstPreview, &QTreeWidget::itemCollapsed, this, [this] { FitColumns(); });
    connect(cmdRun, &QPushButton::clicked, this, [this] {
        // Run is looked at when the button is pressed, so it may be set after construction; while
        // it is empty the button does nothing.
        if (Run) Run();
    });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

void PreviewDialog::ShowPreview(const batch::RunPreview& preview, const QString& namingCaption) {
    // Copied before the rows are made: they are read from shown_ again when opened, long after the
    // caller's preview may be gone.
    shown_ = preview;
    lblChoices->setText(PreviewChoicesText(preview, namingCaption));
    lstPreview->clear();
    for (const batch::FilePreview& file : shown_.files) {
        auto* row = new QTreeWidgetItem(lstPreview);
        row->setText(kName, FileNameOf(file.sosFullName));
        row->setToolTip(kName, ToQString(file.sosFullName));
        // A file that would fail keeps these cells empty, so that no number suggests a result; its
        // state cell tells why.
        if (!file.WouldFail()) {
            row->setText(kRemoved, QString::number(file.removedRecords));
            row->setToolTip(kRemoved, RemovedByLayer(file));
            row->setText(kRecoloured, QString::number(file.recolouredRecords));
            row->setText(kDestination, ToQString(file.dstFullName));
            row->setToolTip(kDestination, ToQString(file.dstFullName));
        }
        row->setText(kState, PreviewStateText(file));
        row->setToolTip(kState, row->text(kState));
        // The layer table is made when the row is first opened: a preview of
        // hundreds of drawings shows at once.
        row->setData(kName, Qt::UserRole, static_cast<int>(&file - shown_.files.data()));
        // The row has no children yet, so the view would draw no arrow to open it; the indicator
        // is forced where there are layers to show.
        if (!file.layers.empty()) row->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    lblSummary->setText(PreviewSummaryText(preview));
    FitColumns();
}

void PreviewDialog::FitColumns() {
    // The rows shown, opened ones' layer rows included, and the header.
    for (int column = 0; column < kColumns; ++column) lstPreview->resizeColumnToContents(column);
}

}  // namespace tolvaner::ui
