#pragma once
// While a FolderMemo lives, the folders that paths name are resolved (every
// link on the way followed by the kernel's rule) once on this thread, and the
// answer is used again: a run walks its source and destination folders once,
// not for every file. A folder a replace writes into is opened once too, and
// held: a folder made a link meanwhile, or moved, is still reached as it was
// when first resolved (one removed meanwhile is opened again by its path).
// Memos nest; the last one to end forgets and closes.

namespace tolvaner::platform {

class FolderMemo {
public:
    FolderMemo();
    ~FolderMemo();
    FolderMemo(const FolderMemo&) = delete;
    FolderMemo& operator=(const FolderMemo&) = delete;
};

}  // namespace tolvaner::platform
