#include "scenes/wiring/Props.h"

#include "scenes/town/TownData.h"
#include "scenes/town/TownScene.h"
#include "scenes/town/TownWiring.h"
#include "world/AICharacters_talk.h"
#include "world/DestroyGameObject.h"
#include "world/DestroyTimeObject.h"
#include "world/Layer_Distance.h"
#include "world/Rigidbody_Joint_forDoors.h"
#include "world/Rigidbody_forObjects_and_destroy.h"
#include "world/fountain_distance.h"

#include "platform/audio/Clips.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/kit/TrafficSpawner.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace wiring
{
namespace
{
constexpr float kPropRemoval = 6.0f;     // seconds a knocked prop tumbles before it goes
constexpr float kDebrisLifetime = 3.0f;  // seconds a puff of debris lasts
constexpr float kClearDistance = 150.0f; // metres from the player past which unseen street life goes
constexpr float kSpawnMargin = 10.0f;    // how far inside that the spawner places new street life

const PropKind kKinds[] = {
    {"Bin", "crash_plastic", 14.0f, "litter"},
    {"Sign", "crash_metal", 12.0f, nullptr},
    {"Bench", "crash_wood", 35.0f, nullptr},
    {"Fence", "crash_wood", 18.0f, "splinters"},
};

// A template that adds distance removal to what it makes. The kit registers what the spawner
// makes, and its counts follow the objects, so removing the root is what keeps them right.
engine::Template WithDistanceRemoval(engine::Template base, bool human, bool vehicle)
{
    return [base = std::move(base), human, vehicle](engine::Scene& s) -> engine::GameObject*
    {
        engine::GameObject* o = base(s);
        if (!o) return o;
        auto* cull = o->addComponent<DestroyGameObject>();
        cull->clearDistance = kClearDistance;
        cull->myRoot = o;
        cull->human = human;
        cull->vehicle = vehicle;
        // a car is seen by its body; a person by any piece of them (they are many small parts)
        if (engine::GameObject* hull = vehicle ? o->findDescendant("Hull") : nullptr)
            cull->myBody = hull->getComponent<render::MeshRenderer>();
        return o;
    };
}
// A gate opens only into the yard it closes off, and swinging back it comes to rest against its
// post instead of swinging on out over the street. The hinge turns the leaf's tip towards
// (-d.z, d.x) at negative angles, d being the leaf's direction from the hinge. A gate with no yard
// on either side swings both ways.
void SwingIntoGrounds(Rigidbody_Joint_forDoors& gate, const std::string& name, const town::TownData& data)
{
    for (const town::Gate& g : data.gates)
    {
        if (g.name != name) continue;
        const float a = g.yaw * engine::kDeg2Rad;
        const engine::Vector2 d(std::sin(a), std::cos(a)), side(-d.y, d.x);
        const engine::Vector2 mid = g.hinge + d * (g.length * 0.5f);
        for (const town::Area& area : data.areas)
        {
            if (area.kind != "yard") continue;
            const engine::Vector2 in = mid + side * 2.0f, out = mid - side * 2.0f;
            if (area.rect.contains(in.x, in.y))
                gate.angle_max_limit = 0.0f;
            else if (area.rect.contains(out.x, out.y))
                gate.angle_min_limit = 0.0f;
        }
    }
}
} // namespace

std::array<float, 32> TownLayerDistances()
{
    std::array<float, 32> d{};
    d[town::kSmallPropLayer] = 120.0f; // bins, signs, benches, lamp posts: small past this
    d[town::kTreeLayer] = 320.0f;
    d[town::kBuildingLayer] = 650.0f; // the skyline beyond stays to the far plane's hills and sea
    return d;
}

const PropKind* PropKindOf(const std::string& objectName)
{
    const std::string first = objectName.substr(0, objectName.find('_'));
    for (const PropKind& k : kKinds)
        if (first == k.name) return &k;
    return nullptr;
}

engine::Template DebrisTemplate(const std::string& kind, const engine::Color& colour)
{
    return [kind, colour](engine::Scene& s)
    {
        engine::GameObject* o = s.createObject("Debris_" + kind);
        auto* puff = o->addComponent<render::ParticleSystem>();
        puff->loop = false;
        puff->duration = 0.15f;
        puff->emissionRate = 160.0f;
        puff->lifetime = 1.4f;
        puff->speed = 3.5f;
        puff->spread = 70.0f;
        puff->startSize = kind == "litter" ? 0.14f : 0.1f;
        puff->endSize = puff->startSize * 0.8f;
        puff->startColor = colour;
        puff->endColor = {colour.r, colour.g, colour.b, 0.0f};
        puff->gravity = {0, -7.0f, 0};
        o->addComponent<DestroyTimeObject>()->destroy_time = kDebrisLifetime;
        return o;
    };
}

bool WireProps(town::TownParts& t)
{
    engine::GameObject* props = town::Required(t.scene, "Props", "the world props");
    engine::GameObject* fountain = town::Required(t.scene, "Fountain", "the world props", props);
    if (!props || !fountain || !t.mainCamera) return false;

    const engine::Template litter = DebrisTemplate("litter", {0.85f, 0.82f, 0.7f, 1.0f});
    const engine::Template splinters = DebrisTemplate("splinters", {0.9f, 0.88f, 0.82f, 1.0f});
    int loose = 0, gates = 0;
    for (engine::Transform* child : props->transform().children())
    {
        engine::GameObject& o = child->gameObject();
        if (o.name().rfind("Gate_", 0) == 0)
        {
            auto* gate = o.addComponent<Rigidbody_Joint_forDoors>();
            gate->vehicle_s = true;
            gate->humans_s = true; // a garden gate gives way to a person walking through
            SwingIntoGrounds(*gate, o.name(), t.data);
            ++gates;
            continue;
        }
        const PropKind* kind = PropKindOf(o.name());
        if (!kind) continue;
        auto* prop = o.addComponent<Rigidbody_forObjects_and_destroy>();
        prop->vehicle_s = true;
        // only cars knock them loose: the pedestrians' paths run past the bins and benches, and
        // walkers brushing them would empty the streets of props one by one
        prop->humans_s = false;
        prop->destroytime = kPropRemoval;
        prop->mass_object = kind->mass;
        prop->DestroySound = audio::Clips::get(kind->crash);
        if (kind->debris)
        {
            prop->prefab_instantiate = true;
            prop->prefab_ = std::string(kind->debris) == "litter" ? litter : splinters;
        }
        ++loose;
    }
    if (loose == 0 || gates == 0)
    {
        engine::Debug::LogError("town: the world props found no loose props or no gates under 'Props'");
        return false;
    }

    if (auto* spray = fountain->getComponent<render::ParticleSystem>())
    {
        spray->playOnAwake = false; // the distance check starts it when the camera comes near
        fountain->addComponent<fountain_distance>()->main_camera = t.mainCamera;
    }
    else
    {
        engine::Debug::LogError("town: the world props need the fountain's spray on 'Fountain'");
        return false;
    }

    t.mainCamera->addComponent<Layer_Distance>()->distances = TownLayerDistances();

    engine::GameObject* trafficObj = town::Required(t.scene, "TrafficManager", "the world props");
    auto* spawner = trafficObj ? trafficObj->getComponent<kit::TrafficSpawner>() : nullptr;
    if (!spawner)
    {
        engine::Debug::LogError("town: the world props need the kit's spawner on 'TrafficManager'");
        return false;
    }
    for (engine::Template& c : spawner->carTemplates)
        c = WithDistanceRemoval(std::move(c), false, true);
    for (engine::Template& h : spawner->humanTemplates)
        h = WithDistanceRemoval(std::move(h), true, false);
    for (AICharacters_talk* talk : t.scene.findObjectsOfType<AICharacters_talk>(true))
        for (engine::Template& h : talk->humansPrefabs)
            h = WithDistanceRemoval(std::move(h), false, false);
    // The spawner places street life inside the distance that removes it: a walker or car placed
    // out of sight beyond it would go at its first check, and the spawner would place another in
    // its stead, over and over, for nobody to see.
    spawner->spawnMax = std::min(spawner->spawnMax, kClearDistance - kSpawnMargin);
    return true;
}

} // namespace wiring
