// The road graph's JSON: what the town builder writes, and the messages for bad files.
#include "platform/kit/WaypointGraph.h"

#include <gtest/gtest.h>

namespace
{

// Loads road graphs from JSON text and checks the nodes, their outgoing links and the distance
// queries, then the refusal of broken input. On failure loadJson and loadFile return false and
// fill the error string, in which the tests look for a phrase. A graph that loaded well is also
// written with toJson and read into a second one, which must match it node by node.
TEST(WaypointGraph, ReadsNodesLinksAndLanes)
{
    kit::WaypointGraph g;
    std::string error;
    ASSERT_TRUE(g.loadJson(R"({
        "laneWidth": 3.2,
        "nodes": [{"id": "a", "position": [0, 20, 0], "speed": 30},
                  {"id": 7, "position": [0, 20, 50]}],
        "links": [{"from": "a", "to": 7, "twoWay": true}, {"from": "7", "to": "ring/0"}],
        "lanes": [{"id": "ring", "points": [[0, 20, 60], [40, 20, 60], [40, 20, 100]], "loop": true, "speed": 20}]
    })",
                           error))
        << error;
    EXPECT_FLOAT_EQ(g.laneWidth, 3.2f);
    // Two listed nodes plus three lane points, which become nodes ring/0 to ring/2. The numeric id
    // 7 is found under the text "7".
    ASSERT_EQ(g.size(), 5);
    const int a = g.find("a"), b = g.find("7"), r0 = g.find("ring/0"), r2 = g.find("ring/2");
    ASSERT_GE(a, 0);
    ASSERT_GE(r2, 0);
    EXPECT_FLOAT_EQ(g.node(a).speedKmh, 30.0f);
    // Node 7 gives no speed, so this is the default.
    EXPECT_FLOAT_EQ(g.node(b).speedKmh, 50.0f);
    EXPECT_FLOAT_EQ(g.node(r0).speedKmh, 20.0f);
    EXPECT_EQ(g.node(a).next, std::vector<int>{b});
    // Order counts in this comparison: the way back to a comes from the twoWay link, the way to r0
    // from the second link.
    EXPECT_EQ(g.node(b).next, (std::vector<int>{a, r0}));
    EXPECT_EQ(g.node(r2).next, std::vector<int>{r0}) << "the lane loops";
    EXPECT_EQ(g.nearest({1, 20, 49}), b);
    // The link from a to 7 runs along x = 0 from z 0 to 50, so a point at x 3, z 25 is 3 from the
    // road, although both nodes are over 25 away.
    EXPECT_NEAR(g.distanceToRoad({3, 20, 25}), 3.0f, 1e-4f);

    // what it writes reads back the same
    kit::WaypointGraph copy;
    ASSERT_TRUE(copy.loadJson(g.toJson(), error)) << error;
    ASSERT_EQ(copy.size(), g.size());
    for (int i = 0; i < g.size(); ++i)
    {
        EXPECT_EQ(copy.node(i).id, g.node(i).id);
        EXPECT_EQ(copy.node(i).next, g.node(i).next);
        EXPECT_EQ(copy.node(i).position, g.node(i).position);
    }
}

struct BadFile
{
    const char* name;
    const char* json;
    const char* message; // a part of the error
};

class WaypointGraphErrors : public ::testing::TestWithParam<BadFile>
{
};

TEST_P(WaypointGraphErrors, RefusesTheWholeFileAndSaysWhy)
{
    kit::WaypointGraph g;
    // With one node already in the graph, a failed load can be seen to leave it alone, even when
    // valid nodes come before the bad part, as in UnknownEnd.
    g.addNode({1, 2, 3});
    std::string error;
    EXPECT_FALSE(g.loadJson(GetParam().json, error));
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    EXPECT_EQ(g.size(), 1) << "the graph it had is kept";
}

INSTANTIATE_TEST_SUITE_P(
    Files, WaypointGraphErrors,
    ::testing::Values(
        BadFile{"NotJson", "{nodes:", "not valid JSON"}, BadFile{"NotAnObject", "[1, 2]", "JSON object"},
        BadFile{"NoId", R"({"nodes": [{"position": [0, 0, 0]}]})", "node 0 needs an \"id\""},
        BadFile{"ShortPosition", R"({"nodes": [{"id": "a", "position": [0, 0]}]})", "\"position\""},
        BadFile{"TwiceTheSameId",
                R"({"nodes": [{"id": "a", "position": [0,0,0]}, {"id": "a", "position": [1,0,0]}]})",
                "used twice"},
        BadFile{"UnknownEnd",
                R"({"nodes": [{"id": "a", "position": [0,0,0]}], "links": [{"from": "a", "to": "b"}]})",
                "unknown waypoint \"b\""},
        BadFile{"SelfLink",
                R"({"nodes": [{"id": "a", "position": [0,0,0]}], "links": [{"from": "a", "to": "a"}]})",
                "to itself"},
        BadFile{"BadSpeed", R"({"nodes": [{"id": "a", "position": [0,0,0], "speed": -5}]})", "bad \"speed\""},
        BadFile{"OnePointLane", R"({"lanes": [{"points": [[0,0,0]]}]})", "at least two"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WaypointGraph, MissingFileSaysWhichFile)
{
    kit::WaypointGraph g;
    std::string error;
    EXPECT_FALSE(g.loadFile("/nonexistent/roads.json", error));
    EXPECT_NE(error.find("/nonexistent/roads.json"), std::string::npos);
}

} // namespace
