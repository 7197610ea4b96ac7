#include "ui/destination_page.h"

#include "ui/frmdxf.h"
#include "ui/toolkit/control_setup.h"

namespace tolvaner::ui {
namespace {

toolkit::ControlArray<toolkit::Frame> MakeNamingFrame(QWidget* frame) {
    toolkit::ControlArray<toolkit::Frame> frames;
    frames.Add(frame, toolkit::IndexedName(QStringLiteral("fraDstFileName"), 0),
               QStringLiteral("保存ﾌｧｲﾙ名"), toolkit::TwipsRect{105, 1365, 2535, 1485});
    return frames;
}

// The four naming options, top to bottom: save modes 1 to 4.
toolkit::ControlArray<toolkit::OptionButton> MakeNamingOptions(QWidget* frame) {
    const QString captions[] = {
        QStringLiteral("同じﾌｧｲﾙ名で上書き保存"),
        QStringLiteral("｢$｣+元のﾌｧｲﾙ名で保存"),
        QStringLiteral("同名で別ﾌｫﾙﾀﾞｰに保存"),
        QStringLiteral("名前を指定して保存"),
    };
    toolkit::ControlArray<toolkit::OptionButton> options;
    for (int i = 0; i < 4; ++i) {
        options.Add(frame, toolkit::IndexedName(QStringLiteral("optDstFileName"), i), captions[i],
                    toolkit::TwipsRect{105, 210 + 315 * i, 2325, 225});
    }
    return options;
}

}  // namespace

DestinationPage::DestinationPage(frmdxf& window, QWidget* frame, platform::FileSystem& fs)
    : fraDstDir(frame, QStringLiteral("fraDstDir"), QStringLiteral("保存先ﾌｫﾙﾀﾞｰ"),
                {105, 210, 4635, 960}),
      txtDstDir(fraDstDir.Widget(), QStringLiteral("txtDstDir"), {105, 315, 4425, 540},
                toolkit::TextBoxStyle::MultiLine),
      fraDstFileName(MakeNamingFrame(frame)),
      optDstFileName(MakeNamingOptions(fraDstFileName(0).Widget())),
      lstDstDrv(frame, QStringLiteral("lstDstDrv"), {2730, 1260, 2115, 300}, fs),
      lstDstDir(frame, QStringLiteral("lstDstDir"), {2730, 1680, 2115, 2190}, fs),
      cmdMakeDir(frame, QStringLiteral("cmdMakeDir"), QStringLiteral("ﾌｫﾙﾀﾞｰ追加"),
                 {210, 3045, 1170, 330}),
      cmdDelDir(frame, QStringLiteral("cmdDelDir"), QStringLiteral("ﾌｫﾙﾀﾞｰ消去"),
                {1365, 3045, 1170, 330}),
      txtNewDir(frame, QStringLiteral("txtNewDir"), {210, 3465, 2325, 330}),
      window_(window) {
    txtNewDir.SetVisible(false);
}

}  // namespace tolvaner::ui
