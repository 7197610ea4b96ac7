#include "ui/element_layer_page.h"

#include "batch/entity_table.h"
#include "batch/job_checks.h"
#include "settings/settings_parse.h"
#include "ui/entity_table.h"
#include "ui/japanese_font.h"
#include "ui/toolkit/control_setup.h"
#include "ui/toolkit/text.h"

namespace tolvaner::ui {
namespace {

using toolkit::SelectionStyle;
using toolkit::ToUtf8;

constexpr int kEnterKey = 13;
constexpr int kDigitCount = 16;  // entries of each digit list

QString ChooseGroupAndLayerText() { return QStringLiteral("ｸﾞﾙｰﾌﾟとﾚｲﾔｰを選択して下さい"); }
QString HalfWidthDigitFirstText() { return QStringLiteral("0～9 の半角で入力してください"); }
QString AlreadyListedText() { return QStringLiteral("このレイヤーは既に登録されています。"); }
QString NothingToRemoveText() { return QStringLiteral("削除するﾚｲﾔｰが選択されていません"); }

// A typed name holding "*" or "?" is a wildcard over the drawings' layer
// names (engine/layer_pattern.h): it is listed as typed, since lower case
// would stop "A-*" from matching "A-壁", and may begin with any character.
bool IsWildcard(const QString& text) {
    return text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?'));
}

// Only an ordinary digit may begin a typed name: full-width digits and
// everything else are refused.
bool BeginsWithDigit(const QString& text) {
    const char16_t first = text.front().unicode();
    return first >= u'0' && first <= u'9';
}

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
    QStringList digits;
    for (int i = 0; i < kDigitCount; ++i) digits.append(QString::number(i, 16).toUpper());
    list.AddItems(digits);
}

}  // namespace

ElementLayerPage::ElementLayerPage(QWidget* frame, platform::Dialogs& dialogs, batch::BatchJob& job)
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
      dialogs_(dialogs),
      job_(job) {
    // The one control with a font of its own: 8.25 points, regular.
    lblLayer.Widget()->setFont(JapaneseFont(8.25));
    AddHexDigits(lstDxfRayer2);
    AddHexDigits(lstDxfRayer1);
    // Every name typed here fits a layer slot of the settings file, which
    // refuses a longer one at the next start: a character is at most three
    // bytes of UTF-8.
    cmbDelRayer.EditField()->setMaxLength(static_cast<int>(settings::kMaxLayerNameBytes / 3));
    ConnectEvents();
}

void ElementLayerPage::ConnectEvents() {
    // The entity boxes and the digit lists have no handlers: ticking and
    // selecting change nothing but the control.
    cmdAll.Click = [this] { cmdAll_Click(); };
    cmdNothing.Click = [this] { cmdNothing_Click(); };
    chcBlack.Click = [this] { chcBlack_Click(); };
    cmdAdd.Click = [this] { cmdAdd_Click(); };
    cmbDelRayer.KeyPress = [this](int keyAscii) { cmbDelRayer_KeyPress(keyAscii); };
    cmdDel.Click = [this] { cmdDel_Click(); };
    cmbDelRayer.DeleteKey = [this] { cmbDelRayer_DeleteKey(); };
    cmdRayerAllClear.Click = [this] { cmdRayerAllClear_Click(); };
    cmdJwcAllSelect.Click = [this] { cmdJwcAllSelect_Click(); };
}

void ElementLayerPage::cmdAll_Click() {
    for (int i = 0; i < Check1.Count(); ++i) Check1(i).SetValue(1);
}

void ElementLayerPage::cmdNothing_Click() {
    for (int i = 0; i < Check1.Count(); ++i) Check1(i).SetValue(0);
}

// Also raised while the settings are loaded, when they set the box.
void ElementLayerPage::chcBlack_Click() { job_.blackMode = chcBlack.Value(); }

void ElementLayerPage::cmdAdd_Click() { AddLayer(); }

void ElementLayerPage::cmbDelRayer_KeyPress(int keyAscii) {
    // The key goes on to the field unchanged.
    if (keyAscii == kEnterKey) AddLayer();
}

void ElementLayerPage::cmdDel_Click() {
    const int selected = cmbDelRayer.ListIndex();
    if (selected == -1) {
        dialogs_.ShowMessage(ToUtf8(NothingToRemoveText()));
        return;
    }
    cmbDelRayer.RemoveItem(selected);
    cmbDelRayer.SetText(QString());
    cmbDelRayer.SetFocus();
}

void ElementLayerPage::cmbDelRayer_DeleteKey() {
    // As 削除, but the keyboard stays in the list for the next one.
    QWidget* list = cmbDelRayer.ListWidget();
    cmdDel_Click();
    list->setFocus(Qt::OtherFocusReason);
}

void ElementLayerPage::cmdRayerAllClear_Click() { cmbDelRayer.Clear(); }

void ElementLayerPage::cmdJwcAllSelect_Click() {
    for (int j = 0; j < kDigitCount; ++j) lstDxfRayer1.SetSelected(j, !lstDxfRayer1.Selected(j));
}

void ElementLayerPage::AddLayer() {
    bool layerDigitSelected = false;
    for (int j = 0; j < kDigitCount && !layerDigitSelected; ++j) {
        layerDigitSelected = lstDxfRayer1.Selected(j);
    }
    const QString typed = cmbDelRayer.Text();
    if (typed.isEmpty() && (lstDxfRayer2.ListIndex() == -1 || !layerDigitSelected)) {
        dialogs_.ShowMessage(ToUtf8(ChooseGroupAndLayerText()));
        return;
    }
    bool fullToldAlready = false;
    if (!typed.isEmpty()) {
        const bool wildcard = IsWildcard(typed);
        if (!wildcard && !BeginsWithDigit(typed)) {
            // The digit lists are left as they are, for another try.
            dialogs_.ShowMessage(ToUtf8(HalfWidthDigitFirstText()));
            cmbDelRayer.SetText(QString());
            cmbDelRayer.SetFocus();
            return;
        }
        // Typed names are kept in lower case, so a typed 3-A is 3-a, another
        // name than the built 3-A; wildcards as typed.
        const QString name = wildcard ? typed : typed.toLower();
        cmbDelRayer.SetText(name);
        AppendLayer(name, fullToldAlready);
        cmbDelRayer.SetText(QString());
        cmbDelRayer.SetFocus();
    }
    const int group = lstDxfRayer2.ListIndex();
    if (group == -1 || !layerDigitSelected) return;
    for (int j = 0; j < kDigitCount; ++j) {
        if (!lstDxfRayer1.Selected(j)) continue;
        AppendLayer(lstDxfRayer2.List(group) + QLatin1Char('-') + lstDxfRayer1.List(j),
                    fullToldAlready);
    }
    lstDxfRayer2.SetListIndex(-1);
    for (int j = 0; j < kDigitCount; ++j) lstDxfRayer1.SetSelected(j, false);
}

void ElementLayerPage::AddLayers(const std::vector<QString>& names) {
    bool fullToldAlready = false;
    for (const QString& name : names) AppendLayer(name, fullToldAlready);
}

bool ElementLayerPage::IsLayerListed(const QString& name) {
    for (int i = 0; i < cmbDelRayer.ListCount(); ++i) {
        if (cmbDelRayer.List(i) == name) {
            dialogs_.ShowMessage(ToUtf8(AlreadyListedText()));
            return true;
        }
    }
    return false;
}

void ElementLayerPage::AppendLayer(const QString& name, bool& fullToldAlready) {
    if (IsLayerListed(name)) return;
    // A run takes no more names than this.
    if (cmbDelRayer.ListCount() >= batch::MaxLayers) {
        if (!fullToldAlready) dialogs_.ShowMessage(batch::kTooManyLayersMessage);
        fullToldAlready = true;
        return;
    }
    cmbDelRayer.AddItem(name);
}

std::vector<std::string> ElementLayerPage::ChosenTypes() const {
    std::vector<std::string> types;
    for (int i = 0; i < batch::kEntityBoxCount; ++i) {
        if (Check1(i).Value() == 1) {
            types.emplace_back(batch::kEntityTypeNames[static_cast<std::size_t>(i)]);
        }
    }
    return types;
}

int ElementLayerPage::BoxValue(int index) const { return Check1(index).Value(); }

bool ElementLayerPage::SetBoxValue(int index, int value) { return Check1(index).SetValue(value); }

std::vector<std::string> ElementLayerPage::LayerListNames() const {
    std::vector<std::string> names;
    const int count = cmbDelRayer.ListCount();
    names.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) names.push_back(ToUtf8(cmbDelRayer.List(i)));
    return names;
}

void ElementLayerPage::AddStoredLayer(const std::string& name) {
    cmbDelRayer.AddItem(toolkit::ToQString(name));
}

bool ElementLayerPage::SetColourOption(int value) {
    const int before = job_.blackMode;
    job_.blackMode = value;
    // The box's Click sets blackMode again from the box.
    if (chcBlack.SetValue(value)) return true;
    job_.blackMode = before;
    return false;
}

}  // namespace tolvaner::ui
