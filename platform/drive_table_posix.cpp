// The default drive table of a POSIX machine: one drive, C:, on "/".

#include "platform/drive_table.h"

namespace tolvaner::platform {

DriveTable DriveTable::System() {
    DriveTable table;
    table.Add('C', "/");
    return table;
}

}  // namespace tolvaner::platform
