/*
 * Looks each named type up in a small table of dependent records and returns the first whose
 * owners are all missing from the same list.
 */
#include "batch/chain_members.h"

#include <algorithm>
#include <array>

namespace tolvaner::batch {

namespace {

struct ChainMember {
    std::string_view type;
    std::array<std::string_view, 2> owners;  // an empty second owner: one only
    std::string_view ownersText;
};

constexpr std::array<ChainMember, 3> kChainMembers = {{
    {"VERTEX", {"POLYLINE", ""}, "POLYLINE"},
    {"ATTRIB", {"INSERT", ""}, "INSERT"},
    {"SEQEND", {"POLYLINE", "INSERT"}, "POLYLINE or INSERT"},
}};

}  // namespace

std::optional<LoneChainMember> FindLoneChainMember(const std::vector<std::string>& types) {
    const auto named = [&types](std::string_view type) {
        // The empty test keeps an empty string among the types from passing as the unused second
        // owner of VERTEX or ATTRIB.
        return !type.empty() && std::find(types.begin(), types.end(), type) != types.end();
    };
    for (const std::string& type : types) {
        for (const ChainMember& member : kChainMembers) {
            if (type != member.type) continue;
            // One owner is enough: SEQEND with INSERT passes, while SEQEND with only LINE is
            // returned.
            if (!named(member.owners[0]) && !named(member.owners[1])) {
                return LoneChainMember{type, member.ownersText};
            }
        }
    }
    return std::nullopt;
}

}  // namespace tolvaner::batch
