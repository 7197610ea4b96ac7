#pragma once
// Page 1 of the window (frame fraTab(0), tab "削除要素とレイヤー"): the entity
// check boxes, the colour option and the layer list with its two digit lists.
//
// The layer list is the list of cmbDelRayer, in the order the names came in.
// Names typed into its edit field must begin with "0" to "9" and are listed in
// lower case; names built from the digit lists read group digit, "-", layer
// digit. The page adds no name twice, and none beyond batch::MaxLayers, which
// is all that a run takes. The colour option is kept in the job's blackMode.
//
// Error policy: nothing here can fail; every refusal is told to the user with
// ShowMessage and leaves the page usable.

#include <QString>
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

    // Adds the typed name, then the names built from the digit lists, each
    // once; shows its messages itself. The Click of cmdAdd and Enter in
    // cmbDelRayer.
    void AddLayer();
    // True, after telling the user so, when the layer list holds an entry
    // equal to `name` (case and width count); false, silently, otherwise.
    bool IsLayerListed(const QString& name);

private:
    void ConnectEvents();

    void cmdAll_Click();
    void cmdNothing_Click();
    void chcBlack_Click();
    void cmdAdd_Click();
    void cmbDelRayer_KeyPress(int keyAscii);
    void cmdDel_Click();
    void cmdRayerAllClear_Click();
    void cmdJwcAllSelect_Click();

    // Appends a name that is not listed yet, while the list has room; the
    // full list is told once per AddLayer call (`fullToldAlready`).
    void AppendLayer(const QString& name, bool& fullToldAlready);

    frmdxf& window_;
};

}  // namespace tolvaner::ui
