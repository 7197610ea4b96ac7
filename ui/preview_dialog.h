#pragma once
// The dialog of 実行前の確認: for every chosen file of a run's preview
// (batch/run_preview.h) one row with what the run would remove, the records
// it would give colour 7, its destination and what the run would do there,
// or why it would fail; opening a row shows the file's layer table below it
// (each layer's records by type, and those that would go). 実行 asks the
// window to run; 閉じる closes the dialog and changes nothing.
//
// Error policy: nothing here fails; the dialog only shows what it is given.

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>

#include "batch/run_preview.h"

namespace tolvaner::ui {

class PreviewDialog : public QDialog {
public:
    explicit PreviewDialog(QWidget* window);

    // Shows `preview` in place of what was shown before; `namingCaption` is
    // the caption of the naming option it was made with.
    void ShowPreview(const batch::RunPreview& preview, const QString& namingCaption);
    const batch::RunPreview& Shown() const { return shown_; }

    // The Click of cmdRun: the window checks and runs.
    std::function<void()> Run;

    QLabel* lblChoices;  // what the run removes, and where it writes
    QTreeWidget* lstPreview;
    QLabel* lblSummary;
    QPushButton* cmdRun;
    QPushButton* cmdClose;

private:
    // Each column as wide as its widest shown row or its header.
    void FitColumns();

    batch::RunPreview shown_;
};

// The texts of a row, for the dialog and its pictures.
QString PreviewStateText(const batch::FilePreview& file);
QString PreviewSummaryText(const batch::RunPreview& preview);
QString PreviewChoicesText(const batch::RunPreview& preview, const QString& namingCaption);

}  // namespace tolvaner::ui
