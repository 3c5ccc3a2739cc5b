// The named places and points the game's components look for: the controllers, the cameras and
// the sun, the car's place and the point beside it, coin spawn points, part drops, secret packs,
// rating-terminal places, prompt and mission zones, pedestrian groups, talking pairs, the
// car-finder points along the streets, and the traffic manager with the road graph.
#include "scenes/town/TownContext.h"

#include "scenes/templates/CarParts.h"
#include "scenes/town/MinimapFollow.h"
#include "scenes/town/TownScene.h"
#include "scenes/town/TownShapes.h"
#include "state/SavedKeys.h"

#include "platform/anim/Animator.h"
#include "platform/anim/Controllers.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/kit/TrafficManager.h"
#include "platform/kit/WaypointGraph.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcess.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace town
{
namespace
{
physics::Collider* TriggerBox(engine::GameObject* o, const Vector3& size)
{
    auto* b = o->addComponent<physics::BoxCollider>();
    b->setSize(size);
    b->setTrigger(true);
    return b;
}
physics::Collider* TriggerSphere(engine::GameObject* o, float radius)
{
    auto* s = o->addComponent<physics::SphereCollider>();
    s->setRadius(radius);
    s->setTrigger(true);
    return s;
}
std::string Numbered(const char* pattern, int n)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

// A mission start zone's marker, "Mission_marker" (hidden until the zone's mission can start): a
// glowing gold ring on the ground the zone's width across, and a gold flag floating at head
// height over its middle, both seen from down the street.
void MissionMarker(TownContext& c, engine::GameObject& zone, const Zone& z)
{
    auto* marker = c.scene.createObject("Mission_marker", &zone.transform());
    // the zones stand with their middle at hip height over the floor they lie on
    marker->transform().setLocalPosition({0, -0.85f, 0});
    const Color gold{1.0f, 0.72f, 0.15f, 1};
    const float outer = std::max(0.9f, std::min(z.size.x, z.size.z) * 0.5f), inner = outer - 0.22f;
    auto ring = std::make_shared<render::Mesh>();
    constexpr int kSegments = 40;
    for (int k = 0; k < kSegments; ++k)
    {
        const float a0 = 6.2831853f * static_cast<float>(k) / kSegments;
        const float a1 = 6.2831853f * static_cast<float>(k + 1) / kSegments;
        const Vector3 d0(std::sin(a0), 0, std::cos(a0)), d1(std::sin(a1), 0, std::cos(a1));
        const Vector3 o0 = d0 * outer, o1 = d1 * outer, i0 = d0 * inner, i1 = d1 * inner;
        AddQuad(*ring, i0, o0, o1, i1, gold, {0, -1, 0});
        // a low band round the outside, so the ring shows over a kerb or a rug
        AddQuad(*ring, o0 - Vector3(0, 0.05f, 0), o1 - Vector3(0, 0.05f, 0), o1 + Vector3(0, 0.08f, 0),
                o0 + Vector3(0, 0.08f, 0), gold, {0, 0, 0});
    }
    ring->markChanged();
    marker->addComponent<render::MeshRenderer>(ring, c.looks.get("glow"))->setCastShadows(false);

    auto* flag = c.scene.createObject("Mission_flag", &marker->transform());
    flag->transform().setLocalPosition({0, 2.4f, 0});
    auto mesh = std::make_shared<render::Mesh>();
    mesh->append(*render::Mesh::Box({0.08f, 1.3f, 0.08f}, {0.95f, 0.95f, 0.92f, 1}));
    mesh->append(*render::Mesh::Box({0.06f, 0.5f, 0.75f}, gold),
                 engine::TRS(Vector3(0, 0.38f, 0.41f), engine::Euler(0, 0, 0), Vector3(1)));
    mesh->markChanged();
    flag->addComponent<render::MeshRenderer>(mesh, c.looks.get("plain"))->setCastShadows(false);
    marker->setActive(false);
}
} // namespace

void BuildPlacements(TownContext& c)
{
    const TownData& t = c.data;
    engine::Scene& s = c.scene;

    // light and air: a warm afternoon sun from the south-west, soft sky light, a little haze
    render::Environment& env = render::Environment::of(s);
    env.ambientColor = {0.74f, 0.8f, 0.92f, 1};
    env.ambientIntensity = 0.95f;
    env.skyTop = {0.3f, 0.55f, 0.9f, 1};
    env.skyHorizon = {0.82f, 0.88f, 0.95f, 1};
    env.fogColor = {0.8f, 0.86f, 0.93f, 1};
    env.fogDensity = 0.0016f;
    env.groundColor = {0.62f, 0.6f, 0.55f, 1}; // light thrown back by the streets brightens the shaded walls
    auto* sun = s.createObject("Sun", &c.root->transform());
    sun->transform().setEulerAngles({48.0f, 35.0f, 0.0f});
    auto* light = sun->addComponent<render::Light>();
    light->setColor({1.0f, 0.95f, 0.84f, 1});
    light->setIntensity(1.05f);
    s.createObject("PostProcess", &c.root->transform())->addComponent<render::PostProcess>();

    // the game's controllers live on these objects
    for (const char* name : {"Game_controller", "Garage_controller", "CutsceneManager", "PeopleGroups"})
        c.object(name, "Controllers", {{0, 0, 0}, 0});
    c.object("Mission_controller", "Controllers", t.place("mission_controller"));

    // the main camera starts behind the player on the platform, looking along it
    const Pose& start = t.place("player_start");
    auto* cam = s.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition(start.position + Vector3(0, 2.2f, -4.3f));
    cam->transform().setRotation(engine::Euler(15.0f, start.yaw, 0.0f));
    auto* camera = cam->addComponent<render::Camera>();
    camera->setFarClip(1100.0f);
    camera->setNearClip(0.25f);
    camera->setCullingMask(~(physics::LayerBit(kMinimapLayer) | physics::LayerBit(kMinimapIconLayer)));
    c.object("Player_start", "Places", start);

    // the minimap camera looks straight down from above the player and draws only the flat map
    auto* mm = s.createObject("MinimapView (Camera)");
    mm->transform().setPosition({start.position.x, start.position.y + 60.0f, start.position.z});
    mm->transform().setRotation(engine::Euler(90.0f, 0.0f, 0.0f));
    auto* mapCam = mm->addComponent<render::Camera>();
    mapCam->setProjection(render::Projection::Orthographic);
    mapCam->setOrthographicSize(72.0f);
    mapCam->setNearClip(1.0f);
    mapCam->setFarClip(400.0f);
    mapCam->setClearMode(render::ClearMode::Color);
    mapCam->setBackgroundColor({0.36f, 0.6f, 0.84f, 1});
    mapCam->setCullingMask(physics::LayerBit(kMinimapLayer) | physics::LayerBit(kMinimapIconLayer));
    mapCam->setDepth(-10.0f);
    mapCam->setTarget(render::RenderTexture::Create(512, 512));
    mm->addComponent<MinimapFollow>();
    // the player's arrow: the minimap camera follows the player, so the arrow it keeps under itself
    // stays in the middle of the map, turned to the player's heading (it lies flat under the camera's
    // group, not under the camera, whose tilt would stand it on edge)
    auto look = render::Material::Create("minimap_icon", {1, 1, 1, 1});
    look->setUnlit(true);
    auto* icons = c.group("Minimap_icons");
    auto flatIcon =
        [&](const std::string& name, engine::GameObject* parent, const render::Mesh& m, Vector3 at)
    {
        auto* o = c.scene.createObject(name, &parent->transform());
        o->setLayer(kMinimapIconLayer);
        o->transform().setLocalPosition(at);
        auto mesh = std::make_shared<render::Mesh>();
        mesh->append(m);
        mesh->markChanged();
        o->addComponent<render::MeshRenderer>(mesh, look)->setCastShadows(false);
        return o;
    };
    {
        // the holder lies with its z axis up, so the arrow under it turns in the map's plane about
        // its own z (the wiring turns it with the main camera's heading); the arrow points along
        // the holder's -y, which is north
        auto* holder = c.scene.createObject("Minimap_player_icon", &icons->transform());
        holder->transform().setLocalPosition({start.position.x, kMinimapIconY + 0.6f, start.position.z});
        holder->transform().setLocalEulerAngles({-90.0f, 0.0f, 0.0f});
        render::Mesh m;
        const Color rim{0.08f, 0.09f, 0.12f, 1}, fill{1.0f, 0.88f, 0.2f, 1};
        AddTriangle(m, {0, -8.6f, 0}, {-6.2f, 5.6f, 0}, {6.2f, 5.6f, 0}, rim, {0, 0, -1});
        AddTriangle(m, {0, -6.6f, 0.1f}, {-4.4f, 4.0f, 0.1f}, {4.4f, 4.0f, 0.1f}, fill, {0, 0, -1});
        m.markChanged();
        flatIcon("Minimap_player_arrow", holder, m, {0, 0, 0});
        mm->getComponent<MinimapFollow>()->playerArrow = holder;
    }
    // the places: a round badge each, with a white sign on it
    auto badge = [&](const std::string& name, Vector2 at, const Color& colour, int sign)
    {
        render::Mesh m;
        const render::Mesh ring = *render::Mesh::Cylinder(5.6f, 0.05f, 24, {1, 1, 1, 1});
        const render::Mesh disc = *render::Mesh::Cylinder(4.6f, 0.05f, 24, colour);
        m.append(ring);
        m.append(disc, engine::TRS(Vector3(0, 0.1f, 0), engine::Euler(0, 0, 0), Vector3(1)));
        const Color w{1, 1, 1, 1};
        const Vector3 in(0, -1, 0);
        if (sign == 0) // a house: a roof over a wall
        {
            AddTriangle(m, {-2.8f, 0.2f, 0.2f}, {2.8f, 0.2f, 0.2f}, {0, 0.2f, 2.8f}, w, in);
            AddQuad(m, {-1.9f, 0.2f, -2.3f}, {1.9f, 0.2f, -2.3f}, {1.9f, 0.2f, 0.2f}, {-1.9f, 0.2f, 0.2f}, w,
                    in);
        }
        else if (sign == 1) // the garage: a door with its slats
            for (float z : {-2.0f, -0.6f, 0.8f})
                AddQuad(m, {-2.6f, 0.2f, z}, {2.6f, 0.2f, z}, {2.6f, 0.2f, z + 0.9f}, {-2.6f, 0.2f, z + 0.9f},
                        w, in);
        else if (sign == 3) // a mission: a flag on its pole
        {
            AddQuad(m, {-2.2f, 0.2f, -3.0f}, {-1.4f, 0.2f, -3.0f}, {-1.4f, 0.2f, 3.0f}, {-2.2f, 0.2f, 3.0f},
                    w, in);
            AddQuad(m, {-1.4f, 0.2f, 0.4f}, {2.6f, 0.2f, 1.0f}, {2.6f, 0.2f, 3.0f}, {-1.4f, 0.2f, 3.0f}, w,
                    in);
        }
        else // the station: two rails
            for (float x : {-1.6f, 1.1f})
                AddQuad(m, {x, 0.2f, -2.8f}, {x + 0.6f, 0.2f, -2.8f}, {x + 0.6f, 0.2f, 2.8f}, {x, 0.2f, 2.8f},
                        w, in);
        m.markChanged();
        return flatIcon(name, icons, m, {at.x, kMinimapIconY, at.y});
    };
    if (const Building* gb = t.building("Garage_building"))
        badge("Minimap_garage_icon", gb->rect.center(), {0.16f, 0.5f, 0.95f, 1}, 1);
    const Rect& platformRect = t.railway.platform;
    badge("Minimap_station_icon", platformRect.center(), {0.2f, 0.25f, 0.45f, 1}, 2);
    for (size_t i = 0; i < t.houses.size(); ++i)
    {
        const House& h = t.houses[i];
        const bool home = i == 0;
        engine::GameObject* icon =
            badge(home ? "Minimap_home_icon" : "Minimap_house_icon_" + h.id, {h.marker.x, h.marker.z},
                  home ? Color{0.2f, 0.7f, 0.3f, 1} : Color{0.62f, 0.3f, 0.8f, 1}, 0);
        // a house for sale is marked once it is bought (houses 2 to 8 have their keys in order)
        if (!home && i - 1 < 7)
            mm->getComponent<MinimapFollow>()->boughtHouses.push_back({keys::house_purchased[i - 1], icon});
    }
    {
        // the car's icon and its highlight: the town controller moves them to the car
        auto* carIcon = c.scene.createObject("Minimap_car_icon", &icons->transform());
        carIcon->setLayer(kMinimapIconLayer);
        const Pose& car = t.place("car_start");
        carIcon->transform().setLocalPosition({car.position.x, kMinimapIconY, car.position.z});
        // the car's mark lies along its own x: the wiring turns it a quarter round from the icon
        auto* carSprite = c.scene.createObject("Minimap_car_sprite", &carIcon->transform());
        carSprite->setLayer(kMinimapIconLayer);
        auto carMesh = std::make_shared<render::Mesh>();
        carMesh->append(*render::Mesh::Box({8.4f, 0.2f, 5.6f}, {1, 1, 1, 1}));
        carMesh->append(*render::Mesh::Box({7.0f, 0.2f, 4.2f}, {0.95f, 0.22f, 0.18f, 1}),
                        engine::TRS(Vector3(0, 0.15f, 0), engine::Euler(0, 0, 0), Vector3(1)));
        carMesh->markChanged();
        carSprite->addComponent<render::MeshRenderer>(carMesh, look)->setCastShadows(false);
        auto* flash = c.scene.createObject("Minimap_car_backflash", &carIcon->transform());
        flash->setLayer(kMinimapIconLayer);
        flash->transform().setLocalPosition({0, -0.2f, 0});
        flash->addComponent<render::MeshRenderer>(render::Mesh::Cylinder(7.0f, 0.1f, 20, {1, 1, 1, 1}), look)
            ->setCastShadows(false);
        flash->setActive(false);
    }

    // the car's place and the point beside its driver's door (reparented onto the car by AttachCarPoints)
    const Pose& car = t.place("car_start");
    auto* carPlace = c.object("Car_start_place", "Places", car);
    auto* beside = c.scene.createObject("carpoint_player_spawn", &carPlace->transform());
    beside->transform().setLocalPosition({-2.1f, 0.3f, 0.4f});
    for (const auto& [name, pose] : t.places)
        if (name != "player_start" && name != "car_start" && name != "mission_controller" &&
            name != "playground")
            c.object("Place_" + name, "Places", pose);

    // coins and gold parts appear at these points
    int n = 0;
    for (const Vector3& p : t.coins)
        c.object(Numbered("MoneySpawnPoint_%03d", n++), "Money_spawn_points", {p, 0});

    // part drops: the very wheel or spoiler that the drop unlocks ("Drop_wheel03" is wheel set 3,
    // "Drop_spoiler02" spoiler 2), turning slowly over an orange glow, collected by touch
    engine::GameObject* drops = c.group("Drops");
    static const auto dropPaint = render::Material::Create("drop_part_paint", {0.95f, 0.55f, 0.1f, 1});
    for (const Drop& d : t.drops)
    {
        auto* o = c.object(d.name, drops, {d.position, 0});
        o->setLayer(physics::Layers::kIgnoreRaycast); // cameras and footsteps look through it
        TriggerSphere(o, 1.3f);
        auto* model = c.scene.createObject("Model", &o->transform());
        model->addComponent<anim::Animator>()->setRuntimeAnimatorController(anim::SpinController());
        const bool spoiler = d.name.find("spoiler") != std::string::npos;
        const int which = std::atoi(d.name.c_str() + d.name.find_first_of("0123456789"));
        if (spoiler && which >= 1 && which <= 3)
            templates::BuildSpoiler(s, *model, "Spoiler", which, 0.0f, -0.1f, 1.5f, dropPaint);
        else if (!spoiler && which >= 1 && which <= 6)
            templates::BuildWheel(s, *model, "Wheel", which, false, 0.42f)
                ->transform()
                .setLocalEulerAngles({0, 90, 0}); // its face toward the street
        auto* glow = c.scene.createObject("Glow", &o->transform());
        glow->transform().setLocalPosition({0, -0.55f, 0});
        glow->addComponent<render::MeshRenderer>(
                render::Mesh::Cylinder(1.0f, 0.03f, 20, {1.0f, 0.6f, 0.15f, 1}), c.looks.get("glow"))
            ->setCastShadows(false);
    }

    // the twenty secret packs: a violet case with gold corners and a gold star on each face,
    // turning over a violet glow, to be spotted from a distance on roofs and beaches
    engine::GameObject* packs = c.group("Secret_packs");
    static const auto packLook = []
    {
        auto m = render::Material::Create("secretpack_case", {1, 1, 1, 1});
        m->setSmoothness(0.7f);
        m->setEmission({0.3f, 0.08f, 0.36f, 1});
        return m;
    }();
    static const auto packMesh = []
    {
        const Color violet{0.62f, 0.2f, 0.85f, 1}, gold{1.0f, 0.8f, 0.22f, 1};
        auto m = render::Mesh::Box({0.6f, 0.45f, 0.45f}, violet);
        m->append(*render::Mesh::Box({0.64f, 0.07f, 0.49f}, gold), Place({0, 0.12f, 0}));
        for (float x : {-0.29f, 0.29f})
            for (float z : {-0.21f, 0.21f})
                m->append(*render::Mesh::Box({0.07f, 0.47f, 0.07f}, gold), Place({x, 0, z}));
        for (float side : {-1.0f, 1.0f}) // a five-pointed star on the front and the back
        {
            const float zf = side * 0.232f;
            for (int k = 0; k < 5; ++k)
            {
                const float a0 = 6.2831853f * k / 5.0f;
                const float a1 = a0 + 0.6283185f, am = a0 - 0.6283185f;
                const Vector3 tip(0.12f * std::sin(a0), -0.05f + 0.12f * std::cos(a0), zf);
                const Vector3 l(0.05f * std::sin(am), -0.05f + 0.05f * std::cos(am), zf);
                const Vector3 r(0.05f * std::sin(a1), -0.05f + 0.05f * std::cos(a1), zf);
                AddTriangle(*m, l, tip, r, gold, {0, -0.05f, 0});
                AddTriangle(*m, l, r, {0, -0.05f, zf}, gold, {0, -0.05f, 0});
            }
        }
        m->markChanged();
        return m;
    }();
    for (const Pack& p : t.packs)
    {
        auto* o = c.object(Numbered("secretpack_%02d", p.number), packs, {p.position, p.number * 23.0f});
        o->setLayer(physics::Layers::kIgnoreRaycast);
        TriggerSphere(o, 0.9f);
        auto* model = c.scene.createObject("Model", &o->transform());
        model->addComponent<anim::Animator>()->setRuntimeAnimatorController(anim::SpinController());
        model->addComponent<render::MeshRenderer>(packMesh, packLook);
        auto* glow = c.scene.createObject("Glow", &o->transform());
        glow->transform().setLocalPosition({0, -0.4f, 0});
        glow->addComponent<render::MeshRenderer>(
                render::Mesh::Cylinder(0.75f, 0.03f, 20, {0.8f, 0.35f, 1.0f, 1}), c.looks.get("glow"))
            ->setCastShadows(false);
    }

    // the rating terminal is placed at one of these at each load
    auto* terminals = c.object("Rating_terminal_spawn", "Controllers", {t.terminals.front().position, 0});
    n = 0;
    for (const Pose& p : t.terminals)
        c.object(Numbered("Terminal_point_%d", n++), terminals, p);

    // prompt zones (active only after the intro) and mission start zones
    engine::GameObject* prompts = c.group("promt_triggers");
    for (const Zone& z : t.promptZones)
        TriggerBox(c.object(z.name, prompts, {z.position, 0}), z.size);
    for (const Zone& z : t.missionZones)
    {
        engine::GameObject* zone = c.object(z.name, "Mission_zones", {z.position, 0});
        TriggerBox(zone, z.size);
        MissionMarker(c, *zone, z);
        // on the minimap: a gold badge with a white flag, where the zone lies
        engine::GameObject* icon = badge(Numbered("Minimap_mission_icon_%d", z.value),
                                         {z.position.x, z.position.z}, {0.95f, 0.62f, 0.1f, 1}, 3);
        icon->setActive(false);
    }

    // where the car may not be left: the rails, the railway bridge, the shallows. Only the player's
    // car reaches these zones: the train, the traffic and the pedestrians go through them all day,
    // and each of them coming or going would give or take the get-out control anywhere in town
    for (int l = 0; l < physics::Layers::kCount; ++l)
        physics::Layers::setCollision(kNoExitZoneLayer, l, l == kPlayerCarLayer);
    for (const Zone& z : t.noExitZones)
    {
        auto* o = c.object(z.name, "Noexit_zones", {z.position, 0});
        o->setLayer(kNoExitZoneLayer);
        TriggerBox(o, z.size);
    }

    // the shore: the player hears the sea while inside this zone
    const Rect& sea = t.seaZone;
    auto* seaZone = c.object("Sea_zone", "Places",
                             {{sea.center().x, (t.seaZoneBottom + t.seaZoneTop) * 0.5f, sea.center().y}, 0});
    seaZone->setTag("sea_zone");
    TriggerBox(seaZone, {sea.width(), t.seaZoneTop - t.seaZoneBottom, sea.depth()});

    // pedestrians: the four groups that the game keeps one of, and the talking pairs
    auto* people = s.findAny("PeopleGroups");
    for (const PeopleGroup& g : t.peopleGroups)
    {
        auto* group = c.object(g.name, people, {g.spots.front().position, 0});
        n = 0;
        for (const Pose& p : g.spots)
            c.object(Numbered("Pedestrian_spot_%d", n++), group, p);
    }
    for (const TalkPair& p : t.talkPairs)
    {
        auto* pair = c.object(p.name, "Talking_pairs", {(p.a.position + p.b.position) * 0.5f, 0});
        c.object("AI_1_point", pair, p.a);
        c.object("AI_2_point", pair, p.b);
    }

    // the car finder picks among these; the traffic drives the road graph
    n = 0;
    for (const Pose& p : TeleportPoints(t, c.plan))
        c.object(Numbered("Teleport_point_%03d", n++), "Car_teleport_points", p);
    auto graph = std::make_shared<kit::WaypointGraph>();
    graph->laneWidth = t.roadWidth * 0.5f;
    const std::vector<Waypoint> ways = TrafficGraph(t, c.plan);
    for (const Waypoint& w : ways)
        graph->addNode(w.position, 40.0f);
    for (size_t i = 0; i < ways.size(); ++i)
        for (int next : ways[i].next)
            graph->link(static_cast<int>(i), next);
    auto* traffic = c.object("TrafficManager", "Controllers", {{0, 0, 0}, 0});
    traffic->addComponent<kit::TrafficManager>()->graph = graph;
}

} // namespace town
