#pragma once
// The bytes of a file to write, handed to the writer piece by piece, so that
// whoever makes them need not hold the file whole.

#include <functional>
#include <string_view>

#include "platform/fs_status.h"

namespace tolvaner::platform {

class FileContent {
public:
    using Put = std::function<FsStatus(std::string_view piece)>;
    virtual ~FileContent() = default;
    // Calls put with each piece in order; the first failure it returns ends
    // the pieces and is returned.
    virtual FsStatus WriteTo(const Put& put) const = 0;
};

// A content that is one text already.
class WholeContent final : public FileContent {
public:
    explicit WholeContent(std::string_view text) : text_(text) {}
    FsStatus WriteTo(const Put& put) const override { return put(text_); }

private:
    std::string_view text_;
};

}  // namespace tolvaner::platform
