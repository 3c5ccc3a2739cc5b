// A 40 m square of ground with a wall across the middle: agents must walk around it.
#include "support/TestApp.h"

#include "platform/engine/GameObject.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/Navigation.h"

#include <gtest/gtest.h>
#include <recastnavigation/DetourCrowd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

using engine::Vector3;
using testing_support::TestApp;

namespace
{

void BuildYard(engine::Scene& s)
{
    auto* ground = s.createObject("Ground");
    ground->addComponent<nav::NavMeshSource>()->setBox(Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
    auto* wall = s.createObject("Wall");
    wall->transform().setPosition(Vector3(0, 1.5f, -4));
    auto* src = wall->addComponent<nav::NavMeshSource>();
    src->setWalkable(false);
    src->setBox(Vector3(0), Vector3(1, 3, 24)); // z -16..8: the way round is at z > 8
    s.system<nav::Navigation>().build();
}

nav::NavMeshAgent* AddWalker(engine::Scene& s, const Vector3& at, float speed = 2.0f)
{
    auto* o = s.createObject("Walker");
    o->transform().setPosition(at);
    auto* a = o->addComponent<nav::NavMeshAgent>();
    a->setSpeed(speed);
    return a;
}

// A walker in the yard sent to the far side of its wall, with its path found.
nav::NavMeshAgent* WalkerSentRoundTheWall(TestApp& app)
{
    auto* agent = AddWalker(app.scene(), Vector3(-3, 0, 0));
    app.frames(1);
    agent->setDestination(Vector3(3, 0, 0));
    app.frames(3);
    return agent;
}

} // namespace

TEST(NavMeshAgent, WalksAroundTheWallToItsDestinationAndStops)
{
    TestApp app(BuildYard, "nav");
    auto* agent = AddWalker(app.scene(), Vector3(-10, 0, 0));
    app.frames(1);
    ASSERT_TRUE(agent->setDestination(Vector3(10, 0, 0)));
    float maxZ = -100.0f;
    float minX = 100.0f;
    bool pendingSeen = agent->pathPending();
    for (int i = 0; i < 60 * 40 && engine::Distance(agent->transform().position(), Vector3(10, 0, 0)) > 0.3f;
         ++i)
    {
        app.frames(1);
        const Vector3 p = agent->transform().position();
        maxZ = std::max(maxZ, p.z);
        if (std::abs(p.x) < 0.8f) minX = std::min(minX, std::abs(p.z));
    }
    app.frames(30);
    const Vector3 end = agent->transform().position();
    EXPECT_NEAR(end.x, 10.0f, 0.3f);
    EXPECT_NEAR(end.z, 0.0f, 0.3f);
    EXPECT_GT(maxZ, 8.0f) << "the agent went through the wall";
    EXPECT_LT(engine::Magnitude(agent->desiredVelocity()), 0.1f);
    EXPECT_LT(agent->remainingDistance(), 0.3f);
    EXPECT_FALSE(agent->pathPending());
    EXPECT_TRUE(pendingSeen);
}

TEST(NavMeshAgent, RemainingDistanceFollowsThePathNotTheStraightLine)
{
    TestApp app(BuildYard, "nav");
    auto* agent = WalkerSentRoundTheWall(app);
    ASSERT_FALSE(agent->pathPending());
    EXPECT_GT(agent->remainingDistance(), 16.0f); // round the end of the wall at z 8, not 6 m across
}

// The distance comes from the corners the crowd worked out at its last step: whatever changes the
// agent's way between two steps (a new goal, a jump, a halt) must be seen by the very next
// question, not the step after.
TEST(NavMeshAgent, RemainingDistanceIsMeasuredAfreshWhenTheWayChangesWithinAStep)
{
    TestApp app(BuildYard, "nav");
    auto* agent = WalkerSentRoundTheWall(app);
    ASSERT_GT(agent->remainingDistance(), 16.0f); // round the wall; now kept for this step

    agent->setDestination(Vector3(-3, 0, 5)); // this side of the wall, about 5 m on
    EXPECT_NEAR(agent->remainingDistance(), engine::Distance(agent->nextPosition(), Vector3(-3, 0, 5)), 0.3f);
    app.frames(3);
    ASSERT_LT(agent->remainingDistance(), 5.5f);

    ASSERT_TRUE(agent->warp(Vector3(-10, 0, -12)));
    EXPECT_NEAR(agent->remainingDistance(), engine::Distance(Vector3(-10, 0, -12), Vector3(-3, 0, 5)), 0.3f);
    app.frames(3);
    agent->resetPath();
    EXPECT_EQ(agent->remainingDistance(), 0.0f);

    agent->setDestination(Vector3(3, 0, 0));
    app.frames(3);
    const float across = engine::Distance(agent->nextPosition(), Vector3(3, 0, 0));
    ASSERT_GT(agent->remainingDistance(), across + 5.0f); // round the wall
    agent->setIsStopped(true); // a halted agent no longer follows its path: the straight way to the goal
    EXPECT_NEAR(agent->remainingDistance(), across, 0.3f);
}

// A slalom of walls: the way from one end to the other turns more often than the crowd looks
// ahead, so its length is unknown (infinite) until the last bends; a walker that moves while the
// distance is above its stopping distance still gets there and stops.
TEST(NavMeshAgent, ALongWindingWayIsOfUnknownLengthUntilItsLastBends)
{
    TestApp app(
        [](engine::Scene& s)
        {
            auto* ground = s.createObject("Ground");
            ground->addComponent<nav::NavMeshSource>()->setBox(Vector3(0, -0.5f, 0), Vector3(70, 1, 20));
            for (int i = 0; i < 6; ++i)
            {
                auto* wall = s.createObject("Wall");
                wall->transform().setPosition(Vector3(-25.0f + 10.0f * i, 1.5f, i % 2 ? 2.0f : -2.0f));
                auto* src = wall->addComponent<nav::NavMeshSource>();
                src->setWalkable(false);
                src->setBox(Vector3(0), Vector3(1, 3, 16)); // leaves a gap at one side, the other each time
            }
            s.system<nav::Navigation>().build();
        },
        "nav");
    auto* agent = AddWalker(app.scene(), Vector3(-32, 0, 0), 4.0f);
    agent->setStoppingDistance(0.5f);
    app.frames(1);
    ASSERT_TRUE(agent->setDestination(Vector3(32, 0, 0)));
    app.frames(3);
    ASSERT_FALSE(agent->pathPending());
    EXPECT_TRUE(std::isinf(agent->remainingDistance()));

    bool sawKnown = false;
    for (int i = 0; i < 60 * 60 && agent->remainingDistance() > agent->stoppingDistance(); ++i)
    {
        app.frames(1);
        const float d = agent->remainingDistance();
        if (std::isfinite(d))
        {
            sawKnown = true;
            EXPECT_GE(d + 0.3f, engine::Distance(agent->nextPosition(), Vector3(32, 0, 0)));
        }
    }
    EXPECT_TRUE(sawKnown);
    EXPECT_LT(engine::Distance(agent->transform().position(), Vector3(32, 0, 0)), 1.0f);
}

TEST(NavMeshAgent, StoppedAgentStaysPutAndResumes)
{
    TestApp app(BuildYard, "nav");
    auto* still = AddWalker(app.scene(), Vector3(-10, 0, 10));
    auto* halted = AddWalker(app.scene(), Vector3(-10, 0, -18));
    still->setIsStopped(true);
    app.frames(1);
    still->setDestination(Vector3(10, 0, 10));
    halted->setDestination(Vector3(10, 0, -18));
    app.frames(30);
    halted->setIsStopped(true);
    app.frames(30); // braking
    const Vector3 a = still->transform().position();
    const Vector3 b = halted->transform().position();
    app.seconds(2.0f);
    EXPECT_LT(engine::Distance(still->transform().position(), a), 1e-3f);
    EXPECT_NEAR(a.x, -10.0f, 1e-3f);
    EXPECT_LT(engine::Distance(halted->transform().position(), b), 1e-3f);
    EXPECT_LT(engine::Magnitude(halted->desiredVelocity()), 0.01f);

    halted->setIsStopped(false);
    app.seconds(1.0f);
    EXPECT_GT(halted->transform().position().x, b.x + 1.0f);
}

TEST(NavMeshAgent, WithoutUpdatePositionTheBodyStaysAndNextPositionMoves)
{
    TestApp app(BuildYard, "nav");
    auto* agent = AddWalker(app.scene(), Vector3(-10, 0, 10));
    agent->setUpdatePosition(false);
    agent->setUpdateRotation(false);
    app.frames(1);
    agent->setDestination(Vector3(10, 0, 10));
    app.seconds(1.0f);
    EXPECT_NEAR(agent->transform().position().x, -10.0f, 1e-4f);
    EXPECT_GT(agent->nextPosition().x, -9.0f);
    EXPECT_NEAR(engine::Angle(agent->transform().rotation(), engine::Quaternion(1, 0, 0, 0)), 0.0f, 1e-3f);
}

TEST(NavMeshAgent, FollowsABodyThatSomethingElseMoves)
{
    TestApp app(BuildYard, "nav");
    auto* agent = AddWalker(app.scene(), Vector3(-10, 0, 10));
    app.frames(1);
    agent->setDestination(Vector3(10, 0, 10));
    for (int i = 0; i < 30; ++i)
    {
        // Root motion stand-in: the body is pushed 1 cm per frame, whatever the agent wants.
        engine::Transform& t = agent->transform();
        t.setPosition(t.position() + Vector3(0.01f, 0, 0));
        app.frames(1);
    }
    EXPECT_NEAR(agent->transform().position().x, -9.7f, 0.02f);
    EXPECT_LT(engine::Distance(agent->nextPosition(), agent->transform().position()), 0.1f);
}

TEST(NavMeshAgent, WarpJumpsAndDisabledAgentsLeaveTheCrowd)
{
    TestApp app(BuildYard, "nav");
    auto* agent = AddWalker(app.scene(), Vector3(-10, 0, 10));
    app.frames(1);
    EXPECT_TRUE(agent->warp(Vector3(12, 0, -12)));
    EXPECT_NEAR(agent->nextPosition().x, 12.0f, 0.01f);
    EXPECT_NEAR(agent->transform().position().z, -12.0f, 0.01f);
    auto& navigation = app.scene().system<nav::Navigation>();
    EXPECT_EQ(navigation.agentCount(), 1);
    agent->setEnabled(false);
    EXPECT_EQ(navigation.agentCount(), 0);
    app.frames(2);
    agent->setEnabled(true);
    app.frames(1);
    EXPECT_TRUE(agent->isOnNavMesh());
}

TEST(NavMesh, SamplingFindsTheNearestPointWithinTheRadiusAndArea)
{
    TestApp app(BuildYard, "nav");
    struct Case
    {
        const char* name;
        Vector3 point;
        float radius;
        int mask;
        bool found;
    };
    const Case cases[] = {
        {"above the ground", {3, 2, 3}, 5, 1, true},
        {"inside the wall's footprint", {0, 0.5f, 0}, 3, 1, true},
        {"too far above", {3, 9, 3}, 5, 1, false},
        {"outside the yard", {60, 0, 0}, 5, 1, false},
        {"an area no polygon has", {3, 0, 3}, 5, 2, false},
        {"every area", {3, 0, 3}, 5, nav::kAllAreas, true},
    };
    for (const Case& c : cases)
    {
        nav::NavMeshHit hit;
        EXPECT_EQ(nav::SamplePosition(c.point, c.radius, c.mask, hit), c.found) << c.name;
        EXPECT_EQ(hit.hit, c.found) << c.name;
        if (!c.found) continue;
        EXPECT_NEAR(hit.position.y, 0.0f, 0.25f) << c.name;
        EXPECT_LE(hit.distance, c.radius) << c.name;
        EXPECT_FALSE(std::abs(hit.position.x) < 0.5f + 0.25f && hit.position.z < 8.0f)
            << c.name << ": on the wall";
        EXPECT_EQ(hit.mask & 1, 1) << c.name;
    }
}

TEST(NavMesh, TriangulationCoversTheYardButNotTheWall)
{
    TestApp app(BuildYard, "nav");
    const nav::NavMeshTriangulation t = nav::CalculateTriangulation();
    ASSERT_FALSE(t.indices.empty());
    EXPECT_EQ(t.indices.size() % 3, 0u);
    EXPECT_EQ(t.areas.size(), t.indices.size() / 3);
    Vector3 lo(1e9f), hi(-1e9f);
    for (const Vector3& v : t.vertices)
    {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    // kept off the drop at the edge by about an agent's radius and a cell or two
    EXPECT_NEAR(lo.x, -19.4f, 0.5f);
    EXPECT_NEAR(hi.z, 19.4f, 0.5f);
    EXPECT_NEAR(hi.y, 0.0f, 0.25f);
    for (size_t i = 0; i < t.indices.size(); i += 3)
    {
        const Vector3 c =
            (t.vertices[t.indices[i]] + t.vertices[t.indices[i + 1]] + t.vertices[t.indices[i + 2]]) / 3.0f;
        EXPECT_FALSE(std::abs(c.x) < 0.5f && c.z > -15.5f && c.z < 7.5f) << "a triangle on the wall";
    }
}

TEST(NavMesh, SecondLoadReadsTheCacheAndABrokenCacheIsRebuilt)
{
    TestApp app(BuildYard, "nav");
    auto& navigation = app.scene().system<nav::Navigation>();
    EXPECT_EQ(navigation.mesh().source(), nav::NavBuildSource::Built);
    const int polys = navigation.mesh().polygonCount();
    const auto files = std::filesystem::directory_iterator(nav::Navigation::CacheDir());
    std::string cacheFile;
    for (const auto& f : files)
        cacheFile = f.path().string();
    ASSERT_FALSE(cacheFile.empty());

    ASSERT_TRUE(navigation.build());
    EXPECT_EQ(navigation.mesh().source(), nav::NavBuildSource::Cache);
    EXPECT_EQ(navigation.mesh().polygonCount(), polys);

    // Another geometry gets another key.
    nav::NavMeshGeometry g = navigation.gatherSources();
    nav::NavMeshSettings changed = navigation.settings();
    changed.agentRadius = 0.5f;
    EXPECT_NE(nav::NavMesh::CacheKey(g, changed), nav::NavMesh::CacheKey(g, navigation.settings()));

    {
        std::fstream f(cacheFile, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(40);
        f.write("garbage!garbage!", 16);
    }
    std::filesystem::resize_file(cacheFile, 60);
    engine::Debug::Clear();
    ASSERT_TRUE(navigation.build());
    EXPECT_EQ(navigation.mesh().source(), nav::NavBuildSource::Built);
    EXPECT_TRUE(engine::Debug::Contains("unreadable"));
    EXPECT_EQ(navigation.mesh().polygonCount(), polys);
}

TEST(NavMesh, SceneWithoutWalkableGeometryAnswersNothing)
{
    TestApp app({}, "nav");
    nav::NavMeshHit hit;
    EXPECT_FALSE(nav::SamplePosition(Vector3(0), 10, 1, hit));
    EXPECT_TRUE(nav::CalculateTriangulation().vertices.empty());
    auto* agent = AddWalker(app.scene(), Vector3(0));
    app.frames(2);
    EXPECT_FALSE(agent->setDestination(Vector3(5, 0, 0)));
    EXPECT_EQ(agent->transform().position(), Vector3(0));
}

TEST(NavMeshAgent, AnUnreachableGoalLeadsAsNearAsTheGroundGoesAndThenStill)
{
    TestApp app(
        [](engine::Scene& s)
        {
            s.createObject("Ground")->addComponent<nav::NavMeshSource>()->setBox(Vector3(0, -0.5f, 0),
                                                                                 Vector3(40, 1, 40));
            // A raised platform with no steps: walkable on top, out of reach from the ground.
            s.createObject("Platform")
                ->addComponent<nav::NavMeshSource>()
                ->setBox(Vector3(12, 1.5f, 12), Vector3(6, 3, 6));
            s.system<nav::Navigation>().build();
        },
        "nav");
    auto* agent = AddWalker(app.scene(), Vector3(-10, 0, -10));
    app.frames(1);
    ASSERT_TRUE(agent->setDestination(Vector3(12, 3, 12)));
    app.seconds(20.0f);
    const Vector3 p = agent->transform().position();
    EXPECT_NEAR(p.y, 0.0f, 0.3f);
    EXPECT_LT(engine::Distance(Vector3(p.x, 0, p.z), Vector3(12, 0, 12)), 4.5f); // at the platform's foot
    EXPECT_LT(engine::Magnitude(agent->desiredVelocity()), 0.1f);
    EXPECT_FALSE(agent->pathPending());
}

TEST(NavMeshAgent, AStandingAgentLeavesARestingBodyWhereItsPhysicsHoldsIt)
{
    TestApp app(BuildYard, "nav");
    auto* agent = AddWalker(app.scene(), Vector3(-10, 0, 10));
    app.frames(5);
    // A capsule resting on the real ground sits a little above the mesh's approximate surface.
    EXPECT_NEAR(agent->transform().position().y, 0.0f, 0.11f); // on the mesh, a cell at most above
    const float resting = agent->transform().position().y + 0.12f;
    agent->transform().setPosition(agent->transform().position() + Vector3(0, 0.12f, 0));
    for (int i = 0; i < 60; ++i)
    {
        app.frames(1);
        ASSERT_NEAR(agent->transform().position().y, resting, 1e-4f) << "the agent pulled the body down";
    }
    agent->setDestination(Vector3(-5, 0, 10));
    app.seconds(1.0f);
    EXPECT_GT(agent->transform().position().x, -9.0f); // walking again, the agent moves the body
}

TEST(NavMesh, DamagedCachesAreRebuiltAndNeverReachDetourUnchecked)
{
    TestApp app(BuildYard, "nav");
    auto& navigation = app.scene().system<nav::Navigation>();
    const int polys = navigation.mesh().polygonCount();
    std::string cacheFile;
    for (const auto& f : std::filesystem::directory_iterator(nav::Navigation::CacheDir()))
        cacheFile = f.path().string();
    ASSERT_FALSE(cacheFile.empty());
    std::ifstream in(cacheFile, std::ios::binary);
    const std::vector<unsigned char> good((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    ASSERT_GT(good.size(), 200u);
    uint64_t key = 0;
    std::memcpy(&key, good.data() + 8, sizeof key);
    const std::vector<unsigned char> payload(good.begin() + 32, good.end());

    std::mt19937 random(7);
    auto corrupt = [&random](std::vector<unsigned char> bytes, size_t from)
    {
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < flips; ++i)
            bytes[from + random() % (bytes.size() - from)] ^= static_cast<unsigned char>(1 + random() % 255);
        return bytes;
    };
    auto write = [&cacheFile](const std::vector<unsigned char>& bytes)
    {
        std::ofstream(cacheFile, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    // small corruptions anywhere in the file: the checksum catches them and the mesh is rebuilt
    for (int i = 0; i < 100; ++i)
    {
        write(corrupt(good, 0));
        ASSERT_TRUE(navigation.build()) << i;
        EXPECT_EQ(navigation.mesh().source(), nav::NavBuildSource::Built) << i;
        EXPECT_EQ(navigation.mesh().polygonCount(), polys) << i;
    }
    // corruptions behind a valid checksum (a file made to pass it): the counts and indices are
    // checked before Detour sees a tile; the first tile's header and polygons take the most
    nav::NavMesh mesh;
    for (int i = 0; i < 2000; ++i)
    {
        std::vector<unsigned char> bad = corrupt(payload, 0);
        if (i % 2 == 0)
        {
            bad = payload;
            const size_t first = 28 + 4 + 4; // parameters, tile count, the first tile's size
            for (int k = 0; k < 3; ++k)
                bad[first + random() % std::min<size_t>(400, bad.size() - first)] ^=
                    static_cast<unsigned char>(1 + random() % 255);
        }
        if (mesh.loadCacheBytes(nav::NavMesh::WrapCache(bad, key), key))
        {
            nav::NavMeshHit hit;
            mesh.samplePosition(Vector3(0, 0, 0), 50.0f, 1, hit); // what it accepted can be queried
        }
    }
    EXPECT_TRUE(mesh.loadCacheBytes(good, key)) << "the file as saved loads";
}

namespace
{
// Beyond the end of the wall the yard is open from z 8 to 20: walkers cross it from x -15 to 15.
struct Berth
{
    const char* label;
    Vector3 from, velocity; // where the obstacle starts and how its object is moved each frame
};

const Berth kBerths[] = {
    {"standing in the way", Vector3(0, 0, 14), Vector3(0)},
    {"coming head-on", Vector3(8, 0, 14), Vector3(-1.0f, 0, 0)},
    {"crossing the path", Vector3(0, 0, 19), Vector3(0, 0, -0.4f)}, // there when the walker is
};
} // namespace

TEST(NavMeshObstacle, WalkersKeepTheirBerthFromItAndNeverMoveIt)
{
    for (const Berth& b : kBerths)
    {
        TestApp app(BuildYard, "nav");
        auto* walker = AddWalker(app.scene(), Vector3(-15, 0, 14), 1.4f);
        auto* o = app.scene().createObject("Player");
        o->transform().setPosition(b.from);
        auto* berth = o->addComponent<nav::NavMeshObstacle>();
        berth->setRadius(0.7f);
        app.frames(1);
        ASSERT_TRUE(walker->setDestination(Vector3(15, 0, 14)));
        float closest = 100.0f;
        Vector3 expected = b.from;
        for (int i = 0; i < 60 * 30; ++i)
        {
            if (i < 60 * 20) expected += b.velocity / 60.0f; // then it stands
            o->transform().setPosition(expected);
            app.frames(1);
            ASSERT_LT(engine::Distance(o->transform().position(), expected), 1e-4f)
                << b.label << ": the crowd moved it";
            const Vector3 d = walker->transform().position() - o->transform().position();
            closest = std::min(closest, std::hypot(d.x, d.z));
        }
        EXPECT_TRUE(berth->inCrowd()) << b.label;
        EXPECT_GT(closest, 0.85f) << b.label
                                  << ": the walker's 0.3 m and the berth's 0.7 m, all but touching";
        EXPECT_LT(engine::Distance(walker->transform().position(), Vector3(15, 0, 14)), 0.6f)
            << b.label << ": and it still gets where it was going";
    }
}

TEST(NavMeshObstacle, LeavesTheCrowdOffTheMeshAndWhileSwitchedOff)
{
    TestApp app(BuildYard, "nav");
    AddWalker(app.scene(), Vector3(-15, 0, 14));
    auto* o = app.scene().createObject("Player");
    o->transform().setPosition(Vector3(5, 0, 14));
    auto* berth = o->addComponent<nav::NavMeshObstacle>();
    auto& navigation = app.scene().system<nav::Navigation>();
    app.frames(2);
    ASSERT_TRUE(berth->inCrowd());
    auto inCrowd = [&]
    {
        int n = 0;
        for (int i = 0; i < navigation.crowd()->getAgentCount(); ++i)
            n += navigation.crowd()->getAgent(i)->active ? 1 : 0;
        return n;
    };
    EXPECT_EQ(inCrowd(), 2);

    o->transform().setPosition(Vector3(5, 0, 30)); // 10 m off the yard's edge
    app.frames(1);
    EXPECT_FALSE(berth->inCrowd());
    EXPECT_EQ(inCrowd(), 1);
    o->transform().setPosition(Vector3(5, 0, 19.8f)); // back on the yard at a jump
    app.frames(1);
    EXPECT_TRUE(berth->inCrowd());
    EXPECT_LT(engine::Magnitude(berth->velocity()), 0.01f) << "its return is no walk";

    berth->setEnabled(false);
    EXPECT_FALSE(berth->inCrowd());
    EXPECT_EQ(inCrowd(), 1);
    EXPECT_EQ(navigation.obstacleCount(), 0);
    berth->setEnabled(true);
    app.frames(1);
    EXPECT_TRUE(berth->inCrowd());
}
