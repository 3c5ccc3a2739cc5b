// The home and the seven houses for sale: front doors with their teleport triggers, interiors
// out of sight under the town (floors tagged "Interiors", furnished, with a room light and a
// volume for the minimap and light switching), buy and my-house markers in the street; and the
// two garages: the garage hall with its up-and-over door, and the player's first garage with two
// hinged doors.
#include "scenes/town/TownContext.h"

#include "scenes/town/TownShapes.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

#include <cmath>
#include <initializer_list>

namespace town
{
namespace
{
Vector3 Out(float yaw)
{
    return {std::sin(yaw * engine::kDeg2Rad), 0.0f, std::cos(yaw * engine::kDeg2Rad)};
}

physics::BoxCollider* Trigger(engine::GameObject* o, const Vector3& size)
{
    auto* b = o->addComponent<physics::BoxCollider>();
    b->setSize(size);
    b->setTrigger(true);
    return b;
}

void Visual(TownContext& c, engine::GameObject* o, std::shared_ptr<render::Mesh> mesh,
            const std::string& look, bool shadows = false)
{
    o->addComponent<render::MeshRenderer>(std::move(mesh), c.looks.get(look))->setCastShadows(shadows);
}

// A round marker on the ground with a little house floating over it.
engine::GameObject* Marker(TownContext& c, const std::string& name, engine::GameObject* parent,
                           const Vector3& at, const Color& colour)
{
    auto* m = c.object(name, parent, {at, 0});
    auto disc = render::Mesh::Cylinder(1.1f, 0.05f, 24, colour);
    Visual(c, m, disc, "glow");
    auto* icon = c.scene.createObject("Icon", &m->transform());
    icon->transform().setLocalPosition({0, 1.6f, 0});
    auto house = std::make_shared<render::Mesh>();
    house->append(*render::Mesh::Box({0.7f, 0.5f, 0.7f}, colour));
    house->append(HipRoof(0.7f, 0.7f, 0.4f, 0.08f, Shade(colour, 0.7f)), Place({0, 0.25f, 0}));
    house->markChanged();
    Visual(c, icon, house, "plain");
    return m;
}

const Color kWood{0.55f, 0.36f, 0.22f, 1}, kDarkWood{0.36f, 0.22f, 0.14f, 1}, kLinen{0.95f, 0.95f, 0.92f, 1};
const Color kCloth[] = {
    {0.3f, 0.45f, 0.7f, 1}, {0.75f, 0.3f, 0.3f, 1}, {0.35f, 0.6f, 0.4f, 1}, {0.8f, 0.6f, 0.25f, 1}};

// A piece that the player bumps into: drawn and solid.
void Piece(TownContext& c, const std::string& look, const Vector3& centre, const Vector3& size,
           const Color& colour)
{
    c.meshes.box(look, centre, size, colour);
    c.solid(centre, size);
}

void Plant(TownContext& c, const Vector3& at, float size = 1.0f)
{
    c.meshes.add("plain", *render::Mesh::Cylinder(0.25f * size, 0.5f * size, 8, {0.7f, 0.4f, 0.3f, 1}),
                 Place(at + Vector3(0, 0.25f * size, 0)));
    c.meshes.add("leaves", *render::Mesh::Sphere(0.45f * size, 7, 5, {0.3f, 0.6f, 0.3f, 1}),
                 Place(at + Vector3(0, 0.85f * size, 0)));
}

// A chair facing +x (yaw 90) or -x (yaw 270): a seat and a back.
void Chair(TownContext& c, const Vector3& at, float yaw, const Color& colour)
{
    const float back = yaw < 180.0f ? -0.22f : 0.22f;
    c.meshes.box("wood", at + Vector3(0, 0.45f, 0), {0.46f, 0.06f, 0.46f}, colour);
    c.meshes.box("wood", at + Vector3(back, 0.75f, 0), {0.05f, 0.6f, 0.46f}, colour);
    for (float dx : {-0.2f, 0.2f})
        for (float dz : {-0.2f, 0.2f})
            c.meshes.box("wood", at + Vector3(dx, 0.22f, dz), {0.05f, 0.44f, 0.05f}, colour);
}

// A window in the far wall (z1) looking out on a bright sky: the rooms lie under the street, and a
// room without one feels like the cellar it is.
void Window(TownContext& c, const Rect& r, float f, float x, const Color& curtain)
{
    const float z = r.z1 - 0.04f;
    c.meshes.box("glow", {x, f + 1.65f, z}, {1.9f, 1.2f, 0.03f}, {0.62f, 0.8f, 0.98f, 1}, 0, false);
    const Color frame{0.98f, 0.98f, 0.96f, 1};
    c.meshes.box("plain", {x, f + 1.05f, z - 0.05f}, {2.2f, 0.08f, 0.18f}, frame, 0, false); // sill
    c.meshes.box("plain", {x, f + 2.27f, z - 0.02f}, {2.1f, 0.08f, 0.06f}, frame, 0, false);
    for (float dx : {-1.0f, 0.0f, 1.0f})
        c.meshes.box("plain", {x + dx, f + 1.65f, z - 0.02f}, {0.07f, 1.3f, 0.06f}, frame, 0, false);
    c.meshes.box("plain", {x, f + 1.65f, z - 0.02f}, {2.0f, 0.05f, 0.05f}, frame, 0, false);
    for (float dx : {-1.3f, 1.3f}) // curtains drawn aside
        c.meshes.box("plain", {x + dx, f + 1.55f, z - 0.1f}, {0.45f, 1.9f, 0.06f}, curtain, 0, false);
}

// A floor lamp: a pole and a shade; the bulb inside ("Lamp_glow_N") shines only while the room's
// light is on.
void Lamp(TownContext& c, engine::GameObject* room, const std::string& n, const Vector3& at,
          const Color& shade)
{
    c.meshes.add("metal", *render::Mesh::Cylinder(0.2f, 0.04f, 10, {0.2f, 0.2f, 0.22f, 1}),
                 Place(at + Vector3(0, 0.02f, 0)));
    c.meshes.add("metal", *render::Mesh::Cylinder(0.025f, 1.45f, 6, {0.25f, 0.25f, 0.27f, 1}),
                 Place(at + Vector3(0, 0.75f, 0)));
    c.meshes.add("plain", *render::Mesh::Cylinder(0.3f, 0.36f, 12, shade), Place(at + Vector3(0, 1.62f, 0)));
    c.solid(at + Vector3(0, 0.8f, 0), {0.4f, 1.6f, 0.4f});
    auto* glow = c.object("Lamp_glow_" + n, room, {at + Vector3(0, 1.5f, 0), 0});
    Visual(c, glow, render::Mesh::Sphere(0.16f, 8, 6, {1.0f, 0.93f, 0.75f, 1}), "glow");
}

// The family home's room: a sofa, a dining table, a bed, a wardrobe, a kitchen row, shelves and a
// television.
void FurnishFamily(TownContext& c, const Rect& r, float f, int seed)
{
    const Color sofa = kCloth[seed % 4];
    Piece(c, "plain", {r.x1 - 1.0f, f + 0.4f, r.center().y}, {1.0f, 0.8f, 2.6f}, sofa);
    c.meshes.box("plain", {r.x1 - 0.6f, f + 0.95f, r.center().y}, {0.3f, 0.5f, 2.6f}, Shade(sofa, 0.85f));
    const Vector3 table(r.x1 - 4.5f, f + 0.38f,
                        r.z0 + 2.0f); // clear of the room's middle, where people stand
    c.meshes.box("wood", table + Vector3(0, 0.35f, 0), {1.6f, 0.08f, 1.0f}, kWood);
    for (float dx : {-0.7f, 0.7f})
        for (float dz : {-0.4f, 0.4f})
            c.meshes.box("wood", table + Vector3(dx, 0, dz), {0.08f, 0.7f, 0.08f}, kWood);
    c.solid(table, {1.6f, 0.8f, 1.0f});
    for (float dx : {-1.1f, 1.1f})
        Chair(c, {table.x + dx, f, table.z}, dx < 0 ? 90.0f : 270.0f, kWood);
    const Vector3 bed(r.x1 - 1.3f, f + 0.3f, r.z1 - 1.4f);
    c.meshes.box("plain", bed, {2.2f, 0.6f, 1.6f}, kLinen);
    c.meshes.box("plain", bed + Vector3(-0.3f, 0.32f, 0), {1.2f, 0.06f, 1.62f}, kCloth[(seed + 3) % 4]);
    c.meshes.box("wood", bed + Vector3(1.05f, 0.3f, 0), {0.1f, 1.2f, 1.6f}, kWood);
    c.solid(bed, {2.2f, 0.6f, 1.6f});
    Piece(c, "wood", {r.x0 + 2.8f, f + 1.0f, r.z0 + 0.5f}, {1.6f, 2.0f, 0.6f}, kWood); // wardrobe
    c.meshes.box("plain", {r.x0 + 2.8f, f + 1.4f, r.z1 - 0.06f}, {1.4f, 0.9f, 0.04f},
                 {0.4f, 0.6f, 0.85f, 1}); // a picture
    const Vector3 kitchen(r.x0 + 6.5f, f + 0.45f, r.z0 + 0.4f);
    Piece(c, "plain", kitchen, {3.6f, 0.9f, 0.7f}, {0.92f, 0.92f, 0.9f, 1});
    c.meshes.box("wood", kitchen + Vector3(0, 0.47f, 0), {3.7f, 0.05f, 0.75f}, kWood);
    c.meshes.box("plain", kitchen + Vector3(0, 1.5f, 0.05f), {3.6f, 0.7f, 0.4f}, {0.85f, 0.5f, 0.3f, 1});
    const Vector3 shelf(r.x0 + 0.3f, f + 1.0f, r.z1 - 2.5f);
    Piece(c, "wood", shelf, {0.4f, 2.0f, 1.8f}, kWood);
    for (float y : {0.4f, 0.9f, 1.4f})
        c.meshes.box("plain", shelf + Vector3(0.05f, y - 0.85f, 0), {0.32f, 0.28f, 1.6f},
                     kCloth[(seed + 2) % 4]);
    Piece(c, "wood", {r.x1 - 4.5f, f + 0.3f, r.z1 - 0.35f}, {1.8f, 0.6f, 0.5f}, kWood);
    c.meshes.box("plain", {r.x1 - 4.5f, f + 1.0f, r.z1 - 0.3f}, {1.3f, 0.75f, 0.08f},
                 {0.08f, 0.08f, 0.1f, 1});
    Plant(c, {r.x1 - 0.5f, f, r.z0 + 0.5f});
    Plant(c, {r.x0 + 0.5f, f, r.z1 - 0.5f});
}

// A bachelor's studio: a double bed, a desk with a computer, bookcases and a reading chair.
void FurnishStudio(TownContext& c, const Rect& r, float f, int seed)
{
    const Color cover = kCloth[(seed + 1) % 4];
    const Vector3 bed(r.x1 - 2.4f, f + 0.28f, r.z1 - 1.25f);
    Piece(c, "plain", bed, {2.0f, 0.56f, 2.3f}, kLinen);
    c.meshes.box("plain", bed + Vector3(0, 0.3f, -0.25f), {2.02f, 0.06f, 1.6f}, cover);
    c.meshes.box("plain", bed + Vector3(0, 0.36f, 0.8f), {1.6f, 0.14f, 0.4f}, {1, 1, 1, 1}); // pillows
    c.meshes.box("wood", {bed.x, f + 0.6f, r.z1 - 0.08f}, {2.2f, 1.2f, 0.1f}, kDarkWood);    // headboard
    for (float dx : {-1.4f, 1.4f})
        Piece(c, "wood", {bed.x + dx, f + 0.25f, r.z1 - 0.35f}, {0.5f, 0.5f, 0.5f}, kDarkWood);
    // the desk on the near wall, its chair turned to it
    const Vector3 desk(r.x0 + 8.0f, f, r.z0 + 0.5f);
    c.meshes.box("wood", desk + Vector3(0, 0.74f, 0), {1.8f, 0.06f, 0.8f}, kWood);
    for (float dx : {-0.85f, 0.85f})
        c.meshes.box("wood", desk + Vector3(dx, 0.37f, 0), {0.06f, 0.74f, 0.76f}, kWood);
    c.solid(desk + Vector3(0, 0.38f, 0), {1.8f, 0.76f, 0.8f});
    c.meshes.box("plain", desk + Vector3(0, 1.07f, -0.2f), {0.8f, 0.5f, 0.04f}, {0.06f, 0.06f, 0.08f, 1});
    c.meshes.box("plain", desk + Vector3(0, 0.8f, 0.12f), {0.6f, 0.02f, 0.2f}, {0.2f, 0.2f, 0.22f, 1});
    c.meshes.box("plain", desk + Vector3(0, 0.45f, 0.75f), {0.55f, 0.1f, 0.55f}, {0.15f, 0.15f, 0.18f, 1});
    c.meshes.box("plain", desk + Vector3(0, 0.8f, 1.0f), {0.55f, 0.65f, 0.08f}, {0.15f, 0.15f, 0.18f, 1});
    // two tall bookcases on the far side wall, full of books
    for (float dz : {1.6f, 3.4f})
    {
        const Vector3 bc(r.x1 - 0.25f, f + 1.1f, r.z0 + dz);
        Piece(c, "wood", bc, {0.45f, 2.2f, 1.6f}, kDarkWood);
        for (int row = 0; row < 4; ++row)
            for (int b = 0; b < 6; ++b)
                c.meshes.box("plain", bc + Vector3(-0.05f, -0.8f + row * 0.5f, -0.65f + b * 0.26f),
                             {0.3f, 0.32f, 0.2f}, kCloth[(row + b + seed) % 4]);
    }
    // a reading chair under the window
    const Vector3 chair(r.x0 + 4.6f, f + 0.35f, r.z1 - 0.9f);
    Piece(c, "plain", chair, {1.0f, 0.7f, 0.9f}, kCloth[seed % 4]);
    c.meshes.box("plain", chair + Vector3(0, 0.5f, 0.38f), {1.0f, 0.7f, 0.2f},
                 Shade(kCloth[seed % 4], 0.85f));
    Piece(c, "wood", {r.x0 + 2.8f, f + 1.0f, r.z0 + 0.5f}, {1.6f, 2.0f, 0.6f}, kWood); // wardrobe
    c.meshes.box("plain", {r.center().x + 1.5f, f + 0.01f, r.center().y - 1.0f}, {3.0f, 0.02f, 2.0f},
                 kCloth[(seed + 2) % 4], 0, false); // rug
    Plant(c, {r.x0 + 0.5f, f, r.z1 - 0.5f}, 1.3f);
    Plant(c, {r.x1 - 0.5f, f, r.z0 + 0.45f}, 0.8f);
}

// A dining room: a long table for six before a fireplace, a sideboard, a piano and two armchairs.
void FurnishDining(TownContext& c, const Rect& r, float f, int seed)
{
    const float zc = r.center().y;
    const Vector3 table(r.x1 - 4.6f, f, zc);
    c.meshes.box("wood", table + Vector3(0, 0.74f, 0), {1.2f, 0.07f, 3.2f}, kDarkWood);
    for (float dx : {-0.5f, 0.5f})
        for (float dz : {-1.45f, 1.45f})
            c.meshes.box("wood", table + Vector3(dx, 0.37f, dz), {0.08f, 0.74f, 0.08f}, kDarkWood);
    c.solid(table + Vector3(0, 0.38f, 0), {1.2f, 0.76f, 3.2f});
    c.meshes.box("plain", table + Vector3(0, 0.78f, 0), {0.5f, 0.01f, 2.6f}, kLinen); // runner
    for (float dz : {-1.0f, 0.0f, 1.0f})
        for (float dx : {-0.85f, 0.85f})
            Chair(c, {table.x + dx, f, zc + dz}, dx < 0 ? 90.0f : 270.0f, kWood);
    // the fireplace in the far wall, embers glowing
    const Vector3 fire(r.x1 - 0.4f, f + 0.75f, zc);
    Piece(c, "plain", fire, {0.8f, 1.5f, 2.2f}, {0.62f, 0.58f, 0.55f, 1});
    c.meshes.box("plain", fire + Vector3(-0.41f, -0.3f, 0), {0.02f, 0.7f, 1.2f}, {0.08f, 0.06f, 0.05f, 1});
    c.meshes.box("glow", fire + Vector3(-0.42f, -0.55f, 0), {0.02f, 0.2f, 0.9f}, {1.0f, 0.5f, 0.15f, 1}, 0,
                 false);
    c.meshes.box("wood", fire + Vector3(-0.05f, 0.8f, 0), {1.0f, 0.08f, 2.5f}, kDarkWood); // mantel
    for (float dz : {-2.3f, 2.3f}) // armchairs by the fire
    {
        const Vector3 a(r.x1 - 1.5f, f + 0.35f, zc + dz);
        Piece(c, "plain", a, {0.9f, 0.7f, 0.9f}, kCloth[(seed + 1) % 4]);
        c.meshes.box("plain", a + Vector3(0.38f, 0.45f, 0), {0.18f, 0.7f, 0.9f},
                     Shade(kCloth[(seed + 1) % 4], 0.8f));
    }
    // a sideboard on the near wall with a vase, a piano on the far one
    const Vector3 side(r.x0 + 7.0f, f + 0.45f, r.z0 + 0.35f);
    Piece(c, "wood", side, {2.4f, 0.9f, 0.6f}, kWood);
    c.meshes.add("plain", *render::Mesh::Cylinder(0.12f, 0.4f, 10, kCloth[seed % 4]),
                 Place(side + Vector3(0.6f, 0.65f, 0)));
    const Vector3 piano(r.x1 - 3.2f, f + 0.6f, r.z1 - 0.4f);
    Piece(c, "plain", piano, {1.6f, 1.2f, 0.6f}, {0.05f, 0.05f, 0.06f, 1});
    c.meshes.box("plain", piano + Vector3(0, 0.15f, -0.38f), {1.4f, 0.06f, 0.2f}, {1, 1, 1, 1}); // keys
    c.meshes.box("plain", {r.x0 + 2.8f, f + 1.5f, r.z0 + 0.06f}, {1.6f, 1.0f, 0.04f},
                 {0.85f, 0.65f, 0.35f, 1});
    c.meshes.box("plain", {r.center().x + 1.0f, f + 0.01f, zc}, {4.6f, 0.02f, 4.4f}, kCloth[(seed + 3) % 4],
                 0, false);
    Plant(c, {r.x0 + 0.5f, f, r.z1 - 0.5f}, 1.2f);
    Plant(c, {r.x0 + 0.5f, f, r.z0 + 0.5f}, 1.2f);
}

void Furnish(TownContext& c, engine::GameObject* room, const std::string& n, const Interior& in, int seed)
{
    const Rect& r = in.rect;
    const float f = in.floor;
    if (in.style == "studio")
        FurnishStudio(c, r, f, seed);
    else if (in.style == "dining")
        FurnishDining(c, r, f, seed);
    else
        FurnishFamily(c, r, f, seed);
    Window(c, r, f, r.x0 + 6.5f, kCloth[(seed + 2) % 4]);
    // beside the sofa, by the bookcases or in the corner behind the armchair: the room's one lamp
    const Vector3 lamp = in.style == "studio"   ? Vector3(r.x1 - 0.45f, f, r.center().y + 0.5f)
                         : in.style == "dining" ? Vector3(r.x1 - 0.45f, f, r.z1 - 0.5f)
                                                : Vector3(r.x1 - 0.5f, f, r.center().y + 1.95f);
    Lamp(c, room, n, lamp, Shade(kCloth[(seed + 3) % 4], 1.2f));
}

// A hollow box: walls with an opening in the wall at minimum x (the doorway), floor, ceiling.
void Shell(TownContext& c, const Rect& r, float floor, float height, const Rect& opening, float openingHeight,
           const Color& wall, const Color& floorColour, const std::string& floorLook,
           const std::string& floorTag, bool ceiling)
{
    const float t = 0.25f, top = floor + height;
    auto wallBox = [&](const Vector3& centre, const Vector3& size)
    {
        c.meshes.box("plain", centre, size, wall);
        c.solid(centre, size);
    };
    const float midY = (floor + top) * 0.5f;
    wallBox({r.x1 + t * 0.5f, midY, r.center().y}, {t, height, r.depth() + 2 * t});
    wallBox({r.center().x, midY, r.z0 - t * 0.5f}, {r.width(), height, t});
    wallBox({r.center().x, midY, r.z1 + t * 0.5f}, {r.width(), height, t});
    // the doorway wall in three pieces
    const float x = r.x0 - t * 0.5f;
    if (opening.z0 > r.z0) wallBox({x, midY, (r.z0 + opening.z0) * 0.5f}, {t, height, opening.z0 - r.z0 + t});
    if (opening.z1 < r.z1) wallBox({x, midY, (opening.z1 + r.z1) * 0.5f}, {t, height, r.z1 - opening.z1 + t});
    if (openingHeight < height)
        wallBox({x, (floor + openingHeight + top) * 0.5f, opening.center().y},
                {t, top - floor - openingHeight, opening.depth()});
    const Vector3 fc(r.center().x, floor - 0.15f, r.center().y),
        fs(r.width() + 2 * t, 0.3f, r.depth() + 2 * t);
    c.meshes.box(floorLook, fc, fs, floorColour, 0, false);
    c.surfaces.box(floorTag, fc, fs, false);
    if (ceiling)
    {
        c.meshes.box("plain", {r.center().x, top + 0.15f, r.center().y},
                     {r.width() + 2 * t, 0.3f, r.depth() + 2 * t}, {0.96f, 0.95f, 0.92f, 1});
        c.solid({r.center().x, top + 0.15f, r.center().y}, {r.width() + 2 * t, 0.3f, r.depth() + 2 * t});
    }
}

// A door leaf that swings about a vertical hinge: its local z axis points up, so that a hinge
// joint about local z turns it like a door; the leaf reaches `length` from the hinge.
engine::GameObject* HingedLeaf(TownContext& c, const std::string& name, engine::GameObject* parent,
                               const Vector3& hinge, float yaw, float length, float height,
                               const Color& colour, bool towardLocalY)
{
    auto* o = c.scene.createObject(name, &parent->transform());
    o->transform().setPosition(hinge);
    o->transform().setRotation(engine::Euler(-90.0f, yaw, 0.0f));
    const Vector3 centre(0, towardLocalY ? length * 0.5f : -length * 0.5f, height * 0.5f);
    const Vector3 size(0.12f, length, height);
    auto mesh = std::make_shared<render::Mesh>();
    mesh->append(*render::Mesh::Box(size, colour), Place(centre));
    for (float k = 0.25f; k < 1.0f; k += 0.25f) // planks
        mesh->append(*render::Mesh::Box({0.14f, 0.06f, height * 0.96f}, Shade(colour, 0.8f)),
                     Place(centre + Vector3(0, (k - 0.5f) * length, 0)));
    mesh->markChanged();
    Visual(c, o, mesh, "wood", true);
    auto* box = o->addComponent<physics::BoxCollider>();
    box->setCenter(centre);
    box->setSize(size);
    return o;
}
} // namespace

void BuildHouses(TownContext& c)
{
    const TownData& t = c.data;
    const float g = t.groundHeight;
    engine::GameObject* houses = c.group("Houses");
    engine::GameObject* interiors = c.group("Interiors");
    c.object("Houses_controller", houses, {{0, 0, 0}, 0});
    const Color doorColour{0.5f, 0.3f, 0.2f, 1}, porch{0.9f, 0.9f, 0.88f, 1};

    for (size_t k = 0; k < t.houses.size(); ++k)
    {
        const House& h = t.houses[k];
        const std::string n = std::to_string(k);
        engine::GameObject* house = c.object("House_" + n, houses, {{h.door.x, g, h.door.y}, h.doorYaw});
        // the front door, its porch roof and step
        const Vector3 out = Out(h.doorYaw);
        const Vector3 door(h.door.x, g, h.door.y);
        c.meshes.add("plain", *render::Mesh::Box({1.5f, 2.4f, 0.14f}, doorColour),
                     Place(door + Vector3(0, 1.2f, 0) + out * 0.06f, h.doorYaw));
        c.meshes.add("roof", *render::Mesh::Box({2.6f, 0.15f, 1.4f}, porch),
                     Place(door + Vector3(0, 2.9f, 0) + out * 0.7f, h.doorYaw));
        c.meshes.add("plain", *render::Mesh::Box({2.4f, 0.3f, 1.3f}, porch),
                     Place(door + Vector3(0, 0.1f, 0) + out * 0.65f, h.doorYaw));
        auto* outDoor =
            c.object("Door_house_" + n + "_out", house, {door + Vector3(0, 1.2f, 0) + out * 0.8f, h.doorYaw});
        Trigger(outDoor, {1.8f, 2.4f, 1.0f});
        c.object("Out_point_house_" + n, house, h.outPoint);

        // the interior, under the town
        const Interior& in = h.interior;
        const Rect& r = in.rect;
        engine::GameObject* room =
            c.object("Interior_house_" + n, interiors, {{r.center().x, in.floor, r.center().y}, 0});
        const Rect opening{r.x0, h.insideDoor.y - 0.8f, r.x0, h.insideDoor.y + 0.8f};
        Shell(c, r, in.floor, in.height, opening, in.height, in.wall, in.floorColor, "wood", "Interiors",
              true);
        c.meshes.add("plain", *render::Mesh::Box({0.1f, 2.3f, 1.3f}, doorColour),
                     Place({r.x0 + 0.02f, in.floor + 1.15f, h.insideDoor.y}));
        Furnish(c, room, n, in, static_cast<int>(k));
        auto* inDoor = c.object("Door_house_" + n + "_in", room,
                                {{h.insideDoor.x, in.floor + 1.2f, h.insideDoor.y}, 90});
        Trigger(inDoor, {1.8f, 2.4f, 1.0f});
        c.object("In_point_house_" + n, room, h.inPoint);
        auto* volume = c.object("Interior_volume_" + n, room,
                                {{r.center().x, in.floor + in.height * 0.5f, r.center().y}, 0});
        Trigger(volume, {r.width() - 0.4f, in.height - 0.2f, r.depth() - 0.4f});
        auto* light =
            c.object("Room_light_" + n, room, {{r.center().x, in.floor + in.height - 0.5f, r.center().y}, 0});
        auto* l = light->addComponent<render::Light>();
        l->setType(render::LightType::Point);
        l->setColor({1.0f, 0.88f, 0.7f, 1});
        l->setIntensity(1.3f);
        l->setRange(std::max(r.width(), r.depth()) * 1.1f);
        // beside the doorway rather than in it: the camera of a player coming in stands in the doorway
        Marker(c, "Marker_exit_house_" + n, room,
               {h.insideDoor.x + 1.0f, in.floor + 0.03f, h.insideDoor.y + 1.9f}, {0.95f, 0.7f, 0.2f, 1});

        // the markers in the street
        Marker(c, "Marker_my_house_" + n, house, h.marker, {0.25f, 0.6f, 1.0f, 1});
        if (k > 0)
        {
            const std::string b = std::to_string(k - 1);
            auto* buy = c.object("Marker_buy_house_" + b, house, {h.marker, 0});
            Trigger(buy, {2.4f, 2.4f, 2.4f})->setCenter({0, 1.0f, 0});
            Marker(c, "Marker_buy_yes", buy, h.marker, {0.3f, 0.85f, 0.4f, 1});
            Marker(c, "Marker_buy_nomoney", buy, h.marker, {0.95f, 0.35f, 0.3f, 1});
        }
    }

    // the garage hall: doorway in its west wall, an up-and-over door leaf, the zone in front of it
    engine::GameObject* garages = c.group("Garages");
    if (const Building* gb = t.building("Garage_building"))
    {
        const Rect& r = gb->rect;
        const float mid = r.center().y;
        const Rect opening{r.x0, mid - 2.6f, r.x0, mid + 2.6f};
        Shell(c, r, g + kRoadLift, gb->height, opening, 3.4f, gb->wall, {0.5f, 0.5f, 0.52f, 1}, "asphalt",
              "Street", false);
        c.meshes.box("roof", {r.center().x, g + gb->height + 0.2f, mid},
                     {r.width() + 0.8f, 0.4f, r.depth() + 0.8f}, gb->roofColor);
        c.solid({r.center().x, g + gb->height + 0.2f, mid}, {r.width() + 0.8f, 0.4f, r.depth() + 0.8f},
                "Stone");
        c.meshes.box("plain", {r.x0 - 0.2f, g + 4.4f, mid}, {0.1f, 0.9f, 4.0f},
                     {0.95f, 0.55f, 0.1f, 1}); // sign
        auto* hall = c.object("Garage_building", garages, {{r.center().x, g, mid}, 0});
        // the door comes in two sections that rise together: the lower one, the main leaf, and the
        // upper one, which goes into the housing above the doorway halfway up
        const Color panel{0.45f, 0.53f, 0.62f, 1}, slat{0.34f, 0.41f, 0.49f, 1};
        // the slats on the street side of a section move with it
        auto slats = [&](engine::GameObject* section, std::initializer_list<float> heights)
        {
            int k = 0;
            for (float y : heights)
            {
                auto* o = c.scene.createObject("slat_" + std::to_string(k++), &section->transform());
                o->transform().setLocalPosition({-0.08f, y, 0});
                Visual(c, o, render::Mesh::Box({0.03f, 0.07f, 5.1f}, slat), "metal");
            }
        };
        auto* doorLeaf = c.object("Garage_door", hall, {{r.x0 - 0.1f, g + 1.0f, mid}, 0});
        Visual(c, doorLeaf, render::Mesh::Box({0.14f, 1.9f, 5.2f}, panel), "metal", true);
        // the car under the door: down to the floor from the leaf's top, wherever the leaf stands
        // on its way up (at most 2.4 m up), so a closing door stops before it meets a car
        Trigger(doorLeaf, {1.6f, 4.3f, 5.2f})->setCenter({0, -1.2f, 0});
        slats(doorLeaf, {-0.6f, -0.2f, 0.2f, 0.6f});
        auto* solid = c.scene.createObject("Garage_door_solid", &doorLeaf->transform());
        solid->addComponent<physics::BoxCollider>()->setSize({0.14f, 1.9f, 5.2f});
        auto* upper = c.object("Garage_door_second", hall, {{r.x0 - 0.1f, g + 2.7f, mid}, 0});
        auto* upperMesh = c.scene.createObject("Garage_door_second_mesh", &upper->transform());
        Visual(c, upperMesh, render::Mesh::Box({0.14f, 1.5f, 5.2f}, panel), "metal", true);
        slats(upperMesh, {-0.4f, 0.0f, 0.4f});
        auto* upperSolid = c.scene.createObject("Garage_door_second_solid", &upper->transform());
        upperSolid->addComponent<physics::BoxCollider>()->setSize({0.14f, 1.5f, 5.2f});
        // the handle on the lower section
        auto* handle = c.scene.createObject("Garage_door_handle", &doorLeaf->transform());
        handle->transform().setLocalPosition({-0.09f, -0.55f, 0});
        Visual(c, handle, render::Mesh::Box({0.05f, 0.08f, 0.7f}, {0.3f, 0.31f, 0.34f, 1}), "metal");
        // the door's button shows from the drive in front and from inside the hall
        auto* zone = c.object("Garage_door_zone", hall, {{r.x0 - 1.0f, g + 1.2f, mid}, 0});
        Trigger(zone, {10.0f, 2.4f, 8.0f});
        auto* lamp = c.object("Garage_light", hall, {{r.center().x, g + gb->height - 0.6f, mid}, 0});
        auto* l = lamp->addComponent<render::Light>();
        l->setType(render::LightType::Point);
        l->setRange(16.0f);
    }
    // the first garage by the home: two wooden leaves on hinges at the doorway's sides
    if (const Building* fg = t.building("First_garage"))
    {
        const Rect& r = fg->rect;
        const float mid = r.center().y;
        const Rect opening{r.x0, mid - 3.0f, r.x0, mid + 3.0f};
        Shell(c, r, g + kRoadLift, fg->height, opening, 2.8f, fg->wall, {0.55f, 0.55f, 0.56f, 1}, "asphalt",
              "Street", false);
        c.meshes.add("roof", GableRoof(r.width(), r.depth(), 1.6f, 0.4f, fg->roofColor, fg->wall),
                     Place({r.center().x, g + fg->height, mid}));
        c.solid({r.center().x, g + fg->height + 0.4f, mid}, {r.width(), 0.8f, r.depth()}, "Stone");
        auto* first = c.object("First_garage", garages, {{r.center().x, g, mid}, 0});
        const Color leaf{0.55f, 0.38f, 0.25f, 1};
        HingedLeaf(c, "first_garage_door_1", first, {r.x0 - 0.08f, g + 0.05f, mid - 3.0f}, 0.0f, 2.95f, 2.7f,
                   leaf, false);
        HingedLeaf(c, "first_garage_door_2", first, {r.x0 - 0.08f, g + 0.05f, mid + 3.0f}, 0.0f, 2.95f, 2.7f,
                   leaf, true);
    }
}

} // namespace town
