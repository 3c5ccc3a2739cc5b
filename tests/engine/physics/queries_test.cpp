// Ray casts, sphere casts and overlaps.
#include "Fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace physics_test;
using testing_support::TestApp;

TEST(Queries, ADownwardRayReportsTheGroundAndItsTag)
{
    TestApp app([&](Scene& s) { Ground(s, "Interiors"); }, "phys");
    physics::RaycastHit hit;
    ASSERT_TRUE(physics::Raycast({2, 1.1f, 3}, {0, -1, 0}, 2.0f, hit));
    EXPECT_EQ(hit.gameObject->tag(), "Interiors");
    EXPECT_NEAR(hit.distance, 1.1f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_EQ(hit.rigidbody, nullptr);
    // too short to reach
    EXPECT_FALSE(physics::Raycast({2, 1.1f, 3}, {0, -1, 0}, 1.0f, hit));
}

TEST(Queries, TriggersAreHitOrIgnoredAndLayerMasksFilter)
{
    TestApp app(
        [&](Scene& s)
        {
            Ground(s)->setLayer(8);
            TriggerBox(s, "zone", {0, 1, 0}, {2, 1, 2});
        },
        "phys");
    physics::RaycastHit hit;
    ASSERT_TRUE(physics::Raycast({0, 3, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.gameObject->name(), "zone");
    ASSERT_TRUE(physics::Raycast({0, 3, 0}, {0, -1, 0}, 10, hit, physics::Layers::kAll,
                                 physics::QueryTriggers::Ignore));
    EXPECT_EQ(hit.gameObject->name(), "ground");
    EXPECT_FALSE(physics::Raycast({0, 3, 0}, {0, -1, 0}, 10, hit, ~physics::LayerBit(8),
                                  physics::QueryTriggers::Ignore));
}

TEST(Queries, ASphereCastUpFindsALowCeilingButNotTheCastersOwnCapsule)
{
    TestApp app(
        [&](Scene& s)
        {
            Ground(s);
            GameObject* ceiling = s.createObject("ceiling");
            ceiling->transform().setPosition({0, 1.6f, 0});
            ceiling->addComponent<physics::BoxCollider>()->setSize({4, 0.1f, 4});
            GameObject* player = s.createObject("player"); // crouched under it
            player->transform().setPosition({0, 0, 0});
            auto* capsule = player->addComponent<physics::CapsuleCollider>();
            capsule->setHeight(0.9f);
            capsule->setRadius(0.3f);
            capsule->setCenter({0, 0.45f, 0});
            player->addComponent<physics::Rigidbody>()->setFreezeRotation(true);
        },
        "phys");
    Steps(app, 5);
    // the headroom test of a crouching character: half its radius, up to standing height
    const float r = 0.15f;
    physics::RaycastHit hit;
    ASSERT_TRUE(physics::SphereCast({0, r, 0}, r, {0, 1, 0}, 1.8f - r, hit, physics::Layers::kAll,
                                    physics::QueryTriggers::Ignore));
    EXPECT_EQ(hit.gameObject->name(), "ceiling");
    EXPECT_NEAR(hit.distance, 1.55f - 2 * r, 0.02f);
    // the ground probe starts inside the character's own capsule and still finds the floor
    ASSERT_TRUE(physics::Raycast({0, 0.1f, 0}, {0, -1, 0}, 0.3f, hit));
    EXPECT_EQ(hit.gameObject->name(), "ground");
    // a ceiling out of reach is not found
    EXPECT_FALSE(physics::SphereCast({0, r, 0}, r, {0, 1, 0}, 1.0f, hit, physics::Layers::kAll,
                                     physics::QueryTriggers::Ignore));
}

TEST(Queries, ACapsuleResizedAtRunTimeIsHitAtItsNewHeight)
{
    physics::CapsuleCollider* capsule = nullptr;
    TestApp app(
        [&](Scene& s)
        {
            GameObject* player = s.createObject("player");
            capsule = player->addComponent<physics::CapsuleCollider>();
            capsule->setRadius(0.3f);
            capsule->setHeight(1.8f);
            capsule->setCenter({0, 0.9f, 0});
        },
        "phys");
    physics::RaycastHit hit;
    ASSERT_TRUE(physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_NEAR(hit.point.y, 1.8f, 0.01f);
    capsule->setHeight(0.9f); // crouch: half the height, half the centre
    capsule->setCenter({0, 0.45f, 0});
    ASSERT_TRUE(physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_NEAR(hit.point.y, 0.9f, 0.01f);
}

TEST(Queries, OverlapSphereListsWhatItTouchesInCreationOrder)
{
    TestApp app(
        [&](Scene& s)
        {
            Ground(s);
            TriggerBox(s, "zone", {0, 1, 0}, {1, 1, 1});
            Ball(s, "ball", {0.5f, 1, 0}, 0.3f)->getComponent<physics::Rigidbody>()->setUseGravity(false);
            Ball(s, "far", {10, 1, 0}, 0.3f)->getComponent<physics::Rigidbody>()->setUseGravity(false);
        },
        "phys");
    std::vector<std::string> names;
    for (physics::Collider* c : physics::OverlapSphere({0, 0.5f, 0}, 0.7f))
        names.push_back(c->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"ground", "zone", "ball"}));
    names.clear();
    for (physics::Collider* c :
         physics::OverlapSphere({0, 0.5f, 0}, 0.7f, physics::Layers::kAll, physics::QueryTriggers::Ignore))
        names.push_back(c->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"ground", "ball"}));
}

// A ramp rising one metre per metre along x, 10 m square, cut into a fine grid of triangles.
void FineRamp(physics::MeshCollider& mesh, int cells)
{
    std::vector<engine::Vector3> v;
    std::vector<uint32_t> idx;
    const float step = 10.0f / static_cast<float>(cells);
    for (int i = 0; i <= cells; ++i)
        for (int j = 0; j <= cells; ++j)
            v.push_back({i * step, i * step, -5.0f + j * step});
    const auto at = [cells](int i, int j) { return static_cast<uint32_t>(i * (cells + 1) + j); };
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j)
            idx.insert(idx.end(),
                       {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i, j + 1)});
    mesh.setMesh(std::move(v), std::move(idx));
}

TEST(Queries, ManyStillMeshesLoadedAtOnceAreHitWhereTheyLie)
{
    // enough triangles at once that the world builds their trees side by side, at several scales
    constexpr int kRamps = 12;
    const float scales[] = {1.0f, 0.5f, 2.0f};
    std::vector<GameObject*> ramps;
    TestApp app(
        [&](Scene& s)
        {
            for (int k = 0; k < kRamps; ++k)
            {
                GameObject* r = s.createObject("ramp" + std::to_string(k));
                r->transform().setPosition({k * 30.0f, 0, 0});
                r->transform().setLocalScale({1, scales[k % 3], 1});
                FineRamp(*r->addComponent<physics::MeshCollider>(), 40); // 3200 triangles
                ramps.push_back(r);
            }
        },
        "phys");
    physics::RaycastHit hit;
    for (int k = 0; k < kRamps; ++k)
    {
        ASSERT_TRUE(physics::Raycast({k * 30.0f + 4, 40, 1}, {0, -1, 0}, 50, hit)) << k;
        EXPECT_EQ(hit.gameObject, ramps[k]);
        EXPECT_NEAR(hit.point.y, 4.0f * scales[k % 3], 1e-3f) << k;
    }
    // one placed again on its own later, with a new height, is hit at its new height
    ramps[0]->transform().setLocalScale({1, 3, 1});
    app.frames(3); // the world looks at moved statics when it steps
    ASSERT_TRUE(physics::Raycast({4, 40, 1}, {0, -1, 0}, 50, hit));
    EXPECT_NEAR(hit.point.y, 12.0f, 1e-3f);
}

// Still colliders are looked at only when their transform says it moved: each way of moving one
// is seen at the next step, however often it moves and whatever else shares its object.
TEST(Queries, AStillColliderMovedAnyWayIsHitAtItsNewPlace)
{
    GameObject *street = nullptr, *sign = nullptr, *pair = nullptr;
    TestApp app(
        [&](Scene& s)
        {
            street = s.createObject("street");
            sign = s.createObject("sign", &street->transform());
            sign->addComponent<physics::BoxCollider>()->setSize({1, 1, 1});
            pair = s.createObject("pair");
            pair->addComponent<physics::BoxCollider>()->setSize({1, 1, 1});
            auto* second = pair->addComponent<physics::BoxCollider>();
            second->setSize({1, 1, 1});
            second->setCenter({0, 0, 5});
        },
        "phys");
    auto topAt = [](float x, float z)
    {
        physics::RaycastHit hit;
        return physics::Raycast({x, 50, z}, {0, -1, 0}, 100, hit) ? hit.point.y : -1.0f;
    };
    EXPECT_NEAR(topAt(0, 0), 0.5f, 0.02f); // within the margin Bullet keeps round a pair of boxes

    struct Move
    {
        const char* what;
        std::function<void()> move;
        float x, z, top; // where the ray looks, and the top it must find there
    };
    const Move moves[] = {
        {"the parent lifted", [&] { street->transform().setPosition({0, 2, 0}); }, 0, 0, 2.5f},
        {"the sign itself slid", [&] { sign->transform().setLocalPosition({10, 0, 0}); }, 10, 0, 2.5f},
        {"moved twice before a step", [&]
         {
             sign->transform().setLocalPosition({20, 0, 0});
             sign->transform().setLocalPosition({20, 4, 0});
         },
         20, 0, 6.5f},
        {"read between moves", [&]
         {
             sign->transform().setLocalPosition({30, 0, 0});
             (void)sign->transform().position();
             sign->transform().setLocalPosition({30, 1, 0});
         },
         30, 0, 3.5f},
        {"both colliders of one object", [&] { pair->transform().setPosition({-20, 3, 0}); }, -20, 5, 3.5f},
    };
    for (const Move& m : moves)
    {
        m.move();
        app.frames(2);
        EXPECT_NEAR(topAt(m.x, m.z), m.top, 0.02f) << m.what;
    }
    EXPECT_NEAR(topAt(-20, 0), 3.5f, 0.02f) << "the object's first collider";

    // a collider taken off is forgotten: its object moving on harms nothing, the other follows
    engine::Destroy(pair->getComponents<physics::BoxCollider>()[1]);
    app.frames(1);
    pair->transform().setPosition({-40, 0, 0});
    app.frames(2);
    EXPECT_NEAR(topAt(-40, 0), 0.5f, 0.02f);
    EXPECT_LT(topAt(-40, 5), 0.0f);
}

TEST(Queries, AStaticMeshIsHitOnItsTriangles)
{
    TestApp app(
        [&](Scene& s)
        {
            GameObject* hill = s.createObject("hill");
            hill->setTag("Grass");
            hill->transform().setPosition({0, 20, 0});
            // a ramp rising one metre per metre along x
            hill->addComponent<physics::MeshCollider>()->setMesh(
                {{0, 0, -5}, {10, 10, -5}, {10, 10, 5}, {0, 0, 5}}, {0, 1, 2, 0, 2, 3});
        },
        "phys");
    physics::RaycastHit hit;
    ASSERT_TRUE(physics::Raycast({4, 40, 0}, {0, -1, 0}, 50, hit));
    EXPECT_EQ(hit.gameObject->tag(), "Grass");
    EXPECT_NEAR(hit.point.y, 24.0f, 1e-3f);
    EXPECT_FALSE(physics::Raycast({12, 40, 0}, {0, -1, 0}, 50, hit));
}
