// The named places and points the game's components look for: the controllers, the cameras and
// the sun, the car's place and the point beside it, coin spawn points, part drops, secret packs,
// rating-terminal places, prompt and mission zones, pedestrian groups, talking pairs, the
// car-finder points along the streets, and the traffic manager with the road graph.
#include "scenes/town/TownContext.h"

#include "scenes/town/MinimapFollow.h"
#include "scenes/town/TownShapes.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/kit/TrafficManager.h"
#include "platform/kit/WaypointGraph.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcess.h"
#include "platform/render/Texture.h"

#include <cmath>
#include <cstdio>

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
    // the player's arrow sits in the middle of the map, on the icon layer
    auto* arrow = s.createObject("Minimap_player_icon", &mm->transform());
    arrow->setLayer(kMinimapIconLayer);
    arrow->transform().setPosition({start.position.x, kMinimapIconY, start.position.z});
    {
        render::Mesh m;
        AddTriangle(m, {0, 0, 4.5f}, {-3.0f, 0, -3.0f}, {3.0f, 0, -3.0f}, {1.0f, 0.9f, 0.2f, 1}, {0, -1, 0});
        m.markChanged();
        auto mesh = std::make_shared<render::Mesh>();
        mesh->append(m);
        mesh->markChanged();
        auto look = render::Material::Create("minimap_icon", {1, 1, 1, 1});
        look->setUnlit(true);
        arrow->addComponent<render::MeshRenderer>(mesh, look)->setCastShadows(false);
        // the car's icon and its highlight: the town controller moves them to the car
        auto* icons = c.group("Minimap_icons");
        auto* carIcon = c.scene.createObject("Minimap_car_icon", &icons->transform());
        carIcon->setLayer(kMinimapIconLayer);
        const Pose& car = t.place("car_start");
        carIcon->transform().setLocalPosition({car.position.x, kMinimapIconY, car.position.z});
        carIcon
            ->addComponent<render::MeshRenderer>(
                render::Mesh::Box({3.2f, 0.2f, 5.4f}, {0.95f, 0.25f, 0.2f, 1}), look)
            ->setCastShadows(false);
        auto* flash = c.scene.createObject("Minimap_car_backflash", &carIcon->transform());
        flash->setLayer(kMinimapIconLayer);
        flash->transform().setLocalPosition({0, -0.2f, 0});
        flash->addComponent<render::MeshRenderer>(render::Mesh::Cylinder(6.0f, 0.1f, 20, {1, 1, 1, 1}), look)
            ->setCastShadows(false);
        flash->setActive(false);
    }

    // the car's place and the point beside its driver's door (reparented onto the car by AttachCarPoints)
    const Pose& car = t.place("car_start");
    auto* carPlace = c.object("Car_start_place", "Places", car);
    auto* beside = c.scene.createObject("carpoint_player_spawn", &carPlace->transform());
    beside->transform().setLocalPosition({-2.1f, 0.3f, 0.4f});
    for (const auto& [name, pose] : t.places)
        if (name != "player_start" && name != "car_start" && name != "mission_controller" && name != "playground")
            c.object("Place_" + name, "Places", pose);

    // coins and gold parts appear at these points
    int n = 0;
    for (const Vector3& p : t.coins)
        c.object(Numbered("MoneySpawnPoint_%03d", n++), "Money_spawn_points", {p, 0});

    // part drops: a wheel set or a spoiler turning slowly on its spot, collected by touch
    engine::GameObject* drops = c.group("Drops");
    for (const Drop& d : t.drops)
    {
        auto* o = c.object(d.name, drops, {d.position, 0});
        TriggerSphere(o, 1.3f);
        auto mesh = std::make_shared<render::Mesh>();
        if (d.name.find("spoiler") != std::string::npos)
        {
            mesh->append(*render::Mesh::Box({1.6f, 0.08f, 0.35f}, {0.95f, 0.55f, 0.1f, 1}),
                         Place({0, 0.45f, 0}));
            for (float x : {-0.6f, 0.6f})
                mesh->append(*render::Mesh::Box({0.08f, 0.4f, 0.2f}, {0.2f, 0.2f, 0.22f, 1}),
                             Place({x, 0.2f, 0}));
        }
        else
        {
            mesh->append(*render::Mesh::Cylinder(0.45f, 0.26f, 16, {0.12f, 0.12f, 0.13f, 1}),
                         engine::TRS({0, 0, 0}, engine::Euler(0, 0, 90), Vector3(1)));
            mesh->append(*render::Mesh::Cylinder(0.3f, 0.28f, 10, {0.85f, 0.85f, 0.9f, 1}),
                         engine::TRS({0, 0, 0}, engine::Euler(0, 0, 90), Vector3(1)));
        }
        mesh->markChanged();
        auto* model = c.scene.createObject("Model", &o->transform());
        model->addComponent<render::MeshRenderer>(mesh, c.looks.get("metal"));
        auto* glow = c.scene.createObject("Glow", &o->transform());
        glow->transform().setLocalPosition({0, -0.55f, 0});
        glow->addComponent<render::MeshRenderer>(
                render::Mesh::Cylinder(1.0f, 0.03f, 20, {1.0f, 0.6f, 0.15f, 1}), c.looks.get("glow"))
            ->setCastShadows(false);
    }

    // the twenty secret packs
    engine::GameObject* packs = c.group("Secret_packs");
    for (const Pack& p : t.packs)
    {
        auto* o = c.object(Numbered("secretpack_%02d", p.number), packs, {p.position, p.number * 23.0f});
        TriggerSphere(o, 0.9f);
        auto mesh = render::Mesh::Box({0.6f, 0.45f, 0.45f}, {0.7f, 0.25f, 0.85f, 1});
        mesh->append(*render::Mesh::Box({0.64f, 0.08f, 0.49f}, {1.0f, 0.85f, 0.2f, 1}));
        mesh->markChanged();
        o->addComponent<render::MeshRenderer>(mesh, c.looks.get("plain"));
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
        TriggerBox(c.object(z.name, "Mission_zones", {z.position, 0}), z.size);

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
