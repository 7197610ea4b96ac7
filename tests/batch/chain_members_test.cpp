// Which chain members a list of types names without the entity they belong to.
#include "batch/chain_members.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvaner::batch {
namespace {

TEST(ChainMembers, AMemberIsLoneWithoutAnEntityItBelongsTo) {
    struct Case {
        std::vector<std::string> types;
        const char* lone;    // nullptr: none
        const char* owners;  // of the lone one
    };
    const Case cases[] = {
        {{"SEQEND"}, "SEQEND", "POLYLINE or INSERT"},
        {{"LINE", "VERTEX"}, "VERTEX", "POLYLINE"},
        {{"ATTRIB", "POLYLINE"}, "ATTRIB", "INSERT"},
        {{"VERTEX", "INSERT"}, "VERTEX", "POLYLINE"},
        {{"POLYLINE", "ATTRIB", "VERTEX"}, "ATTRIB", "INSERT"},
        {{"SEQEND", "INSERT"}, nullptr, nullptr},
        {{"POLYLINE", "SEQEND", "VERTEX"}, nullptr, nullptr},
        {{"INSERT", "ATTRIB", "SEQEND"}, nullptr, nullptr},
        {{"LINE", "TEXT"}, nullptr, nullptr},
        // Types are compared exactly, as the filter compares them.
        {{"seqend", "Vertex"}, nullptr, nullptr},
        {{"VERTEX", "polyline"}, "VERTEX", "POLYLINE"},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const auto& type : c.types) trace += type + " ";
        SCOPED_TRACE(trace);
        const auto lone = FindLoneChainMember(c.types);
        ASSERT_EQ(lone.has_value(), c.lone != nullptr);
        if (!lone) continue;
        EXPECT_EQ(lone->type, c.lone);
        EXPECT_EQ(lone->owners, c.owners);
    }
}

}  // namespace
}  // namespace tolvaner::batch
