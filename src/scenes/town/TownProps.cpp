// Street furniture and greenery: lamp posts along the pavements, trees, benches, the bus stop
// shelter, the fountain, the pier and the beach; and the props that come loose when bumped
// (bins, signs, fence pieces) and the gates, which are objects of their own.
#include "scenes/town/TownContext.h"

#include "scenes/town/TownScene.h"
#include "scenes/town/TownShapes.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

#include <cmath>

namespace town
{
namespace
{
const Color kPost{0.22f, 0.25f, 0.28f, 1}, kBench{0.62f, 0.42f, 0.26f, 1}, kTrunk{0.45f, 0.32f, 0.22f, 1},
    kStone{0.86f, 0.84f, 0.8f, 1}, kBin{0.2f, 0.5f, 0.3f, 1}, kFence{0.93f, 0.92f, 0.88f, 1};
constexpr float kHingeGap = 0.3f; // metres of a gate's leaf by its hinge that collide with nothing

// A loose prop: its own object with a drawn mesh and a collider, so that it can become physical.
engine::GameObject* Loose(TownContext& c, const std::string& name, engine::GameObject* parent,
                          const Pose& pose, std::shared_ptr<render::Mesh> mesh, const std::string& look,
                          const Vector3& boxCentre, const Vector3& boxSize)
{
    auto* o = c.object(name, parent, pose);
    o->addComponent<render::MeshRenderer>(std::move(mesh), c.looks.get(look));
    o->setLayer(kSmallPropLayer);
    auto* b = o->addComponent<physics::BoxCollider>();
    b->setCenter(boxCentre);
    b->setSize(boxSize);
    return o;
}

// A bench comes loose like the bins: its own object on the small-prop layer.
void Bench(TownContext& c, const std::string& name, const Pose& p)
{
    auto m = std::make_shared<render::Mesh>();
    m->append(*render::Mesh::Box({1.8f, 0.08f, 0.5f}, kBench), Place({0, 0.45f, 0}));
    m->append(*render::Mesh::Box({1.8f, 0.4f, 0.06f}, kBench), Place({0, 0.75f, -0.24f}));
    for (float x : {-0.75f, 0.75f})
        m->append(*render::Mesh::Box({0.08f, 0.45f, 0.45f}, kPost), Place({x, 0.22f, 0}));
    m->markChanged();
    Loose(c, name, c.group("Props"), p, m, "wood", {0, 0.5f, -0.02f}, {1.8f, 1.0f, 0.56f});
}
} // namespace

void BuildProps(TownContext& c)
{
    const TownData& t = c.data;
    const float g = t.groundHeight;

    // street furniture fixed in place (lamp posts, umbrellas, the shelter) on the small-prop layer
    c.meshes.setLayer(kSmallPropLayer);
    // lamp posts: the arm reaches over the road, the lamp glows
    for (const Pose& p : LampPoints(t, c.plan))
    {
        c.meshes.add("metal", *render::Mesh::Cylinder(0.09f, 5.6f, 8, kPost),
                     Place(p.position + Vector3(0, 2.8f, 0)));
        const Vector3 arm =
            p.position +
            Vector3(std::sin(p.yaw * engine::kDeg2Rad), 0, std::cos(p.yaw * engine::kDeg2Rad)) * 0.7f;
        c.meshes.box("metal", arm + Vector3(0, 5.5f, 0), {0.1f, 0.1f, 1.4f}, kPost, p.yaw);
        c.meshes.box("glow",
                     arm + Vector3(0, 5.35f, 0) +
                         Vector3(std::sin(p.yaw * engine::kDeg2Rad), 0, std::cos(p.yaw * engine::kDeg2Rad)) *
                             0.6f,
                     {0.35f, 0.15f, 0.5f}, {1, 1, 1, 1}, p.yaw, false);
        c.solid(p.position + Vector3(0, 2.8f, 0), {0.22f, 5.6f, 0.22f}, "Stone");
    }

    // trees: round ones and firs, on their own layer
    c.meshes.setLayer(kTreeLayer);
    const Color leaves[] = {{0.32f, 0.62f, 0.28f, 1}, {0.4f, 0.68f, 0.3f, 1}, {0.28f, 0.55f, 0.3f, 1}};
    int i = 0;
    for (const Tree& tr : t.trees)
    {
        const float h = c.ground(tr.position.x, tr.position.y);
        if (h < t.terrain.seaLevel + 0.5f) continue;
        const Vector3 at(tr.position.x, h, tr.position.y);
        const float s = tr.size;
        const Color leaf = leaves[i++ % 3];
        c.meshes.add("wood", *render::Mesh::Cylinder(0.22f * s, 2.4f * s, 6, kTrunk),
                     Place(at + Vector3(0, 1.2f * s, 0)));
        if (tr.kind == "cone")
            c.meshes.add("leaves", Cone(1.9f * s, 5.5f * s, 7, Shade(leaf, 0.85f)),
                         Place(at + Vector3(0, 1.6f * s, 0)));
        else
            c.meshes.add("leaves", *render::Mesh::Sphere(2.1f * s, 7, 5, leaf),
                         Place(at + Vector3(0, 3.6f * s, 0), i * 37.0f, {1.0f, 0.9f, 1.0f}));
        c.solid(at + Vector3(0, 1.2f * s, 0), {0.45f * s, 2.4f * s, 0.45f * s}, "Grass");
    }

    c.meshes.setLayer(-1);
    int benches = 0;
    for (const Prop& p : t.props)
        if (p.kind == "bench")
        {
            char name[32];
            std::snprintf(name, sizeof name, "Bench_%02d", benches++);
            Bench(c, name, p.pose);
        }

    // the fountain in the square: basin, bowl and a spray that runs only near the camera
    const Vector3 f = t.fountain;
    const float fr = t.fountainRadius;
    c.meshes.add("plain", *render::Mesh::Cylinder(fr, 0.6f, 28, kStone), Place(f + Vector3(0, 0.3f, 0)));
    c.meshes.add("plain", *render::Mesh::Cylinder(fr - 0.4f, 0.05f, 28, {0.35f, 0.65f, 0.9f, 1}),
                 Place(f + Vector3(0, 0.58f, 0)));
    c.meshes.add("plain", *render::Mesh::Cylinder(0.4f, 1.8f, 12, kStone), Place(f + Vector3(0, 1.2f, 0)));
    c.meshes.add("plain", *render::Mesh::Cylinder(1.3f, 0.25f, 16, kStone), Place(f + Vector3(0, 2.1f, 0)));
    c.solid(f + Vector3(0, 0.4f, 0), {fr * 1.6f, 0.8f, fr * 1.6f}, "Stone");
    auto* fountain = c.object("Fountain", "Props", {f + Vector3(0, 2.3f, 0), 0});
    auto* spray = fountain->addComponent<render::ParticleSystem>();
    spray->emissionRate = 90.0f;
    spray->lifetime = 1.3f;
    spray->speed = 4.2f;
    spray->spread = 14.0f;
    spray->startSize = 0.18f;
    spray->endSize = 0.4f;
    spray->startColor = {0.75f, 0.9f, 1.0f, 0.85f};
    spray->endColor = {0.85f, 0.95f, 1.0f, 0.0f};
    spray->gravity = {0, -9.0f, 0};

    // trees in stone planters around the fountain
    c.meshes.setLayer(kTreeLayer);
    for (int k = 0; k < 6; ++k)
    {
        const float a = k * 60.0f * engine::kDeg2Rad;
        const Vector3 at = f + Vector3(std::cos(a) * 14.0f, 0, std::sin(a) * 12.0f);
        c.meshes.box("plain", at + Vector3(0, 0.3f, 0), {1.6f, 0.6f, 1.6f}, kStone);
        c.meshes.add("wood", *render::Mesh::Cylinder(0.2f, 2.4f, 6, kTrunk), Place(at + Vector3(0, 1.5f, 0)));
        c.meshes.add("leaves", *render::Mesh::Sphere(1.8f, 7, 5, leaves[k % 3]),
                     Place(at + Vector3(0, 3.6f, 0)));
        c.solid(at + Vector3(0, 0.6f, 0), {1.6f, 1.2f, 1.6f}, "Stone");
    }
    c.meshes.setLayer(kSmallPropLayer);

    // the bus stop shelter, open to the road
    const Pose& bus = t.place("bus_stop");
    const Vector3 sh(bus.position.x, g + t.kerbHeight, bus.position.z + 5.2f);
    c.meshes.box("window", sh + Vector3(0, 1.2f, 1.1f), {5.0f, 2.2f, 0.06f}, {0.7f, 0.85f, 0.95f, 1});
    c.meshes.box("roof", sh + Vector3(0, 2.45f, 0.3f), {5.6f, 0.12f, 2.2f}, {0.2f, 0.45f, 0.75f, 1});
    for (float x : {-2.6f, 2.6f})
        c.meshes.box("metal", sh + Vector3(x, 1.2f, 0.9f), {0.1f, 2.4f, 0.1f}, kPost);
    c.solid(sh + Vector3(0, 1.2f, 1.1f), {5.0f, 2.4f, 0.2f});
    Bench(c, "Bench_bus_stop", {sh + Vector3(0, 0, 0.6f), 180});
    c.meshes.box("metal", sh + Vector3(3.4f, 1.4f, -3.6f), {0.08f, 2.8f, 0.08f}, kPost);
    c.meshes.box("plain", sh + Vector3(3.4f, 2.7f, -3.6f), {0.7f, 0.7f, 0.06f}, {0.98f, 0.82f, 0.2f, 1});

    c.meshes.setLayer(-1);

    // the pier: a deck on posts from the promenade out over the water
    for (const Area& a : t.areas)
    {
        if (a.kind != "pier") continue;
        const Rect& r = a.rect;
        const Vector3 dc(r.center().x, g - 0.15f, r.center().y), ds(r.width(), 0.3f, r.depth());
        c.meshes.box("wood", dc, ds, {0.72f, 0.55f, 0.38f, 1});
        c.surfaces.box(a.surface, dc, ds, true);
        for (float z = r.z0 + 2.0f; z < r.z1; z += 6.0f)
            for (float x : {r.x0 + 0.3f, r.x1 - 0.3f})
            {
                const float foot = c.ground(x, z) - 1.0f;
                c.meshes.box("wood", {x, (foot + g) * 0.5f, z}, {0.3f, g - foot, 0.3f}, kTrunk);
            }
        for (float x : {r.x0 + 0.1f, r.x1 - 0.1f})
            c.meshes.box("wood", {x, g + 0.55f, r.center().y}, {0.08f, 0.08f, r.depth()}, kTrunk);
    }
    // beach umbrellas and loungers along the sand
    c.meshes.setLayer(kSmallPropLayer);
    const Color stripes[] = {{0.95f, 0.35f, 0.3f, 1}, {0.2f, 0.55f, 0.9f, 1}, {0.98f, 0.8f, 0.2f, 1}};
    for (int k = 0; k < 14; ++k)
    {
        const float x = 730.0f + k * 55.0f + (k % 3) * 7.0f, z = 486.0f + (k % 2) * 6.0f;
        const float h = c.ground(x, z);
        c.meshes.add("metal", *render::Mesh::Cylinder(0.05f, 2.4f, 6, kFence), Place({x, h + 1.2f, z}));
        c.meshes.add("plain", Cone(1.6f, 0.7f, 8, stripes[k % 3]), Place({x, h + 2.1f, z}));
        c.meshes.box("plain", {x + 1.4f, h + 0.2f, z - 0.5f}, {0.7f, 0.12f, 1.9f}, {0.96f, 0.96f, 0.96f, 1});
    }

    c.meshes.setLayer(-1);

    // signs over the station and the clinic
    if (const Building* st = t.building("Station_building"))
        c.meshes.box("glow", {st->rect.x0 - 0.1f, g + st->height - 1.3f, st->rect.center().y},
                     {0.12f, 1.0f, 10.0f}, {0.3f, 0.55f, 0.95f, 1}, 0, false);
    if (const Building* cl = t.building("Clinic"))
    {
        const Vector3 at(cl->rect.center().x, g + cl->height - 2.0f, cl->rect.z1 + 0.12f);
        c.meshes.box("glow", at, {2.4f, 0.7f, 0.1f}, {0.95f, 0.2f, 0.2f, 1}, 0, false);
        c.meshes.box("glow", at, {0.7f, 2.4f, 0.1f}, {0.95f, 0.2f, 0.2f, 1}, 0, false);
    }

    // loose props: bins and street-name signs
    engine::GameObject* loose = c.group("Props");
    int bins = 0, signs = 0;
    for (const Prop& p : t.props)
    {
        char name[32];
        if (p.kind == "bin")
        {
            std::snprintf(name, sizeof name, "Bin_%02d", bins++);
            auto m = std::make_shared<render::Mesh>();
            m->append(*render::Mesh::Cylinder(0.32f, 0.9f, 10, kBin), Place({0, 0.45f, 0}));
            m->append(*render::Mesh::Cylinder(0.36f, 0.08f, 10, Shade(kBin, 0.7f)), Place({0, 0.92f, 0}));
            m->markChanged();
            Loose(c, name, loose, p.pose, m, "plain", {0, 0.45f, 0}, {0.64f, 0.9f, 0.64f})
                ->setTag("Untagged");
        }
        else if (p.kind == "sign")
        {
            std::snprintf(name, sizeof name, "Sign_%02d", signs++);
            auto m = std::make_shared<render::Mesh>();
            m->append(*render::Mesh::Box({0.07f, 2.6f, 0.07f}, kPost), Place({0, 1.3f, 0}));
            m->append(*render::Mesh::Box({1.3f, 0.32f, 0.04f}, {0.15f, 0.4f, 0.75f, 1}),
                      Place({0.5f, 2.45f, 0}));
            m->markChanged();
            Loose(c, name, loose, p.pose, m, "plain", {0, 1.3f, 0}, {0.2f, 2.6f, 0.2f});
        }
    }

    // fences: short runs by the houses come apart piece by piece; the long railway fences stay put
    int pieces = 0;
    for (const Fence& fe : t.fences)
    {
        const Vector2 d = fe.to - fe.from;
        const float len = glm::length(d);
        if (len < 0.5f) continue;
        const float yaw = std::atan2(d.x, d.y) * engine::kRad2Deg;
        const bool fixed = len > 150.0f;
        const float piece = fixed ? 25.0f : 2.5f;
        const int n = std::max(1, static_cast<int>(std::round(len / piece)));
        for (int k = 0; k < n; ++k)
        {
            const Vector2 mid = fe.from + d * ((k + 0.5f) / n);
            const float h = c.ground(mid.x, mid.y);
            const float l = len / n;
            auto m = std::make_shared<render::Mesh>();
            for (float y : {0.45f, 0.95f})
                m->append(*render::Mesh::Box({0.05f, 0.1f, l}, kFence), Place({0, y, 0}));
            for (float z = -l * 0.5f + 0.15f; z < l * 0.5f; z += 0.5f)
                m->append(*render::Mesh::Box({0.08f, 1.15f, 0.1f}, kFence), Place({0, 0.57f, z}));
            m->markChanged();
            if (fixed)
            {
                c.meshes.add("wood", *m, Place({mid.x, h, mid.y}, yaw));
                c.solid({mid.x, h + 0.6f, mid.y},
                        {std::fabs(d.x) / n + 0.1f, 1.2f, std::fabs(d.y) / n + 0.1f});
            }
            else
            {
                char name[32];
                std::snprintf(name, sizeof name, "Fence_%03d", pieces++);
                Loose(c, name, loose, {{mid.x, h, mid.y}, yaw}, m, "wood", {0, 0.6f, 0}, {0.12f, 1.2f, l});
            }
        }
    }
    // gates on hinges, built like the first garage's doors: local z up, the leaf along local -y
    for (const Gate& gt : t.gates)
    {
        const float h = c.ground(gt.hinge.x, gt.hinge.y);
        auto* o = c.scene.createObject(gt.name, &loose->transform());
        // clear of the kerb and the yard paving, so the leaf swings without scraping
        o->transform().setPosition({gt.hinge.x, h + t.kerbHeight + 0.1f, gt.hinge.y});
        o->transform().setRotation(engine::Euler(-90.0f, gt.yaw, 0.0f));
        const Vector3 centre(0, -gt.length * 0.5f, 0.6f), size(0.1f, gt.length, 1.2f);
        auto m = std::make_shared<render::Mesh>();
        m->append(*render::Mesh::Box(size, {0.3f, 0.32f, 0.36f, 1}), Place(centre));
        m->markChanged();
        o->addComponent<render::MeshRenderer>(m, c.looks.get("metal"));
        // the collider stops short of the hinge post so that the turning leaf never jams against the
        // fence that ends there
        auto* b = o->addComponent<physics::BoxCollider>();
        b->setCenter({0, -(gt.length + kHingeGap) * 0.5f, 0.6f});
        b->setSize({0.1f, gt.length - kHingeGap, 1.2f});
    }
}

} // namespace town
