#pragma once
// The File menu's 実行前の確認 and 図面のレイヤー.
//
// 実行前の確認 gathers and checks the job as the run button does, then shows
// what the run would do (batch::PreviewRun, with the run's own options) in
// the window's PreviewDialog. Its 実行 gathers and previews again: when that
// equals what is shown, the dialog closes and RunBatch runs the job; when
// anything changed (a drawing, a destination that came or went), the user is
// told, the dialog shows the new preview, and nothing runs.
//
// 図面のレイヤー reads the files chosen on page 2 (batch::ReadDrawingLayers)
// and shows their layers; 追加 puts the checked names into the layer list
// through ElementLayerPage::AddLayers, the page's own rules.
//
// Error policy: nothing reaches the caller; the user is told.

#include <string_view>

namespace tolvaner::ui {

class frmdxf;

inline constexpr std::string_view kPreviewChangedText =
    "確認の後で図面か保存先が変わりました。新しい内容を表示しますので、もう一度確認してください。";

void ShowPreview(frmdxf& window);
void RunFromPreview(frmdxf& window);
void ShowDrawingLayers(frmdxf& window);

}  // namespace tolvaner::ui
