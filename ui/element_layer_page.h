#pragma once
// Page 1 of the window (frame fraTab(0), tab "削除要素とレイヤー"): the entity
// check boxes, the colour option and the layer list with its two digit lists.
//
// The layer list is the list of cmbDelRayer, in the order the names came in.
// Names typed into its edit field must begin with "0" to "9" and are listed in
// lower case, apart from wildcards (a "*" or "?" in the name), which are
// listed as typed; names built from the digit lists read group digit, "-",
// layer digit. The page adds no name twice, and none beyond batch::MaxLayers, which
// is all that a run takes. The colour option is kept in the job's blackMode.
// The run and the settings ask the page for its choices through its methods.
//
// Error policy: nothing here can fail; every refusal is told to the user with
// ShowMessage and leaves the page usable.

#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "batch/batch_job.h"
#include "platform/dialogs.h"

#include "ui/toolkit/check_box.h"
#include "ui/toolkit/combo_box.h"
#include "ui/toolkit/command_button.h"
#include "ui/toolkit/control_array.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/list_box.h"

namespace tolvaner::ui {

class ElementLayerPage {
public:
    // The controls go into `frame`; the page's messages go to `dialogs`, and
    // the colour option is kept in `job`'s blackMode.
    ElementLayerPage(QWidget* frame, platform::Dialogs& dialogs, batch::BatchJob& job);
    ElementLayerPage(const ElementLayerPage&) = delete;
    ElementLayerPage& operator=(const ElementLayerPage&) = delete;

    // Adds the typed name, then the names built from the digit lists, each
    // once; shows its messages itself. The Click of cmdAdd and Enter in
    // cmbDelRayer.
    void AddLayer();
    // True, after telling the user so, when the layer list holds an entry
    // equal to `name` (case and width count); false, silently, otherwise.
    bool IsLayerListed(const QString& name);
    // Appends names as they are (the drawings' own), each by the rules of
    // AddLayer: no repeat, nothing past the limit, each refusal told.
    void AddLayers(const std::vector<QString>& names);

    // --- what the run and the settings ask of the page ---
    // The entity type of every ticked box, in box order.
    std::vector<std::string> ChosenTypes() const;
    // The value of entity box `index` (0 to 8): 1 ticked, 0 not.
    int BoxValue(int index) const;
    // Ticks (1) or clears (0) entity box `index`; false when the box refuses
    // the value. The boxes have no handler: nothing else changes.
    bool SetBoxValue(int index, int value);
    // The names of the layer list, in list order.
    std::vector<std::string> LayerListNames() const;
    // Appends a stored name as it is, without the test for repeats.
    void AddStoredLayer(const std::string& name);
    // Sets the colour option's box, whose Click sets blackMode; false, with
    // the box and blackMode as they were, when the box refuses `value`.
    bool SetColourOption(int value);

private:
    // The tests (tests/ui) and the guide's pictures (pictures/) work the
    // controls as a user does; nothing else reaches them.
    friend class ElementLayerPageTestPeer;
    friend class PicturePeer;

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

    void ConnectEvents();

    void cmdAll_Click();
    void cmdNothing_Click();
    void chcBlack_Click();
    void cmdAdd_Click();
    void cmbDelRayer_KeyPress(int keyAscii);
    void cmdDel_Click();
    void cmbDelRayer_DeleteKey();
    void cmdRayerAllClear_Click();
    void cmdJwcAllSelect_Click();

    // Appends a name that is not listed yet, while the list has room; the
    // full list is told once per AddLayer call (`fullToldAlready`).
    void AppendLayer(const QString& name, bool& fullToldAlready);

    platform::Dialogs& dialogs_;
    batch::BatchJob& job_;
};

}  // namespace tolvaner::ui
