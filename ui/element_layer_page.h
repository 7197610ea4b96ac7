#pragma once
// Page 1 of the window (frame fraTab(0), tab "削除要素とレイヤー"): the entity
// check boxes, the colour option and the layer list with its two digit lists.

#include <QWidget>

#include "ui/toolkit/check_box.h"
#include "ui/toolkit/combo_box.h"
#include "ui/toolkit/command_button.h"
#include "ui/toolkit/control_array.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/list_box.h"

namespace tolvaner::ui {

class frmdxf;

class ElementLayerPage {
public:
    // The controls go into `frame`; the page reaches the window's state
    // through `window`.
    ElementLayerPage(frmdxf& window, QWidget* frame);
    ElementLayerPage(const ElementLayerPage&) = delete;
    ElementLayerPage& operator=(const ElementLayerPage&) = delete;

    // The controls, named as the window's layout names them; a frame comes
    // before the controls it holds.
    toolkit::Frame fraRayerElement;
    toolkit::ControlArray<toolkit::CheckBox> Check1;
    toolkit::CommandButton cmdAll;
    toolkit::CommandButton cmdNothing;
    toolkit::CheckBox chcBlack;
    toolkit::Label lblLayer;
    toolkit::SimpleComboBox cmbDelRayer;
    toolkit::CommandButton cmdAdd;
    toolkit::CommandButton cmdDel;
    toolkit::Label lblJWC;
    toolkit::Label lblJwcGroup;
    toolkit::Label lblJwcLayer;
    toolkit::ListBox lstDxfRayer2;  // the group digits
    toolkit::ListBox lstDxfRayer1;  // the layer digits
    toolkit::CommandButton cmdRayerAllClear;
    toolkit::CommandButton cmdJwcAllSelect;

private:
    frmdxf& window_;
};

}  // namespace tolvaner::ui
