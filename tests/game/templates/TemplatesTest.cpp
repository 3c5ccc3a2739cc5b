// The scene templates built headless: the names the game's components look for, the closed
// and open poses of the car's parts, the wheel sets and spoilers, the train's sounds and trigger,
// and people with their hand bone and an inert ragdoll.
#include "scenes/templates/Templates.h"

#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/kit/CarController.h"
#include "platform/kit/TrafficDriver.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Ragdoll.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::Vector3;

namespace
{

// Looks one level down only, so a part nested deeper counts as missing. The car tests use it where
// the hierarchy itself matters, and findDescendant where any depth will do. It returns the first
// match, or null when no child has the name.
GameObject* DirectChild(GameObject& root, const std::string& name)
{
    for (engine::Transform* c : root.transform().children())
        if (c->gameObject().name() == name) return &c->gameObject();
    return nullptr;
}

// World centre of every mesh under an object, for where a part's geometry is.
Vector3 MeshCentre(GameObject& o)
{
    // Averages the centres of the bounds without weighting, so a small mesh counts as much as a
    // large one. That is enough here because callers compare two centres of the same part, before
    // and after a move.
    Vector3 sum(0.0f);
    int n = 0;
    for (render::MeshRenderer* r : o.getComponentsInChildren<render::MeshRenderer>(true))
    {
        sum += r->worldBounds().center();
        ++n;
    }
    // An object without meshes yields the origin instead of a division by zero. Such a part would
    // seem not to move at all, so the opening test would still fail on it.
    return n ? sum / static_cast<float>(n) : sum;
}

// Every test gets its own app and its own paint. The app is declared first, so it exists before
// the paint is created and is destroyed after it; keep that order. Tests hand the one paint to
// both car templates, which lets them compare materials by identity.
struct Templates : testing::Test
{
    testing_support::TestApp app{{}, "templates"};
    templates::CarPaint paint = templates::CarPaint::Create();
    engine::Scene& scene() { return app.scene(); }
    GameObject* make(const engine::Template& t, const Vector3& at = Vector3(0.0f))
    {
        // The quaternion has w first, so this is no rotation. Several tests rely on it: with the
        // root unturned, world x, y and z are also the object's right, up and forward.
        return scene().instantiate(t, at, engine::Quaternion(1, 0, 0, 0));
    }
};

TEST_F(Templates, PlayerCarWheelCollidersAreDirectChildrenAndPartsRestClosed)
{
    GameObject* car = make(templates::PlayerCarTemplate(paint));
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->name(), templates::kPlayerCarName);
    EXPECT_TRUE(car->compareTag("Vehicle"));
    // The wheel colliders are searched for with DirectChild, so moving one under a grouping object
    // would fail here even though its name was unchanged.
    for (const char* name : templates::kWheelColliderNames)
    {
        GameObject* w = DirectChild(*car, name);
        ASSERT_NE(w, nullptr) << name;
        EXPECT_NE(w->getComponent<physics::WheelCollider>(), nullptr) << name;
    }
    // Closed is a turn of -90 about x, not a zero rotation. The opening test puts parts back to
    // the same angles.
    const engine::Quaternion closed = engine::Euler(-90, 0, 0);
    for (const char* name : templates::kMovablePartNames)
    {
        GameObject* part = car->findDescendant(name);
        ASSERT_NE(part, nullptr) << name;
        EXPECT_LT(engine::Angle(part->transform().localRotation(), closed), 0.01f) << name;
        // Euler angles read back in the range 0 to 360, so the -90 above appears as 270. This
        // checks the read-back number as well as the rotation, since one rotation can be written
        // as different sets of angles.
        const Vector3 e = part->transform().localEulerAngles();
        EXPECT_NEAR(e.x, 270.0f, 0.01f) << name;
    }
    // Both checks below describe the state after the car's components have run, so a frame has to
    // pass first.
    app.frames(1);
    EXPECT_EQ(DirectChild(*car, "Body"), nullptr) << "the kit's plain body is gone after the first frame";
    EXPECT_TRUE(car->getComponent<kit::CarController>()->wheelsFound());
}

// Each part opened to its pose from the door table moves its geometry the way a real one does:
// the doors swing out about their front edge, the bonnet and boot lift their free edge.
TEST_F(Templates, OpenPosesSwingEachPartOutward)
{
    GameObject* car = make(templates::PlayerCarTemplate(paint));
    struct Case
    {
        // Index into both kMovablePartNames and kOpenPoses, so the two tables must keep the same
        // order.
        int part;
        Vector3 direction; // where the part's middle must go when opened
    };
    // Parts 0 and 1 must rise, 2 and 3 must move towards positive x, and 4 towards negative x, the
    // side of the driver's door. The directions are world axes, which match the car's because it
    // is placed unturned.
    const Case cases[] = {{0, {0, 1, 0}}, {1, {0, 1, 0}}, {2, {1, 0, 0}}, {3, {1, 0, 0}}, {4, {-1, 0, 0}}};
    for (const Case& c : cases)
    {
        GameObject* part = car->findDescendant(templates::kMovablePartNames[c.part]);
        ASSERT_NE(part, nullptr);
        // Measured on the closed part, and used twice: as the start of the opening move and as the
        // place the part must return to.
        const Vector3 before = MeshCentre(*part);
        part->transform().setLocalEulerAngles(templates::kOpenPoses[c.part]);
        const Vector3 moved = MeshCentre(*part) - before;
        // The dot product keeps only the movement along the expected direction. A middle that
        // moved by (0.3, 0, 0.4) scores 0.3 against (1, 0, 0) and passes; the same swing to the
        // wrong side scores -0.3 and fails.
        EXPECT_GT(glm::dot(moved, c.direction), 0.2f) << templates::kMovablePartNames[c.part];
        part->transform().setLocalEulerAngles({-90, 0, 0});
        EXPECT_LT(glm::length(MeshCentre(*part) - before), 1e-4f) << "closing puts it back";
    }
}

TEST_F(Templates, PlayerCarZonesWheelSetsSpoilersAndEffects)
{
    GameObject* car = make(templates::PlayerCarTemplate(paint));
    // Names and tags are paired by index, so reordering one table without the other fails here.
    for (int i = 0; i < 5; ++i)
    {
        GameObject* z = DirectChild(*car, templates::kTriggerNames[i]);
        ASSERT_NE(z, nullptr) << templates::kTriggerNames[i];
        EXPECT_TRUE(z->compareTag(templates::kTriggerTags[i]));
        EXPECT_TRUE(z->getComponent<physics::Collider>()->isTrigger());
    }
    GameObject* handle = DirectChild(*car, templates::kHandleTriggerName);
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(handle->compareTag("HandleTrigger"));
    // Negative x is the car's left, given that it stands unturned at the origin.
    EXPECT_LT(handle->transform().localPosition().x, 0.0f) << "the driver's door is on the left";
    GameObject* spawn = DirectChild(*car, templates::kPlayerSpawnName);
    ASSERT_NE(spawn, nullptr);
    // The player's spawn point lies on the same side as the door handle, more than one unit out
    // from the car's middle line.
    EXPECT_LT(spawn->transform().localPosition().x, -1.0f);

    // Six sets at four corners make 24 wheel models, all present from the start. Changing wheels
    // is then a matter of switching objects on and off, and only set 1 begins switched on.
    for (int set = 1; set <= 6; ++set)
        for (const char* corner : {"FL", "FR", "BL", "BR"})
        {
            GameObject* w = car->findDescendant(templates::GameWheelName(set, corner));
            ASSERT_NE(w, nullptr) << set << corner;
            EXPECT_EQ(w->activeSelf(), set == 1);
            EXPECT_EQ(w->transform().parent()->gameObject().name(), std::string("wheel_") + corner)
                << "the wheel model follows the kit's wheel";
        }
    // Spoilers are found while inactive, and none is on at first: unlike the wheels, the car
    // starts with no set chosen.
    for (const char* name : templates::kGameSpoilerNames)
    {
        GameObject* sp = car->findDescendant(name);
        ASSERT_NE(sp, nullptr) << name;
        EXPECT_FALSE(sp->activeSelf());
    }
    for (const char* name :
         {templates::kExhaustSmokeName, templates::kNitroEffectNames[0], templates::kNitroEffectNames[1]})
    {
        GameObject* fx = DirectChild(*car, name);
        ASSERT_NE(fx, nullptr) << name;
        EXPECT_FALSE(fx->activeSelf()) << name;
    }
    for (const char* path : {templates::kOpenDoorSound, templates::kCloseDoorSound, templates::kNitroSound})
    {
        // Searched from the car's transform by path, so where the sound sits under the car matters
        // as well as its name.
        engine::Transform* t = car->transform().find(path);
        ASSERT_NE(t, nullptr) << path;
        EXPECT_NE(t->gameObject().getComponent<audio::AudioSource>(), nullptr);
    }
}

// The tuning recolours and re-tints through the two shared materials: both cars must use them.
TEST_F(Templates, BothCarsShareThePaintAndGlass)
{
    GameObject* car = make(templates::PlayerCarTemplate(paint));
    GameObject* garage = make(templates::GarageCarTemplate(paint), {10, 0, 0});
    EXPECT_EQ(paint.body->name(), "car_body");
    EXPECT_EQ(paint.glass->name(), "car_glass");
    for (GameObject* c : {car, garage})
    {
        int body = 0, glass = 0;
        for (render::MeshRenderer* r : c->getComponentsInChildren<render::MeshRenderer>(true))
        {
            // Compares the material itself and not its name or colour, so a look-alike copy would
            // not count. Each comparison adds 0 or 1 to the tally.
            body += r->material() == paint.body;
            glass += r->material() == paint.glass;
        }
        // At least nine painted meshes and four glazed ones per car, so one stray part on the
        // shared material is not enough to pass.
        EXPECT_GT(body, 8) << c->name();
        EXPECT_GT(glass, 3) << c->name();
    }
}

TEST_F(Templates, GarageCarHasItsBodyWheelGroupsAndSpoilersWithoutPhysics)
{
    GameObject* car = make(templates::GarageCarTemplate(paint));
    EXPECT_EQ(car->name(), templates::kGarageCarName);
    GameObject* body = DirectChild(*car, templates::kGarageCarBodyName);
    ASSERT_NE(body, nullptr);
    // The body must rest at the neutral position, because the drop measured at the end of this
    // test starts from there.
    EXPECT_LT(glm::length(body->transform().localPosition() - templates::kGarageBodyNeutral), 1e-5f);
    for (int set = 1; set <= 6; ++set)
    {
        // Here a whole wheel set hangs under one group, so one switch changes four wheels. On the
        // player's car each model sits under its own corner instead.
        GameObject* g = DirectChild(*car, templates::GarageWheelGroupName(set));
        ASSERT_NE(g, nullptr) << set;
        EXPECT_EQ(g->activeSelf(), set == 1);
        EXPECT_EQ(g->transform().childCount(), 4);
    }
    for (const char* name : templates::kGarageSpoilerNames)
        ASSERT_NE(body->findDescendant(name), nullptr) << "spoilers ride on the body: " << name;
    // The search covers the whole tree, so a body or collider on any nested part would fail, not
    // just one on the root.
    EXPECT_TRUE(car->getComponentsInChildren<physics::Rigidbody>(true).empty());
    EXPECT_TRUE(car->getComponentsInChildren<physics::Collider>(true).empty());
    // lowering the body takes the spoilers down with it and leaves the wheels on the floor
    GameObject* spoiler = body->findDescendant(templates::kGarageSpoilerNames[0]);
    // The wheel groups are children of the car and not of the body, which is why moving the body
    // must leave this wheel where it is.
    engine::Transform* wheel = DirectChild(*car, templates::GarageWheelGroupName(1))->transform().child(0);
    const float spoilerY = spoiler->transform().position().y, wheelY = wheel->position().y;
    // The height of 0.183 is 0.128 below the neutral height, which makes that 0.311. The spoiler
    // is a descendant of the body and must sink by the same 0.128.
    body->transform().setLocalPosition({-0.076f, 0.183f, -0.076f});
    EXPECT_NEAR(spoiler->transform().position().y, spoilerY - 0.128f, 1e-4f);
    EXPECT_FLOAT_EQ(wheel->position().y, wheelY);
}

TEST_F(Templates, TrafficCarsInEveryShapeDriveOnThePalette)
{
    const auto& palette = templates::TrafficPalette();
    // The paint check below looks for an exact colour from this list, so the palette has to be
    // filled before that check means anything.
    ASSERT_GE(palette.size(), 6u);
    int x = 0;
    for (const engine::Template& t : templates::TrafficCarTemplates())
    {
        // The step is added before use, so the cars stand at x = 8, 16, 24 and so on, apart from
        // each other.
        GameObject* car = make(t, {static_cast<float>(x += 8), 0, 0});
        ASSERT_NE(car, nullptr);
        EXPECT_TRUE(car->compareTag("Vehicle")) << car->name();
        EXPECT_NE(car->getComponent<kit::CarController>(), nullptr) << car->name();
        EXPECT_NE(car->getComponent<kit::TrafficDriver>(), nullptr) << car->name();
        // Stays false when no mesh carries a material named traffic_paint, so a car without that
        // paint fails as well as one in a colour outside the palette.
        bool painted = false;
        for (render::MeshRenderer* r : car->getComponentsInChildren<render::MeshRenderer>(true))
            if (r->material()->name() == "traffic_paint")
                painted = std::find(palette.begin(), palette.end(), r->material()->color()) != palette.end();
        EXPECT_TRUE(painted) << car->name();
        for (const char* name : templates::kWheelColliderNames)
            EXPECT_NE(DirectChild(*car, name), nullptr) << car->name() << " " << name;
    }
    // The loop above would pass on an empty list; this makes sure that there is one template for
    // each shape.
    EXPECT_EQ(templates::TrafficCarTemplates().size(), static_cast<size_t>(templates::kTrafficShapeCount));
}

TEST_F(Templates, BusesWaitWithTheirDriverOff)
{
    for (int n : {1, 2})
    {
        GameObject* bus = make(templates::BusTemplate(n), {0, 0, n * 20.0f});
        EXPECT_EQ(bus->name(), "Autobus_" + std::to_string(n));
        EXPECT_TRUE(bus->compareTag("Vehicle"));
        auto* driver = bus->getComponent<kit::TrafficDriver>();
        ASSERT_NE(driver, nullptr);
        // The driver component must be present but disabled, so a bus does not drive off until
        // something enables it.
        EXPECT_FALSE(driver->enabled());
    }
}

TEST_F(Templates, TrainHasItsSoundsAndOneTriggerAlongItsLength)
{
    GameObject* train = make(templates::TrainTemplate());
    EXPECT_EQ(train->name(), templates::kTrainName);
    engine::Transform* move = train->transform().find(templates::kTrainMoveSound);
    engine::Transform* brake = train->transform().find(templates::kTrainBrakingSound);
    ASSERT_NE(move, nullptr);
    ASSERT_NE(brake, nullptr);
    auto* m = move->gameObject().getComponent<audio::AudioSource>();
    auto* b = brake->gameObject().getComponent<audio::AudioSource>();
    ASSERT_NE(m, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(m->loop());
    EXPECT_FALSE(b->playOnAwake()) << "the station clip waits for the controller";

    // Taken from the train's root, so a single box there has to cover the whole length.
    auto* zone = train->getComponent<physics::BoxCollider>();
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->isTrigger());
    // A kinematic body is moved by code and ignores gravity and pushes, while its trigger still
    // reports what enters it.
    EXPECT_TRUE(train->getComponent<physics::Rigidbody>()->isKinematic());
    // The ends are the centre plus and minus half the size. A centre at z = 5 with a length of 30
    // would reach from -10 to 20. The front is the end with the larger z.
    const float front = zone->center().z + zone->size().z * 0.5f,
                rear = zone->center().z - zone->size().z * 0.5f;
    EXPECT_GE(front, templates::kTrainFront);
    EXPECT_LE(rear, templates::kTrainRear);
    EXPECT_GT(zone->size().x, 3.0f);
}

struct Person
{
    // Only points at the text and does not own it, so the name must outlive the list.
    const char* label;
    engine::Template make;
    const char* tag;
};

TEST_F(Templates, PeopleHaveAHandBoneAnInertRagdollAndTheirAnimator)
{
    // The man and the woman share the Player tag, and the pedestrians added below get Human. The
    // tag also decides further down who is checked for the animator's parameters.
    std::vector<Person> people = {{"man", templates::ManTemplate(), "Player"},
                                  {"woman", templates::WomanTemplate(), "Player"}};
    for (int i = 0; i < templates::kPedestrianLookCount; ++i)
        people.push_back({templates::PedestrianLookName(i), templates::PedestrianTemplate(i), "Human"});
    float x = 0;
    for (const Person& p : people)
    {
        GameObject* o = make(p.make, {x += 2, 0, 0});
        ASSERT_NE(o, nullptr) << p.label;
        EXPECT_TRUE(o->compareTag(p.tag)) << p.label;
        auto* rig = o->getComponent<anim::HumanoidRig>();
        ASSERT_NE(rig, nullptr) << p.label;
        engine::Transform* hand = rig->bone(anim::Bone::RightHand);
        ASSERT_NE(hand, nullptr) << p.label;
        EXPECT_EQ(hand->gameObject().name(), templates::kRightHandBone);
        // Comparing world x works because everyone is placed unturned, with their right towards
        // positive x.
        EXPECT_GT(hand->position().x, o->transform().position().x)
            << p.label << ": the right hand is on the right";
        EXPECT_NE(o->findDescendant(templates::kRagdollRoot), nullptr);

        auto* ragdoll = o->getComponent<physics::Ragdoll>();
        ASSERT_NE(ragdoll, nullptr) << p.label;
        EXPECT_FALSE(ragdoll->ragdollActive());
        EXPECT_GE(ragdoll->bodies().size(), 10u) << p.label;
        // Inert means two things for every body: kinematic, so gravity does not pull the limbs
        // down, and colliders off, so the limbs do not bump into anything.
        for (physics::Rigidbody* rb : ragdoll->bodies())
        {
            EXPECT_TRUE(rb->isKinematic()) << p.label;
            for (physics::Collider* c : rb->gameObject().getComponents<physics::Collider>())
                EXPECT_FALSE(c->enabled()) << p.label;
        }
        auto* animator = o->getComponent<anim::Animator>();
        ASSERT_NE(animator, nullptr);
        // The tag is made a std::string so that the text is compared; two plain char pointers
        // would compare addresses. The man and the woman skip this check.
        if (std::string(p.tag) == "Human")
            for (const char* param :
                 {"hello_anim01", "drink", "phone_look", "padenie", "talk_anim08", "talk_stop"})
                EXPECT_TRUE(animator->HasParameter(param)) << p.label << " " << param;
    }
    // the man and the woman are built differently
    GameObject* man = scene().findAny(templates::kManName);
    GameObject* woman = scene().findAny(templates::kWomanName);
    ASSERT_TRUE(man && woman);
    // Both roots stand at height zero, so the world heights of the heads compare directly. The
    // man's must be more than 0.1 higher.
    EXPECT_GT(man->findDescendant("Head")->transform().position().y,
              woman->findDescendant("Head")->transform().position().y + 0.1f);
}

TEST_F(Templates, PropsSitInTheRightHand)
{
    GameObject* p = make(templates::PedestrianTemplate(0));
    engine::Transform* hand = p->getComponent<anim::HumanoidRig>()->bone(anim::Bone::RightHand);
    for (const auto& [t, pos, rot] :
         {std::tuple{templates::BottleTemplate(), templates::kBottlePosition, templates::kBottleRotation},
          std::tuple{templates::PhoneTemplate(), templates::kPhonePosition, templates::kPhoneRotation}})
    {
        GameObject* prop = scene().instantiate(t, hand->position(), hand->rotation());
        // Parent first, then the local pose: local values are relative to the parent, so setting
        // them before this call would place the prop relative to the wrong frame.
        prop->transform().setParent(hand);
        prop->transform().setLocalPosition(pos);
        prop->transform().setLocalEulerAngles(rot);
        // The offset from the table may move the prop only slightly from the bone, which catches a
        // position meant for another frame or scale.
        EXPECT_LT(engine::Distance(prop->transform().position(), hand->position()), 0.2f);
        EXPECT_FALSE(prop->getComponentsInChildren<render::MeshRenderer>().empty());
    }
}

} // namespace

// On a floor, with physics running: the player's car comes to rest level on its four wheels at
// its ride height, and a pedestrian's ragdoll, once switched on, drops the body to the ground.
struct TemplatesOnAFloor : Templates
{
    void SetUp() override
    {
        GameObject* floor = scene().createObject("Floor");
        auto* box = floor->addComponent<physics::BoxCollider>();
        // One unit thick and centred half a unit down, the box has its top face exactly at y = 0.
        // The heights in the tests below are therefore heights above the floor.
        box->setSize({200, 1, 200});
        box->setCenter({0, -0.5f, 0});
    }
};

TEST_F(TemplatesOnAFloor, PlayerCarSettlesLevelOnItsWheels)
{
    // Starts 0.3 above its resting height so that it really drops onto its suspension; the two
    // seconds after that give it time to settle.
    GameObject* car = make(templates::PlayerCarTemplate(paint), {0, 0.3f, 0});
    app.seconds(2.0f);
    auto* cc = car->getComponent<kit::CarController>();
    EXPECT_EQ(cc->groundedWheels(), 4);
    // The y of the up vector is the cosine of the tilt, so 0.99 allows a lean of about 8 degrees.
    EXPECT_GT(car->transform().up().y, 0.99f);
    EXPECT_NEAR(car->transform().position().y, 0.0f, 0.15f) << "the body stands on its wheels";
    // A car still bouncing or creeping could pass the height check by chance; the low speed shows
    // that it has come to rest.
    EXPECT_LT(glm::length(cc->body()->velocity()), 0.1f);
    // the zones ride along with the car instead of weighing it down
    EXPECT_NEAR(cc->body()->mass(), 1200.0f, 1.0f);
}

TEST_F(TemplatesOnAFloor, RagdollFallsOnlyOnceSwitchedOn)
{
    GameObject* p = make(templates::PedestrianTemplate(3), {0, 0, 0});
    // The root body is held still and its collider made a trigger, so the person's own capsule
    // neither falls nor props up the ragdoll. What the head does then depends on the ragdoll
    // alone.
    p->getComponent<physics::Rigidbody>()->setKinematic(true);
    p->getComponent<physics::Collider>()->setTrigger(true);
    GameObject* head = p->findDescendant("Head");
    // A second of physics with the ragdoll still inert comes first; without it the later fall
    // would not prove that the switch caused it.
    app.seconds(1.0f);
    const float standing = head->transform().position().y;
    EXPECT_GT(standing, 1.3f) << "the inert ragdoll keeps the person standing";
    // The animator goes off before the ragdoll comes on, so the two do not both drive the same
    // bones.
    p->getComponent<anim::Animator>()->setEnabled(false);
    p->getComponent<physics::Ragdoll>()->setRagdollActive(true);
    app.seconds(2.0f);
    EXPECT_LT(head->transform().position().y, 0.6f) << "the head lies near the ground";
    EXPECT_GT(head->transform().position().y, -0.1f) << "and not through it";
}
