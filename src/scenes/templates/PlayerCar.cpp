// The player's car: the kit's drivable car under the game's own body, with the six wheel sets,
// three spoilers, the hinged boot, bonnet and doors, their trigger zones, the exhaust smoke and
// the nitro's flames and speed streaks.
#include "scenes/templates/CarParts.h"
#include "scenes/templates/SpeedStreaks.h"
#include "scenes/templates/Templates.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/Clips.h"
#include "platform/kit/CarBuilder.h"
#include "platform/kit/CarController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace templates
{

namespace
{
// A corner's index here is also its index in the kit's kModelNames and is compared with kFL and
// kBL, so this order can't change on its own.
const char* const kCorners[4] = {"FR", "FL", "BR", "BL"}; // the kit's wheel order

// Adds an invisible trigger box as a child of the car. The position is the box's centre in the
// car's space, and the tag is set beside the name so a zone can be told by either.
void Zone(Scene& s, GameObject& car, const std::string& name, const std::string& tag, const Vector3& at,
          const Vector3& size)
{
    GameObject* z = Node(s, car, name, at);
    z->setTag(tag);
    auto* box = z->addComponent<physics::BoxCollider>();
    box->setSize(size);
    box->setTrigger(true);
    // its own kinematic body keeps the zone out of the car's compound shape
    auto* rb = z->addComponent<physics::Rigidbody>();
    // Kinematic and without gravity, the zone doesn't fall or get pushed away; it goes where its
    // parent, the car, goes.
    rb->setKinematic(true);
    rb->setUseGravity(false);
}

// Each sound gets its own child object and source, so every one keeps its own clip and volume and
// one can play over another.
void Sound(Scene& s, GameObject& sounds, const std::string& name, const char* clip, float volume)
{
    GameObject* o = Node(s, sounds, name);
    auto* a = o->addComponent<audio::AudioSource>();
    a->setClip(audio::Clips::get(clip));
    a->setPlayOnAwake(false);
    a->setSpatialBlend(1.0f);
    a->setMinDistance(3.0f);
    a->setMaxDistance(60.0f);
    a->setVolume(volume);
}

// The object is switched off before the particle system is added, so the effect starts out
// inactive. The caller gets the system back to set its numbers.
render::ParticleSystem* Effect(Scene& s, GameObject& car, const std::string& name, const Vector3& at)
{
    // pointing its up axis backward: the effect blows out of the pipe
    GameObject* o = Node(s, car, name, at, {-90, 0, 0});
    o->setActive(false);
    return o->addComponent<render::ParticleSystem>();
}
} // namespace

// Makes the two materials once. The templates capture the struct by value, but its copies still
// point to the same materials.
CarPaint CarPaint::Create()
{
    CarPaint p;
    p.body = Mat("car_body", {0.82f, 0.1f, 0.08f, 1}, 0.75f);
    p.glass = Mat("car_glass", {0.0f, 0.0f, 0.0f, 0.3f}, 0.95f);
    return p;
}

// Set 3 at the front left gives game_wheel_03_FL. The zero is fixed text, so the padding is only
// right for sets 1 to 9.
std::string GameWheelName(int set, const char* corner)
{
    return "game_wheel_0" + std::to_string(set) + "_" + corner;
}

namespace
{
// Builds all six sets at one hub and shows only the first, so changing wheels is a matter of
// switching objects on and off. Called for four corners, this makes 24 wheels.
void AddWheelSets(Scene& s, GameObject& hub, int corner, float radius)
{
    const bool left = corner == kit::CarController::kFL || corner == kit::CarController::kBL;
    for (int set = 1; set <= 6; ++set)
        BuildWheel(s, hub, GameWheelName(set, kCorners[corner]), set, left, radius)->setActive(set == 1);
}
} // namespace

// Returns a recipe that builds a new car on each run. The order inside matters: the kit's car
// comes first, then its look is removed, then the game's body and everything that hangs on it are
// added.
engine::Template PlayerCarTemplate(CarPaint paint)
{
    return [paint](Scene& s) -> GameObject*
    {
        const BodyShape b; // the default outline is the player's saloon
        kit::CarSpec spec;
        spec.name = kPlayerCarName;
        spec.mass = 1200.0f;
        // Body, wheel radius and wheel base all come from the same outline the body is built from,
        // so the physics and the visible car match.
        spec.size = {b.width, b.roofHeight, b.length};
        spec.wheelRadius = b.wheelRadius;
        spec.wheelBase = b.wheelBase;
        spec.track = kPlayerCarTrack;
        spec.suspensionDistance = 0.36f; // the tuning's neutral height
        spec.handleTrigger = true;
        GameObject* car = kit::BuildCar(s, spec);
        // Done before the game's own body is added, while only the kit's parts are on the car.
        RemoveKitLook(*car);
        const BodyParts parts = BuildCarBody(s, *car, b, {paint.body, paint.glass, true});

        // A hub that isn't found is skipped, and that corner gets no game wheels.
        for (int i = 0; i < 4; ++i)
            if (engine::Transform* hub = car->transform().find(kit::CarController::kModelNames[i]))
                AddWheelSets(s, hub->gameObject(), i, b.wheelRadius);
        // Spoilers are built on the boot's model, not on the car, so they move with the lid. They
        // count from 1 but their names from 0, hence k - 1. All three start hidden, 4 cm in from
        // the tail.
        for (int k = 1; k <= 3; ++k)
            BuildSpoiler(s, *parts.bootModel, kGameSpoilerNames[k - 1], k, -b.length * 0.5f + 0.04f,
                         b.tailTop, b.width, paint.body)
                ->setActive(false);

        // Zones beside the boot, the bonnet and the three doors; the handle trigger (the kit's)
        // stands at the driver's door on the left.
        const float side = b.width * 0.5f + 0.6f, mid = 0.9f;
        // The front door's centre is midway between the windscreen's base and the door pillar. The
        // rear door's is 0.6 behind the pillar, so its 0.8 long zone covers 0.2 to 1.0 behind it.
        const float frontDoor = (b.screenBase + b.bPillar) * 0.5f, rearDoor = b.bPillar - 0.6f;
        // Names and tags are matched by index: boot, bonnet, right front, right rear, left rear.
        // The boot's zone is 1.0 deep and centred 0.7 behind the tail, so it covers 0.2 to 1.2 m
        // from the car; a height of 1.8 centred at 0.9 makes it start at the ground.
        Zone(s, *car, kTriggerNames[0], kTriggerTags[0], {0, mid, -b.length * 0.5f - 0.7f},
             {1.6f, 1.8f, 1.0f});
        Zone(s, *car, kTriggerNames[1], kTriggerTags[1], {0, mid, b.length * 0.5f + 0.7f},
             {1.6f, 1.8f, 1.0f});
        Zone(s, *car, kTriggerNames[2], kTriggerTags[2], {side, mid, frontDoor}, {1.0f, 1.8f, 1.1f});
        Zone(s, *car, kTriggerNames[3], kTriggerTags[3], {side, mid, rearDoor}, {1.0f, 1.8f, 0.8f});
        Zone(s, *car, kTriggerNames[4], kTriggerTags[4], {-side, mid, rearDoor}, {1.0f, 1.8f, 0.8f});
        if (engine::Transform* h = car->transform().find(kHandleTriggerName))
            h->setLocalPosition({-side, mid, frontDoor});
        // A bare marker at ground level, 0.9 m out from the car's left side, level with the front
        // door.
        Node(s, *car, kPlayerSpawnName, {-b.width * 0.5f - 0.9f, 0.0f, frontDoor});

        // Twin exhaust: smoke from the left pipe while driving, flames from both under nitro.
        static const MaterialPtr pipe = Mat("car_exhaust", {0.55f, 0.55f, 0.58f, 1}, 0.8f);
        // The pipes are centred on the tail itself, so half of their 0.22 length sticks out, 0.11.
        // Smoke and flames start 0.12 behind the tail, 1 cm past the pipe's end.
        const float pipeY = b.sill + 0.02f, pipeZ = -b.length * 0.5f - 0.06f;
        for (float x : {-0.45f, 0.45f})
            Piece(s, *car, "Exhaust_pipe", render::Mesh::Cylinder(0.045f, 0.22f, 10), pipe,
                  {x, pipeY, pipeZ + 0.06f}, {90, 0, 0});
        render::ParticleSystem* smoke = Effect(s, *car, kExhaustSmokeName, {-0.45f, pipeY, pipeZ - 0.06f});
        // With a lifetime of 1.4 seconds, this rate keeps about 31 puffs alive at once.
        smoke->emissionRate = 22.0f;
        smoke->lifetime = 1.4f;
        smoke->speed = 1.4f;
        smoke->spread = 14.0f;
        smoke->startSize = 0.14f;
        smoke->endSize = 0.7f;
        // Gravity points up here, so the smoke rises while it grows and fades to nothing.
        smoke->gravity = {0, 0.35f, 0};
        smoke->startColor = {0.55f, 0.55f, 0.58f, 0.55f};
        smoke->endColor = {0.8f, 0.8f, 0.82f, 0.0f};
        // the boost's two effects: blue-to-orange flames from both pipes, and speed streaks
        GameObject* flames = Node(s, *car, kNitroEffectNames[0], {0, pipeY, pipeZ - 0.06f});
        // Both flames are children of this one object, so switching it turns them on and off
        // together.
        flames->setActive(false);
        for (float x : {-0.45f, 0.45f})
        {
            render::ParticleSystem* flame =
                Node(s, *flames, x < 0 ? "Flame_left" : "Flame_right", {x, 0, 0}, {-90, 0, 0})
                    ->addComponent<render::ParticleSystem>();
            // About 44 particles per pipe at a time. At speed 6 over 0.2 seconds each flies about
            // 1.2 m, which sets the flame's length.
            flame->emissionRate = 220.0f;
            flame->lifetime = 0.2f;
            flame->speed = 6.0f;
            flame->spread = 7.0f;
            flame->startSize = 0.24f;
            flame->endSize = 0.05f;
            flame->gravity = {0, 0, 0};
            flame->startColor = {0.15f, 0.35f, 1.0f, 0.7f};
            flame->endColor = {1.0f, 0.4f, 0.05f, 0.0f};
            flame->additive = true;
        }
        // The lambda runs once, on the first car built, so the material is already unlit when the
        // first streak gets it. Later cars reuse both material and mesh.
        static const MaterialPtr streakLook = []
        {
            MaterialPtr m = Mat("nitro_streak", {0.85f, 0.93f, 1.0f, 0.42f}, 0.0f);
            m->setUnlit(true);
            return m;
        }();
        static const MeshPtr streakMesh = render::Mesh::Box({0.025f, 0.025f, 2.6f});
        GameObject* streaks = Node(s, *car, kNitroEffectNames[1], {0, 0, 0});
        streaks->setActive(false);
        // All sixteen streaks are made at the same spot, the car's origin, and without shadows.
        // SpeedStreaks is added to their parent only after they exist.
        for (int k = 0; k < 16; ++k)
            Piece(s, *streaks, "Streak", streakMesh, streakLook)
                ->getComponent<render::MeshRenderer>()
                ->setCastShadows(false);
        streaks->addComponent<SpeedStreaks>();

        GameObject* sounds = Node(s, *car, "Sounds", {0, 0.8f, 0});
        Sound(s, *sounds, "OpenDoor", "car_door_open", 0.8f);
        Sound(s, *sounds, "CloseDoor", "car_door_close", 0.8f);
        Sound(s, *sounds, "Nitro", "nitro", 0.9f);
        return car;
    };
}

} // namespace templates
