#pragma once
// The dialog of 図面のレイヤー: the layers that the chosen drawings use, by
// their names as read (batch/drawing_layers.h), sorted, each with its
// records by type and the number of drawings that use it, and a check box.
// 追加 hands the checked names to the window, which puts them into the layer
// list by the page's own rules; 閉じる changes nothing. Drawings that could
// not be read are named below the list with the run's message for them.
//
// Error policy: nothing here fails; the dialog only shows what it is given.

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTreeWidget>
#include <functional>
#include <vector>

#include "batch/drawing_layers.h"

namespace tolvaner::ui {

class DrawingLayersDialog : public QDialog {
public:
    explicit DrawingLayersDialog(QWidget* window);

    void ShowLayers(const batch::DrawingLayersResult& layers);
    // The names of the checked rows, in the list's order.
    std::vector<QString> CheckedNames() const;

    // The Click of cmdAdd.
    std::function<void()> Add;

    QTreeWidget* lstLayers;
    QLabel* lblUnread;
    QPushButton* cmdAdd;
    QPushButton* cmdClose;
};

}  // namespace tolvaner::ui
