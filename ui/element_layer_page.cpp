#include "ui/element_layer_page.h"

#include "ui/entity_table.h"
#include "ui/frmdxf.h"
#include "ui/japanese_font.h"
#include "ui/toolkit/control_setup.h"
#include "ui/toolkit/text.h"

namespace tolvaner::ui {
namespace {

using toolkit::SelectionStyle;

toolkit::ControlArray<toolkit::CheckBox> MakeEntityBoxes(QWidget* frame) {
    toolkit::ControlArray<toolkit::CheckBox> boxes;
    for (int i = 0; i < static_cast<int>(kEntityBoxes.size()); ++i) {
        const EntityBox& box = kEntityBoxes[static_cast<std::size_t>(i)];
        boxes.Add(frame, toolkit::IndexedName(QStringLiteral("Check1"), i),
                  toolkit::ToQString(box.caption),
                  toolkit::TwipsRect{kEntityBoxLeft, box.top, box.width, box.height});
    }
    return boxes;
}

// Entry i is the hexadecimal digit of i: "0" to "9", then "A" to "F".
void AddHexDigits(toolkit::ListBox& list) {
    for (int i = 0; i < 16; ++i) list.AddItem(QString::number(i, 16).toUpper());
}

}  // namespace

ElementLayerPage::ElementLayerPage(frmdxf& window, QWidget* frame)
    : fraRayerElement(frame, QStringLiteral("fraRayerElement"), QStringLiteral("要素"),
                      {210, 315, 2010, 2745}),
      Check1(MakeEntityBoxes(fraRayerElement.Widget())),
      cmdAll(frame, QStringLiteral("cmdAll"), QStringLiteral("全て選択"), {210, 3150, 855, 330}),
      cmdNothing(frame, QStringLiteral("cmdNothing"), QStringLiteral("選択の取消"),
                 {1155, 3150, 1065, 330}),
      chcBlack(frame, QStringLiteral("chcBlack"), QStringLiteral("　全て 黒色 にする"),
               {420, 3675, 1905, 225}),
      lblLayer(frame, QStringLiteral("lblLayer"), QStringLiteral("削除するレイヤー"),
               {2415, 315, 2220, 225}, Qt::AlignCenter),
      cmbDelRayer(frame, QStringLiteral("cmbDelRayer"), {2415, 630, 855, 2880}),
      cmdAdd(frame, QStringLiteral("cmdAdd"), QStringLiteral("追加"), {3465, 630, 540, 330}),
      cmdDel(frame, QStringLiteral("cmdDel"), QStringLiteral("削除"), {4095, 630, 540, 330}),
      lblJWC(frame, QStringLiteral("lblJWC"), QStringLiteral("JWCのﾚｲﾔｰ"), {3465, 1050, 1275, 225}),
      lblJwcGroup(frame, QStringLiteral("lblJwcGroup"), QStringLiteral("ｸﾞﾙｰﾌﾟ"),
                  {3465, 1260, 540, 225}),
      lblJwcLayer(frame, QStringLiteral("lblJwcLayer"), QStringLiteral("ﾚｲﾔｰ"),
                  {4200, 1260, 540, 225}),
      lstDxfRayer2(frame, QStringLiteral("lstDxfRayer2"), {3465, 1575, 540, 1860},
                   SelectionStyle::Single),
      lstDxfRayer1(frame, QStringLiteral("lstDxfRayer1"), {4200, 1575, 540, 1860},
                   SelectionStyle::Extended),
      cmdRayerAllClear(frame, QStringLiteral("cmdRayerAllClear"), QStringLiteral("全て取消"),
                       {2415, 3570, 855, 330}),
      cmdJwcAllSelect(frame, QStringLiteral("cmdJwcAllSelect"), QStringLiteral("ｸﾞﾙｰﾌﾟ内全選択"),
                      {3360, 3570, 1380, 330}),
      window_(window) {
    // The one control with a font of its own: 8.25 points, regular.
    lblLayer.Widget()->setFont(JapaneseFont(8.25));
    AddHexDigits(lstDxfRayer2);
    AddHexDigits(lstDxfRayer1);
}

}  // namespace tolvaner::ui
