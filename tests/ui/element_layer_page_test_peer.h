/*
 * Gives tests direct access to the controls of page 1 without copying any of them. Controls()
 * wraps a page in a peer whose members are references to the page's own controls, so a click or a
 * check through the peer acts on the live page.
 */
#pragma once
// The controls of page 1 for the tests' gestures and checks, under the names
// the page gives them: Controls(page).cmbDelRayer.

#include "ui/element_layer_page.h"

namespace tolvaner::ui {

class ElementLayerPageTestPeer {
public:
    // Binds every reference at once; a control renamed or removed in the page stops the build
    // here.
    explicit ElementLayerPageTestPeer(ElementLayerPage& page)
        : fraRayerElement(page.fraRayerElement),
          Check1(page.Check1),
          cmdAll(page.cmdAll),
          cmdNothing(page.cmdNothing),
          chcBlack(page.chcBlack),
          lblLayer(page.lblLayer),
          cmbDelRayer(page.cmbDelRayer),
          cmdAdd(page.cmdAdd),
          cmdDel(page.cmdDel),
          lblJWC(page.lblJWC),
          lblJwcGroup(page.lblJwcGroup),
          lblJwcLayer(page.lblJwcLayer),
          lstDxfRayer2(page.lstDxfRayer2),
          lstDxfRayer1(page.lstDxfRayer1),
          cmdRayerAllClear(page.cmdRayerAllClear),
          cmdJwcAllSelect(page.cmdJwcAllSelect) {}

    toolkit::Frame& fraRayerElement;
    // An array of boxes, picked by index as in Check1(3).
    toolkit::ControlArray<toolkit::CheckBox>& Check1;
    toolkit::CommandButton& cmdAll;
    toolkit::CommandButton& cmdNothing;
    toolkit::CheckBox& chcBlack;
    toolkit::Label& lblLayer;
    toolkit::SimpleComboBox& cmbDelRayer;
    toolkit::CommandButton& cmdAdd;
    toolkit::CommandButton& cmdDel;
    toolkit::Label& lblJWC;
    toolkit::Label& lblJwcGroup;
    toolkit::Label& lblJwcLayer;
    toolkit::ListBox& lstDxfRayer2;
    toolkit::ListBox& lstDxfRayer1;
    toolkit::CommandButton& cmdRayerAllClear;
    toolkit::CommandButton& cmdJwcAllSelect;
};

// The peer is cheap to make for each use, but must not outlive the page.
inline ElementLayerPageTestPeer Controls(ElementLayerPage& page) {
    return ElementLayerPageTestPeer(page);
}
// For the checks that read a window they were given as const.
inline const ElementLayerPageTestPeer Controls(const ElementLayerPage& page) {
    // The references still allow changes, so callers must only read through this peer.
    return ElementLayerPageTestPeer(const_cast<ElementLayerPage&>(page));
}

}  // namespace tolvaner::ui
