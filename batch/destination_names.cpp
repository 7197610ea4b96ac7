/*
 * Builds result paths from folder, separator and name by save mode, and fills the destination
 * table slot for slot with the source table, so that one index serves both.
 */
#include "batch/destination_names.h"

namespace tolvaner::batch {

namespace {

std::string Joined(std::string_view folder, std::string_view separator, std::string_view name) {
    std::string path;
    path.reserve(folder.size() + separator.size() + name.size());
    path.append(folder).append(separator).append(name);
    return path;
}

}  // namespace

std::optional<std::string> DestinationPath(int saveMode, std::string_view sosPath,
                                           std::string_view dstPath, std::string_view name) {
    switch (saveMode) {
        case kSaveOverSource:
            return Joined(sosPath, "\\", name);
        case kSaveDollarPrefixed:
            // With the folder C:\out and the name a.dxf this gives C:\out\$a.dxf, where mode 3
            // gives C:\out\a.dxf.
            return Joined(dstPath, "\\$", name);
        case kSaveSameName:
        case kSaveAskEachName:
            return Joined(dstPath, "\\", name);
        default:
            return std::nullopt;
    }
}

void BuildDestinationNames(BatchJob& job) {
    // Files are held in slots 1 to the count; slot 0 is left alone.
    int n = job.SosFile.Count();
    for (int i = 1; i <= n; ++i) {
        if (auto path = DestinationPath(job.saveMode, job.SosPath, job.DstPath, job.SosFile[i])) {
            job.DstFile[i] = std::move(*path);
        }
    }
    job.DstFile.SetCount(n);
}

}  // namespace tolvaner::batch
