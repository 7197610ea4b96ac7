#pragma once
// Whether a gathered job can run: the four checks of the run button in their
// order, then the two limits of the tables. The first that fails gives the
// message to show; the caller shows it and starts nothing (no button hidden,
// no file read). Nothing here fails otherwise.

#include <optional>
#include <string_view>

#include "batch/batch_job.h"

namespace tolvaner::batch {

inline constexpr std::string_view kNoFilesMessage = "ﾌｧｲﾙが選択されていません。";
inline constexpr std::string_view kNoElementsMessage = "削除要素が選択されていません。";
inline constexpr std::string_view kNoLayersMessage = "ﾚｲﾔｰNo が選択されていません｡ ";
inline constexpr std::string_view kNoDestinationMessage = "保存先ﾌｫﾙﾀﾞｰ が選択されていません｡ ";
inline constexpr std::string_view kTooManyFilesMessage = "選択できるﾌｧｲﾙは 260 個までです｡ ";
inline constexpr std::string_view kTooManyLayersMessage = "ﾚｲﾔｰNo は 256 個までです｡ ";

// In order: no file, no entity type, no layer, no destination folder; then
// more files than MaxFiles or more layer names than MaxLayers offered to the
// last gathering (the tables hold only their capacity, see TextTable::Found).
// Nothing when the job may run.
std::optional<std::string_view> CheckJob(const BatchJob& job);

}  // namespace tolvaner::batch
