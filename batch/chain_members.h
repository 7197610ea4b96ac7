#pragma once
// The records that belong to an entity before them: a POLYLINE's VERTEX
// records and an INSERT's ATTRIB records, each chain ended by a SEQEND.
// The filter removes them with their dropped entity (FilterEntities); named
// as types of their own, without that entity, they would be removed alone
// and leave a chain that no DXF reader opens. Nothing here fails.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvaner::batch {

struct LoneChainMember {
    std::string type;         // VERTEX, ATTRIB or SEQEND, as named
    std::string_view owners;  // the entities it belongs to: "POLYLINE", "INSERT", or both
};

// The first of `types` that is a chain member named without an entity it
// belongs to; nothing when there is none. Names are compared exactly.
std::optional<LoneChainMember> FindLoneChainMember(const std::vector<std::string>& types);

}  // namespace tolvaner::batch
