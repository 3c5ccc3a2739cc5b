// The town's props as the game wires them: each loose prop knocks loose with the crash of its own
// material and carries no body until then, the gates hang on hinges only once bumped, the fountain
// and the main camera have their distance switches, the static town is split into its drawing
// layers, and what the kit makes (traffic cars, pedestrians) carries distance removal.
#include "support/WiredTown.h"

#include "scenes/town/TownScene.h"
#include "scenes/wiring/Props.h"
#include "world/AIcar_randomcolor.h"
#include "world/DestroyGameObject.h"
#include "world/Layer_Distance.h"
#include "world/Rigidbody_Joint_forDoors.h"
#include "world/Rigidbody_forObjects_and_destroy.h"
#include "world/fountain_distance.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/kit/TrafficSpawner.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace
{
using engine::GameObject;

// Checks how the wired town is put together, mostly by reading components off its objects rather
// than by playing. The suite builds one town, keeps it in a static pointer and lends its scene to
// the tests, so whatever a test adds to it must also be taken away. Tests find objects by name,
// fetch the component of interest and stop at an ASSERT before following that component's pointer.
// The first two read what the scene already holds; the last makes a car and a walker from the
// spawner's templates and destroys them again.
class TownProps : public testing::Test
{
protected:
    static void SetUpTestSuite() { town_ = std::make_unique<testing_support::WiredTown>("town-props"); }
    // Dropped here rather than left to static destruction at exit, when other globals may already
    // be gone.
    static void TearDownTestSuite() { town_.reset(); }
    static engine::Scene& scene() { return town_->scene(); }
    static std::unique_ptr<testing_support::WiredTown> town_;
};
std::unique_ptr<testing_support::WiredTown> TownProps::town_;

TEST_F(TownProps, EachLoosePropCrashesInItsOwnMaterialAndCarriesNoBodyUntilBumped)
{
    // which way each gate may swing: into its yard only, or both ways where there is none
    const std::map<std::string, std::pair<float, float>> swing = {
        {"Gate_yard", {-90.0f, 0.0f}}, {"Gate_home", {0.0f, 90.0f}}, {"Gate_meadow", {-90.0f, 90.0f}}};
    // Keyed by the part of a prop's name before its first underscore; the value is the name of the
    // sound clip.
    const std::map<std::string, std::string> crash = {
        {"Bin", "crash_plastic"}, {"Sign", "crash_metal"}, {"Bench", "crash_wood"}, {"Fence", "crash_wood"}};
    std::map<std::string, int> seen;
    int gates = 0;
    GameObject* props = scene().findAny("Props");
    ASSERT_NE(props, nullptr);
    for (engine::Transform* c : props->transform().children())
    {
        GameObject& o = c->gameObject();
        // Stands before the branches below, so it also holds for gates and for props of kinds the
        // table doesn't list.
        EXPECT_EQ(o.getComponent<physics::Rigidbody>(), nullptr) << o.name();
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        if (o.name().rfind("Gate_", 0) == 0)
        {
            auto* gate = o.getComponent<Rigidbody_Joint_forDoors>();
            ASSERT_NE(gate, nullptr) << o.name();
            EXPECT_TRUE(gate->vehicle_s);
            ASSERT_TRUE(swing.count(o.name())) << o.name();
            EXPECT_EQ(gate->angle_min_limit, swing.at(o.name()).first) << o.name();
            EXPECT_EQ(gate->angle_max_limit, swing.at(o.name()).second) << o.name();
            ++gates;
            continue;
        }
        // "Bin_2" gives "Bin"; a name without an underscore gives npos and is kept whole.
        const std::string kind = o.name().substr(0, o.name().find('_'));
        if (!crash.count(kind)) continue;
        auto* loose = o.getComponent<Rigidbody_forObjects_and_destroy>();
        ASSERT_NE(loose, nullptr) << o.name();
        EXPECT_TRUE(loose->vehicle_s) << o.name();
        ASSERT_TRUE(loose->DestroySound) << o.name();
        EXPECT_EQ(loose->DestroySound->name(), crash.at(kind)) << o.name();
        EXPECT_GT(loose->destroytime, 2.0f) << "long enough to watch it tumble";
        EXPECT_EQ(o.layer(), town::kSmallPropLayer) << o.name();
        ++seen[kind];
    }
    // Without this count, a kind that had vanished from the town would pass, since the loop above
    // would have nothing to check.
    for (const auto& [kind, clip] : crash)
        EXPECT_GT(seen[kind], 0) << kind;
    EXPECT_EQ(gates, 3);
}

TEST_F(TownProps, TheFountainAndTheCameraHaveTheirDistancesAndTheTownItsLayers)
{
    GameObject* fountain = scene().findAny("Fountain");
    ASSERT_NE(fountain, nullptr);
    auto* spray = fountain->getComponent<fountain_distance>();
    ASSERT_NE(spray, nullptr);
    EXPECT_EQ(spray->main_camera.get(), scene().findAny("Main Camera"));

    auto* layers = scene().findAny("Main Camera")->getComponent<Layer_Distance>();
    ASSERT_NE(layers, nullptr);
    // Equality with the wiring's own table shows it reached the camera; the checks below then pin
    // what the table must contain.
    EXPECT_EQ(layers->distances, wiring::TownLayerDistances());
    for (int l : {town::kSmallPropLayer, town::kTreeLayer, town::kBuildingLayer})
        EXPECT_GT(layers->distances[static_cast<size_t>(l)], 0.0f) << l;
    EXPECT_EQ(layers->distances[0], 0.0f) << "roads and ground to the far plane";

    // Looks at the direct children of "Static"; one child on a layer is enough to put it in the
    // set.
    std::set<int> staticLayers;
    for (engine::Transform* c : scene().findAny("Static")->transform().children())
        staticLayers.insert(c->gameObject().layer());
    for (int l : {0, town::kSmallPropLayer, town::kTreeLayer, town::kBuildingLayer})
        EXPECT_TRUE(staticLayers.count(l)) << "static geometry on layer " << l;
}

TEST_F(TownProps, WhatTheKitMakesCarriesDistanceRemovalAndTrafficPaintsItself)
{
    auto* spawner = scene().findObjectOfType<kit::TrafficSpawner>();
    ASSERT_NE(spawner, nullptr);
    ASSERT_FALSE(spawner->carTemplates.empty());
    ASSERT_FALSE(spawner->humanTemplates.empty());
    // No frame is run between making the pair and destroying it, so the checks see them as
    // instantiate leaves them.
    GameObject* car = scene().instantiate(spawner->carTemplates.front(), {0, -500, 0}, {});
    GameObject* walker = scene().instantiate(spawner->humanTemplates.front(), {10, -500, 0}, {});
    for (GameObject* o : {car, walker})
    {
        auto* cull = o->getComponent<DestroyGameObject>();
        ASSERT_NE(cull, nullptr) << o->name();
        // The reference has to lead to the new copy itself; one still aimed at the template would
        // fail here.
        EXPECT_EQ(cull->myRoot.get(), o);
        EXPECT_FLOAT_EQ(cull->clearDistance, 150.0f);
    }
    EXPECT_TRUE(car->getComponent<DestroyGameObject>()->vehicle);
    EXPECT_NE(car->getComponent<DestroyGameObject>()->myBody.get(), nullptr);
    EXPECT_TRUE(walker->getComponent<DestroyGameObject>()->human);
    EXPECT_EQ(car->getComponentsInChildren<AIcar_randomcolor>().size(), 1u) << "one painter";
    // The town is shared by the suite, so the two copies must not stay in it.
    engine::Destroy(car);
    engine::Destroy(walker);
}

} // namespace
