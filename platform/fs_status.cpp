#include "platform/fs_status.h"

namespace tolvaner::platform {

const char* Describe(FsError error) {
    switch (error) {
        case FsError::None:
            return "no error";
        case FsError::InvalidPath:
            return "invalid path";
        case FsError::NotFound:
            return "not found";
        case FsError::NotAFolder:
            return "not a folder";
        case FsError::AccessDenied:
            return "access denied";
        case FsError::ReadOnly:
            return "read-only file";
        case FsError::AlreadyExists:
            return "already exists";
        case FsError::NotEmpty:
            return "folder not empty";
        case FsError::InUse:
            return "folder in use as the current directory";
        case FsError::NoSpace:
            return "no space left on the device";
        case FsError::TooLarge:
            return "file too large";
        case FsError::Io:
            return "input/output error";
    }
    return "unknown error";
}

}  // namespace tolvaner::platform
