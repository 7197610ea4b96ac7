#pragma once
// The layers of drawings by their names as read: a file's layer values are
// decoded in its own encoding, so that values whose bytes differ but read as
// one name ("tracé" and "trac\U+00E9") are one layer, as the filter takes
// them. A value that does not decode stays a layer of its own, which no
// listed name matches. The command line's layer listing, the window's
// preview and its layer dialog all read the drawings through this.
// Nothing fails.

#include <string>
#include <vector>

#include "engine/dxf_line_buffer.h"
#include "engine/record_tally.h"
#include "engine/text_encoding.h"
#include "platform/file_system.h"

namespace tolvaner::batch {

struct NamedLayer {
    bool hasOwnLayer = true;               // false: the records that have no layer
    std::string name;                      // UTF-8, as decoded
    bool decoded = true;                   // false: some byte of the value read as no character
    std::vector<engine::TypeCount> types;  // type names as decoded, in order of appearance
    int files = 1;                         // in how many drawings (DrawingLayers)

    int Records() const;
    int Removed() const;
    bool operator==(const NamedLayer&) const = default;
};

// One file's records by layer name, in the order the layers first appear.
std::vector<NamedLayer> LayersByName(const std::vector<engine::LayerCount>& layers,
                                     engine::DxfTextEncoding encoding);

// The layers of several drawings together.
class DrawingLayers {
public:
    void AddFile(const std::vector<NamedLayer>& fileLayers);
    // By name in code point order (the bytes of UTF-8 sort so); the records
    // without a layer last.
    std::vector<NamedLayer> Sorted() const;

private:
    std::vector<NamedLayer> layers_;
};

struct UnreadDrawing {
    std::string name;     // as chosen
    std::string message;  // what a run would show for it
    std::string reason;
};

struct DrawingLayersResult {
    std::vector<NamedLayer> layers;  // DrawingLayers::Sorted
    int drawings = 0;                // the drawings read
    std::vector<UnreadDrawing> unread;
};

// Reads each file of `folder` (a run's SosPath and SosFile) as a run reads
// it, with the same line limit, and takes its layers; a file that a run
// could not read or would refuse is listed with the run's message for it.
DrawingLayersResult ReadDrawingLayers(platform::FileSystem& fs, const std::string& folder,
                                      const std::vector<std::string>& names,
                                      engine::DxfLineBuffer& sourceLines, int maxLines);

}  // namespace tolvaner::batch
