#pragma once
// The filter's result, held as what it changes in the source: the source's
// lines go out but for the dropped runs of lines and the lines whose value
// is replaced (a colour value's "     7"), each line followed by CR LF. No
// copy of the file is made: the writer takes the kept runs from the source
// as it writes, through one small buffer that is reused from file to file.
// A result is valid while the source it was made from is unchanged.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_content.h"

namespace tolvaner::engine {

class ResultRuns final : public platform::FileContent {
public:
    // The bytes a writer is given at once, at most, but for a longer run of
    // source lines that ends in CR LF already, which goes out as it stands.
    static constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

    // A result of the whole source, changed nowhere yet. crLfThroughout:
    // every LF in source has a CR before it.
    void Start(std::string_view source, bool crLfThroughout);
    // No result and no memory: after a file whose filter failed.
    void Clear();

    // The source lines from `from` up to the one starting at `to` do not go
    // out. Calls come in source order, their ranges apart.
    void Drop(std::size_t from, std::size_t to);
    // The source line from `from` up to the next one at `to` goes out as the
    // colour value "     7".
    void ReplaceWithColourSeven(std::size_t from, std::size_t to);

    // Every piece of the result, in order (platform::FileContent).
    platform::FsStatus WriteTo(const Put& put) const override;
    // The whole result as one text, for the callers that need it so.
    std::string Text() const;

private:
    // One change: `kept` source bytes since the end of the change before go
    // out as they are, then `length` bytes are dropped or replaced. Eight
    // bytes a change, in blocks of a fixed size, so that the changes of a
    // large file take a twentieth of it at most and never a copy of them all.
    struct Change {
        std::uint32_t kept;
        std::uint32_t length;  // the top bit: replaced by "     7", else dropped
    };
    static constexpr std::uint32_t kReplaced = std::uint32_t{1} << 31;
    static constexpr std::size_t kBlockChanges = 16384;

    void Add(std::size_t from, std::size_t to, bool replaced);
    template <typename Visit>
    void EachChange(Visit visit) const;

    std::string_view source_;
    bool crLf_ = true;
    std::vector<std::vector<Change>> blocks_;
    std::size_t usedBlocks_ = 0;  // blocks_ beyond these are kept for the next file
    std::size_t end_ = 0;         // where the last change ends in the source
    mutable std::string piece_;   // the reused buffer of WriteTo
};

}  // namespace tolvaner::engine
