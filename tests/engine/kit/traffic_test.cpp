// Traffic on a small ring road: lane keeping, keeping distance, stopping for obstacles and the
// player, the bus that is switched on to drive its route, and the spawner's counts.
#include "KitFixture.h"

#include "platform/engine/Application.h"
#include "platform/kit/TrafficDriver.h"
#include "platform/kit/TrafficManager.h"
#include "platform/kit/TrafficSpawner.h"
#include "platform/kit/WaypointGraph.h"
#include "platform/render/Camera.h"

#include <cmath>
#include <map>

using kit_test::KitScene;

namespace
{

// A 140 × 90 m block with rounded corners, driven clockwise seen from above, one lane.
std::vector<engine::Vector3> RingLane()
{
    // The lane is a list of points in driving order: four corner arcs of 5 points each, joined by
    // straights of 8, 4, 8 and 4, so 44 points and about 436 m a lap. Tests pick start places by
    // index into this order, so changing the spacing moves their cars.
    std::vector<engine::Vector3> pts;
    // Half sizes: the sides lie at x ±70 and z ±45. In the Vector2 centres below, y holds the
    // world's z.
    const float hx = 70.0f, hz = 45.0f, r = 14.0f;
    const engine::Vector2 centres[4] = {
        {hx - r, hz - r}, {hx - r, -hz + r}, {-hx + r, -hz + r}, {-hx + r, hz - r}};
    // start on the west side heading north (+z), turn east at the top …
    const float startAngles[4] = {180.0f, 90.0f, 0.0f, 270.0f}; // headings round each corner
    (void)startAngles;
    // Angles run from +x towards +z, so a falling angle turns clockwise seen from above. The first
    // arc, about (-56, 31), goes from (-70, 31) at 180° to (-56, 45) at 90° in steps of 22.5°.
    auto arc = [&](engine::Vector2 c, float from, float to)
    {
        for (int i = 0; i <= 4; ++i)
        {
            const float a = (from + (to - from) * i / 4.0f) * engine::kDeg2Rad;
            pts.push_back({c.x + r * std::cos(a), 0.0f, c.y + r * std::sin(a)});
        }
    };
    // Adds only the points between a and b, because the arcs already hold both ends. The northern
    // side is 112 m, so n is 9 and 8 points follow, 12.4 m apart. The ends are taken by value:
    // callers pass pts.back(), and a reference to it would dangle once push_back grows the vector.
    auto straight = [&](engine::Vector3 a, engine::Vector3 b)
    {
        const int n = static_cast<int>(engine::Distance(a, b) / 12.0f);
        for (int i = 1; i < n; ++i)
            pts.push_back(a + (b - a) * (static_cast<float>(i) / n));
    };
    arc(centres[3], 180.0f, 90.0f); // north-west corner, from heading north to heading east
    straight(pts.back(), {hx - r, 0, hz});
    arc(centres[0], 90.0f, 0.0f);
    straight(pts.back(), {hx, 0, -hz + r});
    arc(centres[1], 0.0f, -90.0f);
    straight(pts.back(), {-hx + r, 0, -hz});
    arc(centres[2], -90.0f, -180.0f);
    // Stops short of (-70, 31), the very first point, so the ring holds no point twice.
    straight(pts.back(), {-hx, 0, hz - r});
    return pts;
}

// A scene with the ring lane and a manager that uses it. The members are initialised only after
// the KitScene base, so the scene builder must not write to them; the constructor body fetches
// them from the manager instead.
struct Town : KitScene
{
    std::shared_ptr<kit::WaypointGraph> graph; // set after the scene is built
    kit::TrafficManager* manager;

    explicit Town(std::function<void(engine::Scene&, kit::WaypointGraph&)> build = {})
        : KitScene(
              [build](engine::Scene& s)
              {
                  auto g = std::make_shared<kit::WaypointGraph>();
                  g->addLane(RingLane(), true, 40.0f, "ring");
                  auto* m = s.createObject("Traffic")->addComponent<kit::TrafficManager>();
                  m->graph = g;
                  // Runs last, so a test's own builder finds the lane's nodes and the "Traffic"
                  // object in place. An empty function adds nothing.
                  if (build) build(s, *g);
              },
              "traffic")
    {
        manager = kit::TrafficManager::instance();
        graph = manager->graph;
    }
};

// Sets a car on a node, facing the first node that follows it. The node must have a successor,
// since front() of an empty list is undefined. The default cruise of 45 lies above the ring's 40
// km/h, which leaves the road's limit to hold the car back.
kit::TrafficDriver* TrafficCar(engine::Scene& s, const kit::WaypointGraph& g, int node,
                               const std::string& name, float cruise = 45.0f)
{
    kit::CarSpec spec;
    spec.name = name;
    spec.engineSound = false;
    engine::GameObject* car = kit::BuildCar(s, spec);
    const engine::Vector3 a = g.node(node).position, b = g.node(g.node(node).next.front()).position;
    car->transform().setPositionAndRotation(a + engine::Vector3(0, 0.05f, 0), engine::LookRotation(b - a));
    auto* d = car->addComponent<kit::TrafficDriver>();
    d->cruiseSpeed = cruise;
    return d;
}

TEST(Traffic, DrivesTheLoopForAMinuteWithoutLeavingTheRoad)
{
    Town t([](engine::Scene& s, kit::WaypointGraph& g) { TrafficCar(s, g, 0, "Taxi"); });
    auto* car = engine::FindObjectOfType<kit::CarController>();
    float worst = 0.0f, travelled = 0.0f, fastest = 0.0f;
    engine::Vector3 last = car->transform().position();
    for (int i = 0; i < 60 * 60; ++i)
    {
        // One frame at a time, so that a short swerve or burst of speed shows in the maxima and
        // the distance follows the bends.
        t.app->frames(1);
        const engine::Vector3 p = car->transform().position();
        worst = std::max(worst, t.graph->distanceToRoad(p));
        travelled += engine::Distance(p, last);
        fastest = std::max(fastest, car->speedKmh());
        last = p;
    }
    EXPECT_LT(worst, t.graph->laneWidth * 0.5f) << "stays in its lane";
    // A lap is about 436 m, and a steady 40 km/h would cover some 667 m in the minute.
    EXPECT_GT(travelled, 450.0f) << "more than one lap at town speed";
    EXPECT_LT(fastest, 45.0f) << "keeps to the road's 40 km/h, with a little slack";
    // Leaning at most about 14° from upright when the run ends.
    EXPECT_GT(car->transform().up().y, 0.97f);
}

TEST(Traffic, StopsForAnObstacleAndForThePlayer)
{
    // Filled in by the builder while the Town is being constructed, so it is set by the time the
    // checks use it.
    engine::GameObject* crate = nullptr;
    Town t(
        [&](engine::Scene& s, kit::WaypointGraph& g)
        {
            // Point 6 of the ring is the second on the northern straight, x = -56 + 2 × 12.44,
            // about -31, which leaves the van some 31 m to the crate at x 0.
            TrafficCar(s, g, 6, "Van");
            // on the northern straight, across the lane
            crate = kit_test::Block(s, "Crate", {0.0f, 0.6f, 45.0f}, {2.0f, 1.2f, 1.0f});
        });
    auto* driver = engine::FindObjectOfType<kit::TrafficDriver>();
    auto* car = driver->car();
    t.seconds(25.0f);
    EXPECT_LT(car->speedKmh(), 1.0f);
    // The straight runs along x, so x alone gives the gap. It is measured centre to centre and
    // includes the crate's own half width of 1 m.
    const float gap = std::fabs(crate->transform().position().x - car->transform().position().x);
    EXPECT_GT(gap, 2.4f) << "stopped short of it";
    EXPECT_LT(gap, 12.0f) << "and close enough to be plainly stopped by it";

    // the crate goes, the player steps in front: still stopped
    engine::Destroy(crate);
    engine::GameObject* player = t.scene().createObject("Player");
    player->setTag("Player");
    // Seven metres ahead in the car's own frame, wherever it came to rest.
    player->transform().setPosition(car->transform().transformPoint({0.0f, 0.0f, 7.0f}));
    auto* capsule = player->addComponent<physics::CapsuleCollider>();
    // Half the height of 1.8, which puts the capsule's foot at the object's origin.
    capsule->setCenter({0, 0.9f, 0});
    capsule->setHeight(1.8f);
    capsule->setRadius(0.35f);
    auto* body = player->addComponent<physics::Rigidbody>();
    body->setMass(70.0f);
    // Keeps the capsule from tipping over.
    body->setFreezeRotation(true);
    t.seconds(5.0f);
    EXPECT_LT(car->speedKmh(), 1.0f);
    EXPECT_GT(engine::Distance(car->transform().position(), player->transform().position()), 3.0f);
    engine::Destroy(player);
    t.seconds(6.0f);
    EXPECT_GT(car->speedKmh(), 10.0f) << "drives on once the way is clear";
}

TEST(Traffic, KeepsItsDistanceBehindASlowerCar)
{
    Town t(
        [](engine::Scene& s, kit::WaypointGraph& g)
        {
            // Points 8 and 5 lie about 37 m apart on the straight. At 40 against 20 km/h the gap
            // closes by some 5.6 m a second, so 40 seconds are ample to catch up.
            TrafficCar(s, g, 8, "Slow", 20.0f);
            TrafficCar(s, g, 5, "Fast", 45.0f);
        });
    auto* slow = engine::Find("Slow");
    auto* fast = engine::Find("Fast");
    float closest = 1e9f;
    for (int i = 0; i < 40 * 60; ++i)
    {
        t.app->frames(1);
        closest =
            std::min(closest, engine::Distance(slow->transform().position(), fast->transform().position()));
    }
    EXPECT_GT(closest, 5.5f) << "centre to centre: more than a car length and a gap";
    // Without this upper bound the test would also pass if the fast car never came near.
    EXPECT_LT(closest, 25.0f) << "it did catch up";
}

TEST(Traffic, ScriptedBusDrivesItsRouteOnceSwitchedOn)
{
    Town t(
        [](engine::Scene& s, kit::WaypointGraph&)
        {
            engine::GameObject* bus = kit::BuildBus(s, "Autobus_1");
            // Far north of the ring, which ends at z 45, so the bus has only its own route to
            // follow.
            bus->transform().setPosition({0.0f, 0.05f, 200.0f});
            auto* d = bus->addComponent<kit::TrafficDriver>();
            // About 144 m from the parking place to the last point, so the 40 seconds below ask
            // for an average of only 13 km/h. The route is given before the driver is switched off
            // and must still be there when it is switched on.
            d->setRoute({{0, 0, 230}, {0, 0, 270}, {25, 0, 300}, {60, 0, 300}});
            d->setEnabled(false);
        });
    auto* bus = engine::Find("Autobus_1");
    auto* driver = bus->getComponent<kit::TrafficDriver>();
    t.seconds(3.0f);
    EXPECT_LT(engine::Distance(bus->transform().position(), {0, 0, 200}), 1.0f) << "parked until switched on";
    driver->setEnabled(true);
    t.seconds(40.0f);
    EXPECT_TRUE(driver->finished());
    EXPECT_LT(engine::Distance(bus->transform().position(), {60, 0, 300}), 4.0f);
    EXPECT_LT(bus->getComponent<kit::CarController>()->speedKmh(), 1.0f);
}

TEST(Traffic, SpawnerKeepsTheCountsAroundThePlayerOutOfSight)
{
    // Declared before the Town because the car template keeps a reference to it and is called
    // while frames run, long after the builder has returned.
    int made = 0;
    Town t(
        [&](engine::Scene& s, kit::WaypointGraph&)
        {
            engine::GameObject* player = s.createObject("Player");
            player->transform().setPosition({-70.0f, 0.0f, 0.0f});
            // Looked up by name, since the Town's manager member is not set yet while the builder
            // runs.
            s.findAny("Traffic")->getComponent<kit::TrafficManager>()->player = player;
            auto* sp = s.createObject("Spawner")->addComponent<kit::TrafficSpawner>();
            sp->carCount = 3;
            sp->humanCount = 4;
            sp->spawnMin = 40.0f;
            // The farthest point of the ring is about 144 m from this player, so here only the 40
            // m minimum rules out part of the road.
            sp->spawnMax = 200.0f;
            sp->carTemplates.push_back(
                [&](engine::Scene& sc)
                {
                    kit::CarSpec spec;
                    spec.name = "Traffic" + std::to_string(made++);
                    spec.engineSound = false;
                    return kit::BuildCar(sc, spec);
                });
            sp->humanTemplates.push_back(
                [](engine::Scene& sc)
                {
                    engine::GameObject* h = sc.createObject("Walker");
                    h->setTag("Human");
                    return h;
                });
        });
    // each car is seen the frame it appears, where the spawner put it
    std::map<engine::GameObject*, float> placedAt;
    for (int i = 0; i < 6 * 60; ++i)
    {
        t.app->frames(1);
        // Only the first sighting is stored; afterwards the car drives and its distance says
        // nothing about the spawner.
        for (engine::GameObject* c : t.manager->cars())
            if (!placedAt.count(c)) placedAt[c] = engine::Distance(c->transform().position(), {-70, 0, 0});
    }
    EXPECT_EQ(t.manager->liveCars(), 3);
    EXPECT_EQ(t.manager->liveHumans(), 4);
    // The limits allow a metre either way for movement before the first look. This loop reads the
    // cars through raw pointers, so it has to come before any are destroyed.
    for (auto [c, d] : placedAt)
    {
        EXPECT_GE(d, 39.0f) << c->name();
        EXPECT_LE(d, 201.0f) << c->name();
        EXPECT_NE(c->getComponent<kit::TrafficDriver>(), nullptr) << "spawned cars drive";
    }
    // one run over, one car removed by a script: the counts follow, and the spawner tops up
    engine::Destroy(t.manager->humans().front());
    engine::Destroy(t.manager->cars().front());
    // No frame has run since the two were destroyed, so the counts must drop at once.
    EXPECT_EQ(t.manager->liveCars(), 2);
    EXPECT_EQ(t.manager->liveHumans(), 3);
    t.seconds(3.0f);
    EXPECT_EQ(t.manager->liveCars(), 3);
    EXPECT_EQ(t.manager->liveHumans(), 4);

    // the player leaves for the far end of town: everything left behind goes
    t.manager->player->transform().setPosition({0.0f, 0.0f, 2000.0f});
    t.seconds(3.0f);
    EXPECT_EQ(t.manager->liveCars(), 0) << "no road near the player to spawn on";
    EXPECT_EQ(t.manager->liveHumans(), 0);
}

TEST(Traffic, SpawnerPlacesCarsOutOfTheCamerasSight)
{
    KitScene t(
        [](engine::Scene& s)
        {
            auto g = std::make_shared<kit::WaypointGraph>();
            std::vector<engine::Vector3> lane;
            // A straight open lane of 61 points, driven towards +z and passing the player at the
            // origin.
            for (int z = -300; z <= 300; z += 10)
                lane.push_back({-1.75f, 0.0f, static_cast<float>(z)});
            g->addLane(lane, false);
            auto* m = s.createObject("Traffic")->addComponent<kit::TrafficManager>();
            m->graph = g;
            engine::GameObject* player = s.createObject("Player");
            m->player = player;
            engine::GameObject* cam = s.createObject("Main Camera");
            cam->transform().setPosition({0.0f, 2.0f, 0.0f}); // looking up the road, +z
            // Farther than the 200 m spawn limit, so a car ahead cannot count as hidden merely by
            // distance.
            cam->addComponent<render::Camera>()->setFarClip(1000.0f);
            auto* sp = s.createObject("Spawner")->addComponent<kit::TrafficSpawner>();
            sp->carCount = 6;
            sp->spawnMin = 40.0f;
            sp->spawnMax = 200.0f;
            sp->carTemplates.push_back(
                [](engine::Scene& sc)
                {
                    kit::CarSpec spec;
                    spec.engineSound = false;
                    return kit::BuildCar(sc, spec);
                });
        },
        "spawn-sight");
    std::map<engine::GameObject*, float> placedAt;
    for (int i = 0; i < 5 * 60; ++i)
    {
        t.app->frames(1);
        // Noted at first sight, because cars placed behind drive towards the camera and may pass
        // it later.
        for (engine::GameObject* c : kit::TrafficManager::instance()->cars())
            if (!placedAt.count(c)) placedAt[c] = c->transform().position().z;
    }
    EXPECT_EQ(placedAt.size(), 6u);
    for (auto [c, z] : placedAt)
        EXPECT_LT(z, -39.0f) << "behind the camera, never in front of the player's eyes";
}

TEST(Traffic, SpawnerWaitsForAPlayer)
{
    Town t(
        [](engine::Scene& s, kit::WaypointGraph&)
        {
            auto* sp = s.createObject("Spawner")->addComponent<kit::TrafficSpawner>();
            // A template is supplied, so a lack of cars to build cannot be what keeps the count at
            // zero.
            sp->carTemplates.push_back([](engine::Scene& sc) { return kit::BuildCar(sc); });
        });
    t.seconds(3.0f);
    EXPECT_EQ(t.manager->liveCars(), 0);
}

} // namespace
