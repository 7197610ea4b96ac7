#pragma once
// Where each result goes, by saveMode. Paths are joined as plain text: the
// folder, "\" (or "\$" in mode 2) and the name, with no test whether the
// folder already ends in "\", so a drive's root folder gives two backslashes
// (the file system accepts them, as Windows does). Nothing here fails.

#include <optional>
#include <string>
#include <string_view>

#include "batch/batch_job.h"

namespace tolvaner::batch {

// The destination of the file `name` in SosPath, or nothing when saveMode is
// outside 1 to 4. In mode 4 it is the path that the name question offers.
std::optional<std::string> DestinationPath(int saveMode, std::string_view sosPath,
                                           std::string_view dstPath, std::string_view name);

// For each file 1 to the count of SosFile: DstFile(i) := its destination by
// saveMode, or, while no mode is chosen, whatever DstFile(i) held. Then the
// count of DstFile := the count of SosFile.
void BuildDestinationNames(BatchJob& job);

}  // namespace tolvaner::batch
