#pragma once
// The job of one run, kept for the life of the window: what to remove, which
// files, where the results go, and the file in hand. Texts are UTF-8; layer
// names stay text, compared with each drawing's names as that drawing's
// encoding decodes them. The lists are fixed tables (text_table.h): each run
// rewrites their counts and the entries up to them and clears nothing.

#include <string>

#include "batch/entity_table.h"
#include "batch/text_table.h"

namespace tolvaner::batch {

inline constexpr int MaxLayers = 256;
inline constexpr int MaxFiles = 260;

// saveMode values: where the result of a file goes (destination_names.h).
inline constexpr int kSaveOverSource = 1;      // over the source file itself
inline constexpr int kSaveDollarPrefixed = 2;  // DstPath + "\$" + name
inline constexpr int kSaveSameName = 3;        // DstPath + "\" + name
inline constexpr int kSaveAskEachName = 4;     // asked for each file

// writeAllowed values.
inline constexpr int kAllowed = -1;
inline constexpr int kNotAllowed = 0;

struct BatchJob {
    // The entity type names to remove, at most one per entity box.
    TextTable<kEntityBoxCount> DelElement;
    // The layer names to remove; slot 0 is written to the settings file as it is.
    TextTable<MaxLayers> DelLayer;
    int blackMode = 0;  // 1: the colour values (code 62) of kept entities become 7

    std::string SosPath;          // source folder, a full path
    TextTable<MaxFiles> SosFile;  // chosen file names, without folder, in list order
    std::string DstPath;          // destination folder, a full path
    int saveMode = 0;             // 1 to 4; 0 while none is chosen
    TextTable<MaxFiles> DstFile;  // destination path of the file in the same slot of SosFile

    // The file in hand.
    std::string SosFullName;
    std::string DstFullName;
    int writeAllowed = kNotAllowed;  // kAllowed or kNotAllowed; the run starts it allowed
};

}  // namespace tolvaner::batch
