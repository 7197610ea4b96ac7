/*
 * Shows one row per layer and gives back the names the user ticked. ShowLayers rebuilds the rows
 * from a result and stores the plain name in the Qt::UserRole data of each row that can be ticked;
 * CheckedNames reads that data, not the visible text. The add button only calls the Add callback,
 * so whoever sets it has to fetch the names.
 */
#include "ui/drawing_layers_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QStringList>
#include <QVBoxLayout>

#include "ui/toolkit/text.h"

namespace tolvaner::ui {
namespace {

using toolkit::ToQString;

// kColumns is the column count, so it stays last, and the order must match the header labels set
// in the constructor.
enum Column { kName, kFiles, kRecords, kColumns };

QString TypesText(const batch::NamedLayer& layer) {
    QStringList parts;
    for (const engine::TypeCount& type : layer.types) {
        parts << ToQString(type.type) + u' ' + QString::number(type.count);
    }
    return parts.join(QStringLiteral(", "));
}

}  // namespace

DrawingLayersDialog::DrawingLayersDialog(QWidget* window)
    : QDialog(window),
      lstLayers(new QTreeWidget(this)),
      lblUnread(new QLabel(this)),
      cmdAdd(new QPushButton(QStringLiteral("追加"), this)),
      cmdClose(new QPushButton(QStringLiteral("閉じる"), this)) {
    setObjectName(QStringLiteral("dlgDrawingLayers"));
    setWindowTitle(QStringLiteral("図面のレイヤー"));
    // A dialog is a window of its own and does not inherit its parent's font by default.
    if (window != nullptr) setFont(window->font());
    lstLayers->setObjectName(QStringLiteral("lstLayers"));
    lstLayers->setColumnCount(kColumns);
    lstLayers->setHeaderLabels(
        {QStringLiteral("ﾚｲﾔｰ"), QStringLiteral("ﾌｧｲﾙ数"), QStringLiteral("要素")});
    lstLayers->setRootIsDecorated(false);
    lstLayers->setUniformRowHeights(true);
    lstLayers->header()->setStretchLastSection(false);
    lstLayers->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    lblUnread->setObjectName(QStringLiteral("lblUnread"));
    lblUnread->setWordWrap(true);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Push buttons in a QDialog are auto-default, so Enter pressed in the list would otherwise
    // click one of them.
    cmdAdd->setAutoDefault(false);
    cmdClose->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstLayers);
    layout->addWidget(lblUnread);
    layout->addLayout(buttons);
    resize(560, 420);

    // Add is looked up at each click, so it may be set after construction; calling an empty
    // std::function would throw.
    connect(cmdAdd, &QPushButton::clicked, this, [this] {
        if (Add) Add();
    });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

void DrawingLayersDialog::ShowLayers(const batch::DrawingLayersResult& layers) {
    // Deletes the old rows together with their ticks.
    lstLayers->clear();
    for (const batch::NamedLayer& layer : layers.layers) {
        auto* row = new QTreeWidgetItem(lstLayers);
        row->setText(kFiles, QString::number(layer.files));
        row->setText(kRecords, TypesText(layer));
        row->setToolTip(kRecords, row->text(kRecords));
        if (!layer.hasOwnLayer) {
            // Records without a layer: no name can be listed for them.
            row->setText(kName, QStringLiteral("(ﾚｲﾔｰなし)"));
            // No check state is set on this row, so it has no box and CheckedNames reads it as
            // unchecked.
            row->setFlags(row->flags() & ~Qt::ItemIsUserCheckable & ~Qt::ItemIsEnabled);
            continue;
        }
        row->setText(kName, ToQString(layer.name));
        row->setToolTip(kName, ToQString(layer.name));
        if (!layer.decoded) {
            // No listed name matches a value that does not read as text.
            row->setText(kName,
                         ToQString(layer.name) + QStringLiteral(" (文字として読めない名前)"));
            row->setFlags(row->flags() & ~Qt::ItemIsUserCheckable & ~Qt::ItemIsEnabled);
            continue;
        }
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        // Qt draws the box only once a check state exists, so the unchecked state must be set too.
        row->setCheckState(kName, Qt::Unchecked);
        row->setData(kName, Qt::UserRole, ToQString(layer.name));
    }
    QStringList unread;
    for (const batch::UnreadDrawing& drawing : layers.unread) {
        QString line = ToQString(drawing.name) + QStringLiteral(": ") + ToQString(drawing.message);
        if (!drawing.reason.empty()) line += QStringLiteral(": ") + ToQString(drawing.reason);
        unread << line;
    }
    // The number is filled in before the unread lines are joined on, so a "%1" in a file name
    // stays as it is.
    lblUnread->setText(
        unread.isEmpty()
            ? QStringLiteral("図面 %1 個のﾚｲﾔｰ").arg(layers.drawings)
            : QStringLiteral("図面 %1 個のﾚｲﾔｰ。読めなかったﾌｧｲﾙ:\n").arg(layers.drawings) +
                  unread.join(u'\n'));
}

std::vector<QString> DrawingLayersDialog::CheckedNames() const {
    std::vector<QString> names;
    for (int i = 0; i < lstLayers->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = lstLayers->topLevelItem(i);
        if (row->checkState(kName) == Qt::Checked) {
            names.push_back(row->data(kName, Qt::UserRole).toString());
        }
    }
    return names;
}

}  // namespace tolvaner::ui
