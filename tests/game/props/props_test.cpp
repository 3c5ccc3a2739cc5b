// The town's small props and street-life helpers on small fixtures: distance removal of far-off
// people and cars, props knocked loose by a bump, the fountain's distance switch, the camera's
// per-layer draw distances, the traffic painter and re-parenting by name.
#include "support/TestApp.h"

#include "world/AIcar_randomcolor.h"
#include "world/DestroyGameObject.h"
#include "world/DestroyTimeObject.h"
#include "world/Layer_Distance.h"
#include "world/Parent_to_GameObject.h"
#include "world/Rigidbody_forObjects_and_destroy.h"
#include "world/fountain_distance.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/Clips.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/kit/TrafficManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
using engine::GameObject;
using engine::Vector3;

// gtest wants a std::string from the name generator. Case names must be unique within a suite and
// made of letters, digits and underscores, so keep to that when adding rows.
std::string CaseName(const char* name)
{
    return name;
}

// Unrotated, so it looks along +z, which is why the fixtures put things ahead at positive z. The
// far clip of 1000 is what the layer cases with distance zero are measured against.
GameObject* Camera(engine::Scene& s, const Vector3& at)
{
    GameObject* o = s.createObject("Main Camera");
    o->setTag("MainCamera");
    o->transform().setPosition(at);
    o->addComponent<render::Camera>()->setFarClip(1000.0f);
    return o;
}

// Creates a new material on each call, so repainting one box cannot change the colour of another.
render::MeshRenderer* Box(GameObject& o, const engine::Color& colour = {0.5f, 0.5f, 0.5f, 1})
{
    return o.addComponent<render::MeshRenderer>(render::Mesh::Box({1, 1, 1}),
                                                render::Material::Create("box", colour));
}

// ---- distance removal ----------------------------------------------------------------------

struct CullCase
{
    const char* name;
    // The player stands at the origin, so this is practically the distance as well: 151 ahead and
    // 1 up is about 151.003 m.
    float ahead;  // metres along the camera's view from the player (negative: behind it)
    bool vehicle; // a traffic car, else a pedestrian
    // When false the player object still exists but the traffic manager is not told of it.
    bool player;  // the kit has a player to measure from
    bool removed; // gone after two looks
};

class DistanceRemoval : public testing::TestWithParam<CullCase>
{
};

// The player and the camera at the origin looking along +z, one registered pedestrian or car.
struct Street
{
    kit::TrafficManager* tm = nullptr;
    GameObject* camera = nullptr;
    GameObject* other = nullptr;
    engine::Ref<GameObject> kept; // reads null once the removal has destroyed it

    // Builds the whole scene for one case. The pedestrian or car is registered with the manager
    // after its remover is set up, so the live count starts at 1 and can be seen to drop.
    void build(engine::Scene& s, float ahead, bool vehicle, bool player)
    {
        camera = Camera(s, {0, 1.5f, 0});
        GameObject* p = s.createObject("Player");
        tm = s.createObject("TrafficManager")->addComponent<kit::TrafficManager>();
        if (player) tm->player = p;
        other = s.createObject(vehicle ? "Traffic_car" : "Pedestrian");
        kept = other;
        other->transform().setPosition({0, 1.0f, ahead});
        // The remover is wired by hand. Exactly one of human and vehicle is set, and it has to
        // agree with the register call below, because live() reads the count of that same kind.
        auto* cull = other->addComponent<DestroyGameObject>();
        cull->myRoot = other;
        cull->myBody = Box(*other);
        cull->human = !vehicle;
        cull->vehicle = vehicle;
        if (vehicle)
            tm->registerCar(other);
        else
            tm->registerHuman(other);
    }
    int live(bool vehicle) const { return vehicle ? tm->liveCars() : tm->liveHumans(); }
};

TEST_P(DistanceRemoval, GoesOnlyWhenFarAndOutOfSightKeepingTheLiveCount)
{
    const CullCase& c = GetParam();
    Street st;
    testing_support::TestApp app([&](engine::Scene& s) { st.build(s, c.ahead, c.vehicle, c.player); },
                                 "cull");
    // Makes sure the registration counted, otherwise a 0 at the end would prove nothing.
    ASSERT_EQ(st.live(c.vehicle), 1);
    // Cases that stay are given the same time as cases that go, so staying is not just a removal
    // that has yet to happen.
    app.seconds(3.2f);
    EXPECT_EQ(st.kept.get() == nullptr, c.removed);
    // The object and the count must change together: a removal that left the count at 1 would fail
    // here even though the object is gone.
    EXPECT_EQ(st.live(c.vehicle), c.removed ? 0 : 1);
}

// 149 and 151 m bracket the removal distance, both behind the camera or with the far one also
// tried in view. The last row is far and out of sight and would qualify, but stays because there
// is no player to measure from.
INSTANTIATE_TEST_SUITE_P(Props, DistanceRemoval,
                         testing::Values(CullCase{"far_on_screen_stays", 151.0f, false, true, false},
                                         CullCase{"far_behind_goes", -151.0f, false, true, true},
                                         CullCase{"near_behind_stays", -149.0f, false, true, false},
                                         CullCase{"far_car_behind_goes", -200.0f, true, true, true},
                                         CullCase{"no_player_stays", -400.0f, false, false, false}),
                         [](const testing::TestParamInfo<CullCase>& i) { return CaseName(i.param.name); });

TEST(DistanceRemovalInView, APedestrianOnScreenGoesWithinALookOnceTheCameraTurnsAway)
{
    Street st;
    testing_support::TestApp app([&](engine::Scene& s) { st.build(s, 151.0f, false, true); }, "cull-turn");
    // Long enough for several looks at a pedestrian who is far enough away, so only being in view
    // can have kept it.
    app.seconds(4.0f);
    ASSERT_NE(st.kept.get(), nullptr) << "never vanishes in view";
    // Half a turn puts the pedestrian at +151 behind the camera without changing the distance.
    st.camera->transform().setRotation(engine::Euler(0, 180.0f, 0));
    // One full interval holds a look wherever in its cycle the remover happens to be, and 0.05 s
    // is the margin for the frame step.
    app.seconds(DestroyGameObject::kCheckInterval + 0.05f);
    EXPECT_EQ(st.kept.get(), nullptr);
    EXPECT_EQ(st.tm->liveHumans(), 0);
}

// ---- timed removal ---------------------------------------------------------------------------

TEST(TimedRemoval, GoesAtItsTimeAndNotBefore)
{
    GameObject* puff = nullptr;
    testing_support::TestApp app(
        [&](engine::Scene& s)
        {
            puff = s.createObject("Puff");
            puff->addComponent<DestroyTimeObject>()->destroy_time = 2.0f;
        },
        "timed");
    // The raw pointer would dangle after the removal, so the Ref is taken while the object is
    // still alive and read from then on.
    engine::Ref<GameObject> ref(puff);
    // The two waits bracket the set time of 2.0 s: still there at 1.9 s, gone at 2.1 s.
    app.seconds(1.9f);
    EXPECT_NE(ref.get(), nullptr);
    app.seconds(0.2f);
    EXPECT_EQ(ref.get(), nullptr);
}

// ---- loose props -----------------------------------------------------------------------------

struct KnockCase
{
    const char* name;
    const char* tag; // of what runs into the prop
    bool vehicles;   // vehicle_s
    bool humans;     // humans_s
    // Expected outcome. It takes a tag and a matching flag together, so a flag for the other kind
    // does not help.
    bool knocked;
};

class KnockLoose : public testing::TestWithParam<KnockCase>
{
};

// One prop with one body heading for it. prefab_ captures this, so the fixture must stay where it
// is and outlive the app. The tests ensure that by declaring it before the TestApp.
struct PropFixture
{
    GameObject* prop = nullptr;
    Rigidbody_forObjects_and_destroy* loose = nullptr;
    int debrisMade = 0;

    // The bumper starts at x = 2 with radius 0.4 and the prop reaches to x = 0.3, which leaves a
    // gap of 1.3 m. At 6 m/s they meet after about 0.22 s, and the waiting times in the tests rest
    // on that.
    void build(engine::Scene& s, bool vehicles, bool humans, const char* tag, bool withClip = true)
    {
        prop = s.createObject("Bin");
        prop->transform().setPosition({0, 0.5f, 0});
        prop->addComponent<physics::BoxCollider>()->setSize({0.6f, 1.0f, 0.6f});
        Box(*prop);
        loose = prop->addComponent<Rigidbody_forObjects_and_destroy>();
        loose->vehicle_s = vehicles;
        loose->humans_s = humans;
        loose->destroytime = 2.0f;
        loose->mass_object = 14.0f;
        if (withClip) loose->DestroySound = audio::Clips::get("crash_plastic");
        loose->prefab_instantiate = true;
        // Stands in for the debris prefab and counts its calls, so a second knock would show up as
        // a second piece.
        loose->prefab_ = [this](engine::Scene& sc)
        {
            ++debrisMade;
            return sc.createObject("Debris");
        };
        GameObject* bumper = s.createObject("Bumper");
        bumper->setTag(tag);
        bumper->transform().setPosition({2.0f, 0.5f, 0});
        bumper->addComponent<physics::SphereCollider>()->setRadius(0.4f);
        auto* rb = bumper->addComponent<physics::Rigidbody>();
        // There is no floor in this scene. Without gravity the bumper keeps its height of 0.5 and
        // meets the prop in the middle.
        rb->setUseGravity(false);
        rb->setMass(900.0f);
        rb->setVelocity({-6.0f, 0.0f, 0.0f});
    }
    // Collects every crash source under the prop instead of the first one, so that a sound made
    // twice is noticed.
    std::vector<audio::AudioSource*> sounds() const
    {
        std::vector<audio::AudioSource*> out;
        for (engine::Transform* c : prop->transform().children())
            if (c->gameObject().name() == "DestroySound1")
                if (auto* a = c->gameObject().getComponent<audio::AudioSource>()) out.push_back(a);
        return out;
    }
};

TEST_P(KnockLoose, ReactsOnlyToWhatItIsSetFor)
{
    const KnockCase& c = GetParam();
    PropFixture f;
    testing_support::TestApp app([&](engine::Scene& s) { f.build(s, c.vehicles, c.humans, c.tag); }, "knock");
    // Past the contact at about 0.22 s but well short of the 2 s removal delay, so the prop may
    // still be read through its plain pointer.
    app.seconds(0.6f);
    auto* body = f.prop->getComponent<physics::Rigidbody>();
    // The fixture gives the prop no Rigidbody, so having one is the sign that it was knocked
    // loose.
    ASSERT_EQ(body != nullptr, c.knocked);
    ASSERT_EQ(f.sounds().size(), c.knocked ? 1u : 0u);
    EXPECT_EQ(f.debrisMade, c.knocked ? 1 : 0);
    if (!c.knocked) return;
    EXPECT_FLOAT_EQ(body->mass(), 14.0f);
    audio::AudioSource* a = f.sounds().front();
    EXPECT_EQ(f.loose->DestroyAudio.get(), a);
    ASSERT_TRUE(a->clip());
    EXPECT_EQ(a->clip()->name(), "crash_plastic");
    EXPECT_FALSE(a->loop());
    // The sound is set up according to who did the bumping. A car's crash is fully spatial with
    // its own falloff curve ending at 70 m, while a person's has the logarithmic falloff, a larger
    // near distance of 5 and no spatial blend.
    if (std::string(c.tag) == "Vehicle")
    {
        EXPECT_EQ(a->rolloffMode(), audio::Rolloff::Custom);
        EXPECT_FALSE(a->customRolloff().empty());
        EXPECT_FLOAT_EQ(a->maxDistance(), 70.0f);
        EXPECT_FLOAT_EQ(a->spatialBlend(), 1.0f);
        EXPECT_FLOAT_EQ(a->minDistance(), 1.0f);
    }
    else
    {
        EXPECT_FLOAT_EQ(a->minDistance(), 5.0f);
        EXPECT_EQ(a->rolloffMode(), audio::Rolloff::Logarithmic);
        EXPECT_FLOAT_EQ(a->maxDistance(), 500.0f);
        EXPECT_FLOAT_EQ(a->spatialBlend(), 0.0f);
    }
}

// Rows three to five have one flag set, to show that the flags do not stand in for each other. The
// last row has both set and still does nothing, because its tag is neither a vehicle nor a person.
INSTANTIATE_TEST_SUITE_P(Props, KnockLoose,
                         testing::Values(KnockCase{"car_with_both_flags", "Vehicle", true, true, true},
                                         KnockCase{"player_with_both_flags", "Player", true, true, true},
                                         KnockCase{"pedestrian_people_only", "Human", false, true, true},
                                         KnockCase{"car_people_only", "Vehicle", false, true, false},
                                         KnockCase{"player_cars_only", "Player", true, false, false},
                                         KnockCase{"loose_box", "Untagged", true, true, false}),
                         [](const testing::TestParamInfo<KnockCase>& i) { return CaseName(i.param.name); });

TEST(KnockLooseOnce, ALaterTouchByAPersonDoesNothingAndThePropGoesAfterItsDelay)
{
    PropFixture f;
    GameObject* person = nullptr;
    testing_support::TestApp app(
        [&](engine::Scene& s)
        {
            f.build(s, true, true, "Vehicle");
            person = s.createObject("Walker");
            person->setTag("Player");
        },
        "knock-once");
    // Steps one frame at a time and stops as soon as the body appears, so the delay below is
    // counted from the knock itself. The limit of 60 keeps a missed bump from looping forever.
    for (int frame = 0; frame < 60 && !f.prop->getComponent<physics::Rigidbody>(); ++frame)
        app.frames(1);
    ASSERT_NE(f.prop->getComponent<physics::Rigidbody>(), nullptr);
    // The touch is made up and handed in directly, which spares steering a second body into a prop
    // that is already tumbling. The person is tagged Player and humans_s is on, so this touch
    // would count if it were the first.
    physics::Collision touch;
    touch.gameObject = person;
    f.loose->OnCollisionEnter(touch);
    EXPECT_EQ(f.prop->getComponents<physics::Rigidbody>().size(), 1u);
    ASSERT_EQ(f.sounds().size(), 1u);
    EXPECT_EQ(f.sounds().front()->rolloffMode(), audio::Rolloff::Custom) << "still the car's crash";
    EXPECT_EQ(f.debrisMade, 1);

    // From here on the prop may disappear, so it is watched through a Ref.
    engine::Ref<GameObject> prop(f.prop);
    // The prop's delay is 2.0 s: it must still be there after 1.9 s and be gone after 2.05 s.
    app.seconds(1.9f);
    EXPECT_NE(prop.get(), nullptr) << "seen to tumble first";
    app.seconds(0.15f);
    EXPECT_EQ(prop.get(), nullptr);
    EXPECT_EQ(app.scene().find("DestroySound1"), nullptr) << "the crash goes with it";
}

TEST(KnockLooseOnce, WithoutACrashClipItStillComesLooseAndGoesOnTime)
{
    PropFixture f;
    testing_support::TestApp app([&](engine::Scene& s) { f.build(s, true, false, "Vehicle", false); },
                                 "knock-silent");
    // The knock comes at about 0.22 s, so the removal is due at about 2.22 s. The prop is
    // therefore still there now and must be gone after the further 2 s, at 2.5 s.
    app.seconds(0.5f);
    ASSERT_NE(f.prop->getComponent<physics::Rigidbody>(), nullptr);
    // The source is made even without a clip, it just has nothing to play.
    ASSERT_EQ(f.sounds().size(), 1u);
    EXPECT_FALSE(f.sounds().front()->isPlaying());
    engine::Ref<GameObject> prop(f.prop);
    app.seconds(2.0f);
    EXPECT_EQ(prop.get(), nullptr);
}

// ---- the fountain ----------------------------------------------------------------------------

TEST(Fountain, StopsAtSixtyMetresAndStartsAgainJustInside)
{
    GameObject* cam = nullptr;
    render::ParticleSystem* spray = nullptr;
    testing_support::TestApp app(
        [&](engine::Scene& s)
        {
            GameObject* f = s.createObject("Fountain");
            spray = f->addComponent<render::ParticleSystem>();
            // With automatic play off, the spray can be running only because the distance switch
            // started it.
            spray->playOnAwake = false;
            cam = Camera(s, {59.9f, 0, 0});
            f->addComponent<fountain_distance>()->main_camera = cam;
        },
        "fountain");
    EXPECT_FALSE(spray->isPlaying());
    // The looks are taken at 1.05, 2.05 and 3.05 s, so each reading comes a full second after the
    // camera was moved.
    app.seconds(1.05f);
    EXPECT_TRUE(spray->isPlaying()) << "at 59.9 m";
    // The limit itself counts as outside. The camera also changes axis, from x to z and then to
    // the other side, so a switch that watched a single coordinate would fail.
    cam->transform().setPosition({0, 0, 60.0f});
    app.seconds(1.0f);
    EXPECT_FALSE(spray->isPlaying()) << "at exactly 60 m";
    cam->transform().setPosition({0, 0, -59.9f});
    app.seconds(1.0f);
    EXPECT_TRUE(spray->isPlaying()) << "back at 59.9 m";
}

// ---- per-layer draw distances ----------------------------------------------------------------

struct LayerCase
{
    const char* name;
    int layer;
    float ahead; // metres in front of the camera
    bool seen;
};

class LayerDistances : public testing::TestWithParam<LayerCase>
{
};

TEST_P(LayerDistances, EachLayerIsDrawnToItsOwnDistanceAndZeroIsTheFarPlane)
{
    const LayerCase& c = GetParam();
    render::MeshRenderer* r = nullptr;
    testing_support::TestApp app(
        [&](engine::Scene& s)
        {
            GameObject* cam = Camera(s, {0, 0, 0});
            auto* d = cam->addComponent<Layer_Distance>();
            // Layer 12 gets a distance of its own. Zero on layer 13 does not mean invisible: it
            // falls back to the camera's far plane, 1000 in this fixture.
            d->distances[12] = 100.0f;
            d->distances[13] = 0.0f;
            GameObject* o = s.createObject("Thing");
            o->setLayer(c.layer);
            o->transform().setPosition({0, 0, c.ahead});
            r = Box(*o);
        },
        "layers");
    // One frame lets the component hand its distances to the camera and the box's visibility be
    // worked out from them.
    app.frames(1);
    EXPECT_EQ(r->isVisible(), c.seen);
}

// Each layer is tried on both sides of its limit: 90 and 150 around 100, then 900 and 1100 around
// the far plane at 1000.
INSTANTIATE_TEST_SUITE_P(Props, LayerDistances,
                         testing::Values(LayerCase{"small_prop_inside", 12, 90.0f, true},
                                         LayerCase{"small_prop_beyond", 12, 150.0f, false},
                                         LayerCase{"zero_draws_to_the_far_plane", 13, 900.0f, true},
                                         LayerCase{"zero_stops_at_the_far_plane", 13, 1100.0f, false}),
                         [](const testing::TestParamInfo<LayerCase>& i) { return CaseName(i.param.name); });

TEST(LayerDistancesLive, AChangedDistanceReachesTheCameraNextFrame)
{
    GameObject* cam = nullptr;
    testing_support::TestApp app(
        [&](engine::Scene& s)
        {
            cam = Camera(s, {0, 0, 0});
            cam->addComponent<Layer_Distance>()->distances[14] = 650.0f;
        },
        "layers-live");
    app.frames(1);
    auto* camera = cam->getComponent<render::Camera>();
    EXPECT_FLOAT_EQ(camera->layerCullDistance(14), 650.0f);
    // The array is written directly and nothing is told of it, so the value reaches the camera
    // only if the component passes it on again after the first frame.
    cam->getComponent<Layer_Distance>()->distances[14] = 300.0f;
    app.frames(1);
    EXPECT_FLOAT_EQ(camera->layerCullDistance(14), 300.0f);
}

// ---- the traffic painter ---------------------------------------------------------------------

TEST(TrafficPaint, EveryCarTakesAColourFromItsListAndAnEmptyListLeavesItsOwn)
{
    // This grey is not in the list, so a car that was never painted cannot pass for a painted one.
    const engine::Color built{0.2f, 0.2f, 0.2f, 1};
    const std::vector<engine::Color> list = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    // Returns a factory for instantiate to run. The list is copied into it, because the parameter
    // is gone by the time the factory runs, whereas built belongs to the test and can be held by
    // reference.
    auto car = [&](std::vector<engine::Color> colours)
    {
        return [&built, colours](engine::Scene& s)
        {
            GameObject* o = s.createObject("Car");
            Box(*o, built); // each car its own paint
            o->addComponent<AIcar_randomcolor>()->car_colors = colours;
            return o;
        };
    };
    std::vector<render::MeshRenderer*> painted, plain;
    testing_support::TestApp app(
        [&](engine::Scene& s)
        {
            // Twelve cars make an unlucky draw unlikely: with three equally likely colours, all
            // twelve match in 3 of 3^12 draws, or 1 in 177147.
            for (int i = 0; i < 12; ++i)
                painted.push_back(
                    s.instantiate(car(list), {i * 5.0f, 0, 0}, {})->getComponent<render::MeshRenderer>());
            // An empty list must be handled without drawing from it, and the car keeps the paint
            // it was built with.
            plain.push_back(s.instantiate(car({}), {0, 0, 10}, {})->getComponent<render::MeshRenderer>());
        },
        "paint", 3);
    std::set<int> drawn;
    for (render::MeshRenderer* r : painted)
    {
        const engine::Color c = r->material()->color();
        int i = 0;
        // Looks up the car's colour in the list. Reaching 3 means it is not there, which the
        // assertion below turns into a failure.
        while (i < 3 && list[static_cast<size_t>(i)] != c)
            ++i;
        ASSERT_LT(i, 3) << "a colour from the list";
        drawn.insert(i);
    }
    EXPECT_GE(drawn.size(), 2u) << "drawn, not always the first";
    EXPECT_EQ(plain[0]->material()->color(), built);
}

// ---- re-parenting by name --------------------------------------------------------------------

struct ParentCase
{
    const char* name;
    const char* parentName;
    // When false the object must stay at the top of the scene, not end up under some other parent.
    bool parented;
};

class ParentByName : public testing::TestWithParam<ParentCase>
{
};

TEST_P(ParentByName, HangsUnderTheActiveObjectOfThatNameKeepingItsPlace)
{
    const ParentCase& c = GetParam();
    GameObject *holder = nullptr, *thing = nullptr;
    testing_support::TestApp app(
        [&](engine::Scene& s)
        {
            holder = s.createObject("Holder");
            // The holder is off the origin on purpose. If the local position were kept instead of
            // the world one, the thing would jump from (3, 4, 5) to (13, 4, 5).
            holder->transform().setPosition({10, 0, 0});
            s.createObject("Asleep")->setActive(false);
            thing = s.createObject("Thing");
            thing->transform().setPosition({3, 4, 5});
            // A child of the thing itself, active and with a matching name. Hanging the thing
            // under it would close a loop in the hierarchy, so this match has to be refused.
            s.createObject("Inner", &thing->transform());
            thing->addComponent<Parent_to_GameObject>()->Parent_name = c.parentName;
        },
        "parent");
    app.frames(1);
    EXPECT_EQ(thing->transform().parent() == &holder->transform(), c.parented);
    if (!c.parented) EXPECT_EQ(thing->transform().parent(), nullptr);
    // Checked in all cases: the world position holds whether or not a parent was found. Under the
    // holder that makes the local position (-7, 4, 5).
    EXPECT_EQ(thing->transform().position(), Vector3(3, 4, 5));
}

INSTANTIATE_TEST_SUITE_P(Props, ParentByName,
                         testing::Values(ParentCase{"found", "Holder", true},
                                         ParentCase{"no_such_object", "Nowhere", false},
                                         ParentCase{"only_an_inactive_one", "Asleep", false},
                                         ParentCase{"its_own_child", "Inner", false}),
                         [](const testing::TestParamInfo<ParentCase>& i) { return CaseName(i.param.name); });

} // namespace
