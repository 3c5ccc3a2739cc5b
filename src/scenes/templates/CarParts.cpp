/*
 * Builds the visible parts of cars from boxes, cylinders and extruded side outlines. Node and
 * Piece hang things under a parent, Strut and SideProfile shape them, and MeshBatch merges many
 * small pieces by material. BuildCarBody turns a BodyShape's measurements into a complete body
 * and, when asked for named parts, uses Hinged to make doors and lids that can swing. BuildWheel
 * and BuildSpoiler add parts chosen by number, while RemoveKitLook clears the kit's own look so
 * that new parts can take its place. Throughout, z points to the nose, y up and positive x to the
 * right side.
 */
#include "scenes/templates/CarParts.h"

#include "platform/kit/CarController.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace templates
{

using engine::Quaternion;
using render::Mesh;

namespace
{
constexpr float kPi = 3.14159265f;

engine::Matrix4 Pose(const Vector3& p, const Vector3& euler = Vector3(0.0f))
{
    return engine::TRS(p, engine::Euler(euler), Vector3(1.0f));
}

// Materials every car shares: they never change colour, so one set serves the whole town.
struct Trim
{
    MaterialPtr dark = Mat("car_trim", {0.08f, 0.08f, 0.09f, 1}, 0.2f);
    MaterialPtr bumper = Mat("car_bumper", {0.22f, 0.23f, 0.25f, 1}, 0.3f);
    MaterialPtr chrome = Mat("car_chrome", {0.86f, 0.88f, 0.9f, 1}, 0.9f);
    MaterialPtr head = Mat("car_headlight", {1.0f, 0.98f, 0.9f, 1}, 0.9f, {0.9f, 0.88f, 0.75f, 1});
    MaterialPtr tail = Mat("car_taillight", {0.85f, 0.05f, 0.04f, 1}, 0.6f, {0.6f, 0.02f, 0.02f, 1});
    MaterialPtr amber = Mat("car_indicator", {1.0f, 0.6f, 0.1f, 1}, 0.6f, {0.5f, 0.25f, 0.0f, 1});
    MaterialPtr plate = Mat("car_plate", {0.95f, 0.95f, 0.92f, 1}, 0.2f);
    MaterialPtr seat = Mat("car_seat", {0.16f, 0.14f, 0.13f, 1}, 0.1f);
    MaterialPtr opening = Mat("car_opening", {0.05f, 0.05f, 0.06f, 1}, 0.0f);
    MaterialPtr engine = Mat("car_engine_bay", {0.3f, 0.3f, 0.32f, 1}, 0.5f);
    MaterialPtr tyre = Mat("tyre", {0.07f, 0.07f, 0.08f, 1}, 0.1f);
};
const Trim& TrimMaterials()
{
    // Built on the first call rather than at program start, so no material is created during
    // static initialisation.
    static const Trim t;
    return t;
}

// Height of the glasshouse's upper edge at z, in the side view.
float RoofLine(const BodyShape& b, float z)
{
    // Expects screenBase, roofFront, roofRear and rearBase to run from front to back. The slopes
    // are straight lines: with a belt of 0.9, a roof of 1.4, screenBase 0.8 and roofFront 0.3, z =
    // 0.55 lies halfway and gives 1.15. An upright screen, with both z values equal, never reaches
    // its division because the test before it has already returned.
    if (z >= b.screenBase) return b.belt;
    if (z >= b.roofFront)
        return b.belt + (b.roofHeight - b.belt) * (b.screenBase - z) / (b.screenBase - b.roofFront);
    if (z >= b.roofRear) return b.roofHeight;
    if (z >= b.rearBase)
        return b.belt + (b.roofHeight - b.belt) * (z - b.rearBase) / (b.roofRear - b.rearBase);
    return b.belt;
}

// A side window between two z positions, following the glasshouse and kept inside by inset.
std::vector<Vector2> WindowOutline(const BodyShape& b, float zFront, float zBack, float inset)
{
    // Goes along the belt from back to front, then returns over the top, so zFront must be the
    // larger z.
    std::vector<Vector2> p;
    p.push_back({zBack, b.belt + 0.02f});
    p.push_back({zFront, b.belt + 0.02f});
    // The inset lowers the top edge alone; callers pull in the front and back edges through zFront
    // and zBack.
    const float top = -inset;
    p.push_back({zFront, RoofLine(b, zFront) + top});
    // A roof corner that falls within the window gets its own point, front corner first. Without
    // it the top edge would cut straight across the bend.
    if (b.roofFront < zFront && b.roofFront > zBack) p.push_back({b.roofFront, b.roofHeight + top});
    if (b.roofRear < zFront && b.roofRear > zBack) p.push_back({b.roofRear, b.roofHeight + top});
    p.push_back({zBack, RoofLine(b, zBack) + top});
    return p;
}
} // namespace

// Sets smoothness and emission on a material made by each call; callers that want one material for
// many objects keep the result in a static.
MaterialPtr Mat(const std::string& name, const Color& color, float smoothness, const Color& emission)
{
    auto m = render::Material::Create(name, color);
    m->setSmoothness(smoothness);
    m->setEmission(emission);
    return m;
}

GameObject* Node(Scene& s, GameObject& parent, const std::string& name, const Vector3& position,
                 const Vector3& euler)
{
    GameObject* o = s.createObject(name, &parent.transform());
    // The layer is copied from the parent at this moment, so a car's layer has to be set before
    // its parts are added.
    o->setLayer(parent.layer());
    o->transform().setLocalPosition(position);
    o->transform().setLocalEulerAngles(euler);
    return o;
}

GameObject* Piece(Scene& s, GameObject& parent, const std::string& name, MeshPtr mesh, MaterialPtr material,
                  const Vector3& position, const Vector3& euler)
{
    GameObject* o =
        render::CreateMeshChild(s, parent, name, std::move(mesh), std::move(material), position, euler);
    o->setLayer(parent.layer()); // on its car's layer, as Node places every part
    return o;
}

MeshPtr SideProfile(const std::vector<Vector2>& zy, float width)
{
    // Extrude works in (x, z) and raises along y; turn its x onto the car's z, its y across the
    // car and its z upward (a proper rotation, so faces stay outward).
    auto flat = Mesh::Extrude(zy, width);
    // Each m[i] is a column and says where one axis of the flat shape goes.
    engine::Matrix4 m(0.0f);
    m[0] = engine::Vector4(0, 0, 1, 0); // outline x -> car z
    m[1] = engine::Vector4(1, 0, 0, 0); // extrusion -> car x
    m[2] = engine::Vector4(0, 1, 0, 0); // outline y -> car y
    // The extrusion starts at 0, so half the width is taken off to centre it on the car. With a
    // width of 2, the outline point (1.0, 0.5) becomes an edge from x = -1 to x = 1 at y = 0.5 and
    // z = 1.
    m[3] = engine::Vector4(-width * 0.5f, 0, 0, 1);
    auto out = std::make_shared<Mesh>();
    out->append(*flat, m);
    out->markChanged();
    return out;
}

GameObject* Strut(Scene& s, GameObject& parent, const std::string& name, const Vector3& a, const Vector3& b,
                  const Vector2& section, MaterialPtr material)
{
    // Stretches a box along z to the distance between the two points, turns it to their direction
    // and centres it on their midpoint. There is no roll, so section.x stays level and section.y
    // is the thickness.
    const Vector3 d = b - a;
    const float len = glm::length(d);
    // A positive turn about x tips the +z end down, hence the minus sign. From (0, 0, 0) to (0, 1,
    // 1) the pitch is -45, the yaw 0 and the length about 1.41.
    const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * engine::kRad2Deg;
    const float yaw = std::atan2(d.x, d.z) * engine::kRad2Deg;
    return Piece(s, parent, name, Mesh::Box({section.x, section.y, len}), std::move(material), (a + b) * 0.5f,
                 {pitch, yaw, 0});
}

MeshPtr& MeshBatch::meshFor(const MaterialPtr& m)
{
    // Materials are matched by pointer, not by name, so two materials with the same name get
    // separate meshes. The returned reference points into parts_ and should be used before another
    // call adds an entry.
    for (auto& [mat, mesh] : parts_)
        if (mat == m) return mesh;
    parts_.emplace_back(m, std::make_shared<Mesh>());
    return parts_.back().second;
}

void MeshBatch::box(const MaterialPtr& m, const Vector3& size, const Vector3& at, const Vector3& euler)
{
    meshFor(m)->append(*Mesh::Box(size), Pose(at, euler));
}

void MeshBatch::add(const MaterialPtr& m, const render::Mesh& mesh, const Vector3& at, const Vector3& euler)
{
    meshFor(m)->append(mesh, Pose(at, euler));
}

// Makes one child for each material, named after the batch and the material. An empty batch makes
// nothing.
void MeshBatch::build(Scene& s, GameObject& parent, const std::string& name)
{
    for (auto& [mat, mesh] : parts_)
    {
        mesh->markChanged();
        Piece(s, parent, name + "_" + mat->name(), mesh, mat);
    }
    // Empties the batch for reuse; the pieces hold their own shared pointers to the meshes.
    parts_.clear();
}

// Makes a chain of three nodes: a mount at the hinge, the part that swings, and a model that
// cancels the other two. The model is returned for attaching geometry, and its parent is the node
// to turn.
GameObject* Hinged(Scene& s, GameObject& parent, const std::string& name, const Vector3& hinge,
                   float mountYaw)
{
    GameObject* mount = Node(s, parent, name + "_hinge", hinge, {0, mountYaw, 0});
    // This pitch of -90 is the closed pose, so code that moves the part has to treat it as the
    // rest position, not zero.
    GameObject* part = Node(s, *mount, name, Vector3(0.0f), {-90, 0, 0});
    // Undo the mount and the closed pose, so that the model's pieces sit where the parent's
    // frame puts them while closed, and swing about the hinge as the part turns.
    const Quaternion undo = glm::inverse(engine::Euler(0, mountYaw, 0) * engine::Euler(-90, 0, 0));
    GameObject* model = s.createObject(name + "_model", &part->transform());
    model->setLayer(parent.layer());
    model->transform().setLocalRotation(undo);
    // The offset is measured along the part's turned axes, so it needs the same undo rotation.
    // While closed, a point p under the model lands at hinge + (p - hinge) = p, so pieces can be
    // given in the parent's coordinates with no correction for the hinge.
    model->transform().setLocalPosition(undo * -hinge);
    return model;
}

// Takes one set of measurements and places every piece in the car's own coordinates. With
// namedParts the right front door, the rear doors, the bonnet and the boot lid hang on hinges and
// fill movable: 0 boot lid, 1 bonnet, 2 front right, 3 back right, 4 back left. Without it the
// same pieces are fixed to the root and movable is not written. A car with a bed has no boot lid,
// and one without rear doors leaves slots 3 and 4 alone.
BodyParts BuildCarBody(Scene& s, GameObject& parent, const BodyShape& b, const BodyLook& look)
{
    const Trim& t = TrimMaterials();
    BodyParts out;
    GameObject* root = Node(s, parent, "Body_model");
    out.root = root;
    const float L = b.length, W = b.width, halfL = L * 0.5f, halfW = W * 0.5f;
    // The arch is 8 cm larger than the wheel to leave clearance.
    const float arch = b.wheelRadius + 0.08f;
    const float panel = 0.05f; // bonnet and boot lid thickness above the hull
    const float kBay = 0.07f;  // depth of the engine bay and the boot under their lids

    // The hull: the side outline with both wheel arches, the bonnet and boot tops lowered by the
    // lids that cover them.
    std::vector<Vector2> hull;
    // The outline starts at the tail, runs forward under the car, climbs the nose and comes back
    // over the top. New points have to keep to that order.
    hull.push_back({-halfL + 0.06f, b.sill});
    for (float zc : {-b.wheelBase * 0.5f, b.wheelBase * 0.5f})
        for (int i = 0; i <= 8; ++i)
        {
            // Nine points go from the back of the arch to its front. A wheel radius of 0.32 gives
            // an arch of 0.40, whose top at i = 4 is 0.36 above the sill after the 0.9 flattening.
            const float a = kPi * (1.0f - i / 8.0f);
            hull.push_back({zc + arch * std::cos(a), b.sill + arch * std::sin(a) * 0.9f});
        }
    hull.push_back({halfL - 0.06f, b.sill});
    hull.push_back({halfL, b.sill + 0.14f});
    hull.push_back({halfL, b.noseTop - panel - 0.06f});
    hull.push_back({halfL - 0.1f, b.noseTop - panel - kBay});
    // The bonnet's top is cut 0.12 below the belt, 0.05 for the lid and 0.07 for the bay; the next
    // point steps up to the belt at the windscreen.
    hull.push_back({b.screenBase + 0.02f, b.belt - panel - kBay});
    hull.push_back({b.screenBase, b.belt});
    if (b.bed)
    {
        // cab back, then the bed walls at belt height down to the tail
        hull.push_back({b.rearBase, b.belt});
        hull.push_back({-halfL, b.belt - 0.02f});
        hull.push_back({-halfL, b.sill + 0.14f});
    }
    else
    {
        hull.push_back({b.rearBase, b.belt});
        // Mirrors the step at the windscreen: down from the belt by the lid and the boot's depth,
        // then back to the tail.
        hull.push_back({b.rearBase - 0.02f, b.belt - panel - kBay});
        hull.push_back({-halfL + 0.1f, b.tailTop - panel - kBay});
        hull.push_back({-halfL, b.tailTop - panel - kBay - 0.08f});
        hull.push_back({-halfL, b.sill + 0.14f});
    }
    Piece(s, *root, "Hull", SideProfile(hull, W - 0.06f), look.paint);
    // The underside between the arches, dark, so the car does not look hollow from low down.
    Piece(s, *root, "Underbody", Mesh::Box({W - 0.2f, 0.12f, L - 0.4f}), t.dark, {0, b.sill + 0.02f, 0});

    // Glasshouse: a see-through core, the roof and the pillars in paint.
    std::vector<Vector2> house = {{b.screenBase, b.belt - 0.01f},
                                  {b.roofFront, b.roofHeight - 0.02f},
                                  {b.roofRear, b.roofHeight - 0.02f},
                                  {b.rearBase, b.belt - 0.01f}};
    // The glass core is narrower than the pillars' outer faces, so the painted pillars stand out
    // from it.
    Piece(s, *root, "Windows", SideProfile(house, W - 0.22f), look.glass);
    Piece(s, *root, "Roof", Mesh::Box({W - 0.14f, 0.06f, b.roofFront - b.roofRear + 0.06f}), look.paint,
          {0, b.roofHeight + 0.01f, (b.roofFront + b.roofRear) * 0.5f});
    for (float side : {-1.0f, 1.0f})
    {
        const float x = side * (halfW - 0.1f);
        const std::string tag = side < 0 ? "L" : "R";
        Strut(s, *root, "Pillar_A_" + tag, {x, b.belt, b.screenBase}, {x, b.roofHeight, b.roofFront},
              {0.07f, 0.07f}, look.paint);
        Strut(s, *root, "Pillar_C_" + tag, {x, b.roofHeight, b.roofRear}, {x, b.belt, b.rearBase},
              {0.1f, 0.07f}, look.paint);
        Piece(s, *root, "Pillar_B_" + tag, Mesh::Box({0.06f, b.roofHeight - b.belt, 0.09f}), look.paint,
              {x, (b.roofHeight + b.belt) * 0.5f, b.bPillar - 0.02f});
    }
    // Seats and the steering wheel, seen through the glass and through an open door.
    for (float side : {-1.0f, 1.0f})
    {
        Piece(s, *root, "Seat", Mesh::Box({0.5f, 0.12f, 0.5f}), t.seat,
              {side * 0.4f, b.belt - 0.3f, b.bPillar + 0.4f});
        Piece(s, *root, "Seat_back", Mesh::Box({0.5f, 0.6f, 0.12f}), t.seat,
              {side * 0.4f, b.belt + 0.0f, b.bPillar + 0.12f}, {-12, 0, 0});
    }
    // A bed takes the space behind the cab, so a car with one gets no rear seat even if it has
    // rear doors.
    if (b.rearDoors && !b.bed)
        Piece(s, *root, "Rear_seat", Mesh::Box({W - 0.4f, 0.55f, 0.5f}), t.seat,
              {0, b.belt - 0.2f, (b.bPillar + b.rearBase) * 0.5f});
    Piece(s, *root, "Dashboard", Mesh::Box({W - 0.3f, 0.12f, 0.3f}), t.dark,
          {0, b.belt - 0.04f, b.screenBase - 0.15f});
    Piece(s, *root, "Steering_wheel", Mesh::Cylinder(0.18f, 0.03f, 16), t.dark,
          {-0.4f, b.belt + 0.06f, b.screenBase - 0.38f}, {-60, 0, 0});

    // Door openings: dark panels on the hull that an open door uncovers.
    const float frontDoorFront = b.screenBase - 0.04f;
    const float frontDoorBack = b.bPillar + 0.02f;
    // The rear door ends at the rear window's base or in front of the wheel arch, whichever lies
    // further forward. With a wheel base of 2.5, an arch of 0.4 and rearBase at -1.1, the choice
    // is between -1.05 and -0.83, and -0.83 wins. Without rear doors the value is the front door's
    // back edge, so that the quarter window can begin there.
    const float rearDoorBack =
        b.rearDoors ? std::max(b.rearBase + 0.05f, -b.wheelBase * 0.5f + arch + 0.02f) : frontDoorBack;
    const float rearDoorFront = b.bPillar - 0.05f;
    auto opening = [&](const std::string& name, float side, float zf, float zb)
    {
        // The panel's outer face lies 0.015 inside halfW. That is outside the hull's side, 0.03
        // in, yet behind the door's outer face, 0.025 out, so a closed door hides it.
        Piece(s, *root, name, Mesh::Box({0.02f, b.belt - b.sill - 0.1f, zf - zb - 0.08f}), t.opening,
              {side * (halfW - 0.025f), (b.belt + b.sill) * 0.5f + 0.03f, (zf + zb) * 0.5f});
    };

    // One door: a panel over the opening, its window, its handle and, at the front, the mirror.
    auto door = [&](GameObject& at, const std::string& name, float side, float zf, float zb, bool front)
    {
        const float x = side * (halfW + 0.0f);
        // The target node can be the root or a hinged model, because a closed model shares the
        // root's coordinates; the same numbers serve both.
        const float h = b.belt - b.sill - 0.04f;
        Piece(s, at, name + "_panel", Mesh::Box({0.05f, h, zf - zb - 0.02f}), look.paint,
              {x, b.sill + 0.03f + h * 0.5f, (zf + zb) * 0.5f});
        Piece(s, at, name + "_line", Mesh::Box({0.052f, 0.025f, zf - zb - 0.04f}), t.bumper,
              {x, b.sill + 0.16f, (zf + zb) * 0.5f});
        // SideProfile centres its shape on x = 0, so the pane is made once and then moved out to
        // its side.
        GameObject* glass = Piece(s, at, name + "_window",
                                  SideProfile(WindowOutline(b, zf - 0.03f, zb + 0.03f, 0.05f), 0.03f),
                                  look.glass, {side * (halfW - 0.06f), 0, 0});
        (void)glass;
        Piece(s, at, name + "_handle", Mesh::Box({0.04f, 0.04f, 0.16f}), t.chrome,
              {x + side * 0.03f, b.belt - 0.1f, zb + 0.18f});
        if (front)
        {
            Piece(s, at, name + "_mirror", Mesh::Box({0.2f, 0.12f, 0.1f}), look.paint,
                  {side * (halfW + 0.1f), b.belt + 0.08f, zf - 0.12f});
            // The mirror's back face is at zf - 0.17; the glass is centred just behind it and
            // shows 15 mm towards the driver.
            Piece(s, at, name + "_mirror_glass", Mesh::Box({0.16f, 0.09f, 0.02f}), t.chrome,
                  {side * (halfW + 0.11f), b.belt + 0.08f, zf - 0.175f});
        }
    };

    // One row describes one door: name goes to the swinging node, plain begins the names of its
    // pieces and its opening, and zf and zb are its front and back edges.
    struct DoorSpec
    {
        const char* name;
        const char* plain;
        float side;
        float zf, zb;
        bool front;
        int slot; // index in movable, -1 fixed
    };
    // The front left door has slot -1, so it stays fixed even when named parts are wanted.
    std::vector<DoorSpec> doors = {
        {"car_FR_door", "door_FR", 1.0f, frontDoorFront, frontDoorBack, true, 2},
        {"car_FL_door", "door_FL", -1.0f, frontDoorFront, frontDoorBack, true, -1}};
    if (b.rearDoors)
    {
        doors.push_back({"car_BR_door", "door_BR", 1.0f, rearDoorFront, rearDoorBack, false, 3});
        doors.push_back({"car_BL_door", "door_BL", -1.0f, rearDoorFront, rearDoorBack, false, 4});
    }
    for (const DoorSpec& d : doors)
    {
        opening(std::string(d.plain) + "_opening", d.side, d.zf, d.zb);
        if (look.namedParts && d.slot >= 0)
        {
            // hinged at its front edge on the outside of the body: it swings outward
            GameObject* model = Hinged(s, *root, d.name, {d.side * halfW, b.sill, d.zf}, 0.0f);
            door(*model, d.plain, d.side, d.zf, d.zb, d.front);
            // Stores the swinging node, which is the model's parent, because turning the model
            // itself would not pivot about the hinge.
            out.movable[d.slot] = &model->transform().parent()->gameObject();
        }
        else
            door(*root, d.plain, d.side, d.zf, d.zb, d.front);
    }
    // The fixed quarter windows behind the doors.
    if (b.rearBase < rearDoorBack - 0.1f)
        for (float side : {-1.0f, 1.0f})
            Piece(s, *root, side < 0 ? "Quarter_window_L" : "Quarter_window_R",
                  SideProfile(WindowOutline(b, rearDoorBack - 0.04f, b.rearBase + 0.08f, 0.06f), 0.03f),
                  look.glass, {side * (halfW - 0.06f), 0, 0});

    // Bonnet: hinged at the windscreen, it lifts its front edge.
    {
        // Half the lid's thickness below the belt, so that the centred panel's upper face comes
        // level with it.
        const Vector3 hinge{0, b.belt - panel * 0.5f, b.screenBase + 0.02f};
        GameObject* at = root;
        if (look.namedParts)
        {
            at = Hinged(s, *root, "car_bonnet", hinge, 180.0f);
            out.movable[1] = &at->transform().parent()->gameObject();
        }
        const Vector3 front{0, b.noseTop - panel * 0.5f, halfL - 0.1f};
        Strut(s, *at, "Bonnet_panel", front, hinge, {W - 0.1f, panel}, look.paint);
        // the engine bay under it: a dark floor, the engine block, a red cap and the battery
        Strut(s, *root, "Engine_bay", {0, b.noseTop - panel - kBay + 0.005f, halfL - 0.12f},
              {0, b.belt - panel - kBay + 0.005f, b.screenBase + 0.03f}, {W - 0.14f, 0.01f}, t.opening);
        for (float side : {-1.0f, 1.0f})
            Strut(s, *root, "Bay_wall",
                  {side * (halfW - 0.05f), b.noseTop - panel - kBay * 0.5f, halfL - 0.1f},
                  {side * (halfW - 0.05f), b.belt - panel - kBay * 0.5f, b.screenBase + 0.02f}, {0.04f, kBay},
                  look.paint);
        // The bay floor's height at its middle, halfway between nose and belt: a nose of 0.8 and a
        // belt of 0.9 give 0.85 - 0.12 = 0.73.
        const float bayY = b.noseTop - panel - kBay + (b.belt - b.noseTop) * 0.5f;
        const float bayZ = (halfL + b.screenBase) * 0.5f;
        Piece(s, *root, "Engine", Mesh::Box({W * 0.42f, 0.08f, (halfL - b.screenBase) * 0.45f}), t.engine,
              {0, bayY + 0.035f, bayZ});
        // The cap's top reaches bayY + 0.095, still under the closed bonnet's upper face at about
        // bayY + 0.12.
        Piece(s, *root, "Engine_cap", Mesh::Cylinder(0.05f, 0.03f, 10), t.tail, {0.12f, bayY + 0.08f, bayZ});
        Piece(s, *root, "Battery", Mesh::Box({0.22f, 0.07f, 0.16f}), t.dark,
              {-W * 0.3f, bayY + 0.03f, bayZ + 0.1f});
    }
    // Boot lid: hinged at the rear window, it lifts its back edge; the spoilers sit on it.
    if (!b.bed)
    {
        const Vector3 hinge{0, b.belt - panel * 0.5f, b.rearBase - 0.02f};
        GameObject* at = root;
        if (look.namedParts)
        {
            at = Hinged(s, *root, "car_baggage", hinge, 180.0f);
            out.movable[0] = &at->transform().parent()->gameObject();
        }
        // The floor and the walls belong to the root and not to the lid, so they stay in place
        // when the lid lifts.
        Strut(s, *root, "Boot_floor", {0, b.belt - panel - kBay + 0.005f, b.rearBase - 0.04f},
              {0, b.tailTop - panel - kBay + 0.005f, -halfL + 0.12f}, {W - 0.14f, 0.01f}, t.opening);
        for (float side : {-1.0f, 1.0f})
            Strut(s, *root, "Boot_wall",
                  {side * (halfW - 0.05f), b.belt - panel - kBay * 0.5f, b.rearBase - 0.02f},
                  {side * (halfW - 0.05f), b.tailTop - panel - kBay * 0.5f, -halfL + 0.1f}, {0.04f, kBay},
                  look.paint);
        const Vector3 back{0, b.tailTop - panel * 0.5f, -halfL + 0.1f};
        Strut(s, *at, "Boot_panel", hinge, back, {W - 0.1f, panel}, look.paint);
        // The plate is attached to the lid's model and swings with it.
        Piece(s, *at, "Boot_plate", Mesh::Box({0.5f, 0.12f, 0.02f}), t.plate,
              {0, b.tailTop - 0.17f, -halfL - 0.005f});
        // Anything the caller attaches here follows the lid when it is hinged; a car with a bed
        // returns the root instead.
        out.bootModel = at;
    }
    else
    {
        // The floor is 0.16 shorter than the bed, 0.08 at either end. With halfL 2.2 and rearBase
        // -0.4 it is 1.64 long, centred at z = -1.3.
        Piece(s, *root, "Bed_floor", Mesh::Box({W - 0.24f, 0.02f, b.rearBase + halfL - 0.16f}), t.opening,
              {0, b.belt + 0.0f, (b.rearBase - halfL) * 0.5f});
        out.bootModel = root;
    }

    // Lights, grille, bumpers and plates.
    const float lampY = b.noseTop - 0.16f;
    for (float side : {-1.0f, 1.0f})
    {
        const std::string tag = side < 0 ? "L" : "R";
        Piece(s, *root, "Headlight_" + tag, Mesh::Box({0.34f, 0.12f, 0.06f}), t.head,
              {side * (halfW - 0.28f), lampY, halfL - 0.01f});
        Piece(s, *root, "Indicator_" + tag, Mesh::Box({0.1f, 0.08f, 0.06f}), t.amber,
              {side * (halfW - 0.06f), lampY, halfL - 0.04f});
        Piece(s, *root, "Taillight_" + tag, Mesh::Box({0.34f, 0.14f, 0.06f}), t.tail,
              {side * (halfW - 0.24f), b.tailTop - 0.18f, -halfL + 0.01f});
    }
    Piece(s, *root, "Grille", Mesh::Box({W * 0.36f, 0.14f, 0.05f}), t.dark, {0, lampY - 0.02f, halfL});
    Piece(s, *root, "Bumper_front", Mesh::Box({W + 0.02f, 0.16f, 0.16f}), t.bumper,
          {0, b.sill + 0.1f, halfL});
    Piece(s, *root, "Bumper_back", Mesh::Box({W + 0.02f, 0.16f, 0.16f}), t.bumper,
          {0, b.sill + 0.1f, -halfL});
    // The bumper's face is at halfL + 0.08, so the plate stands 15 mm in front of it instead of
    // sinking in.
    Piece(s, *root, "Plate_front", Mesh::Box({0.5f, 0.11f, 0.02f}), t.plate,
          {0, b.sill + 0.1f, halfL + 0.085f});
    Piece(s, *root, "Plate_back", Mesh::Box({0.5f, 0.11f, 0.02f}), t.plate,
          {0, b.sill + 0.1f, -halfL - 0.085f});
    // Side skirts between the arches, in trim, so the sill reads as one line.
    for (float side : {-1.0f, 1.0f})
        Piece(s, *root, side < 0 ? "Skirt_L" : "Skirt_R",
              Mesh::Box({0.04f, 0.08f, b.wheelBase - 2 * arch - 0.04f}), t.bumper,
              {side * (halfW - 0.02f), b.sill + 0.04f, 0});
    return out;
}

// Models a wheel of radius r about the x axis with its outer face towards +x, then turns the whole
// node for the left side. A set number with no case of its own gets the stock wheel.
GameObject* BuildWheel(Scene& s, GameObject& parent, const std::string& name, int set, bool left, float r)
{
    const Trim& t = TrimMaterials();
    // The half turn for left wheels points the decorated +x face away from the car, so the cases
    // below need no left and right versions.
    GameObject* w = Node(s, parent, name, Vector3(0.0f), {0, left ? 180.0f : 0.0f, 0});
    const Vector3 axle{0, 0, 90}; // the primitives' y axis onto x
    auto disc = [&](const std::string& n, float radius, float thick, float x, MaterialPtr m, int seg = 20) {
        return Piece(s, *w, n, Mesh::Cylinder(radius, thick, seg), std::move(m), {x, 0, 0}, axle);
    };
    // Spokes from the hub outward in the wheel's plane, at angle a about the axle.
    auto spokes = [&](int count, float inner, float outer, float thick, float wide, float x, MaterialPtr m,
                      float offset = 0.0f)
    {
        auto mesh = std::make_shared<Mesh>();
        for (int i = 0; i < count; ++i)
        {
            // Spokes are spread evenly from offset: five with an offset of 36 stand at 36, 108,
            // 180, 252 and 324 degrees.
            const float a = offset + i * 360.0f / count;
            const float mid = (inner + outer) * 0.5f;
            const float rad = a * engine::kDeg2Rad;
            // The box is as long as the gap from inner to outer and centred between them. Its turn
            // about x uses the same angle as its position, so it always points away from the hub.
            mesh->append(*Mesh::Box({thick, outer - inner, wide}),
                         Pose({0, std::cos(rad) * mid, std::sin(rad) * mid}, {a, 0, 0}));
        }
        mesh->markChanged();
        return Piece(s, *w, "Spokes", mesh, std::move(m), {x, 0, 0});
    };
    float width = 0.22f;
    switch (set)
    {
    default:
    case 1: // stock: plain steel with a hubcap
        disc("Tyre", r, width, 0, t.tyre);
        // The rim is 0.01 thicker than the tyre, so it shows 5 mm on each side rather than sharing
        // the tyre's faces.
        disc("Rim", r * 0.64f, width + 0.01f, 0, Mat("rim_steel", {0.72f, 0.74f, 0.76f, 1}, 0.6f));
        disc("Hubcap", r * 0.3f, 0.04f, width * 0.5f + 0.01f, Mat("rim_hubcap", {0.9f, 0.9f, 0.92f, 1}, 0.8f),
             12);
        break;
    case 2: // sport spokes: ten thin silver spokes and a red centre
    {
        static const MaterialPtr silver = Mat("rim_sport", {0.82f, 0.84f, 0.88f, 1}, 0.85f);
        disc("Tyre", r, width, 0, t.tyre);
        disc("Barrel", r * 0.72f, width + 0.005f, 0, t.dark);
        disc("Lip", r * 0.74f, 0.02f, width * 0.5f + 0.0f, silver);
        spokes(10, r * 0.12f, r * 0.72f, 0.03f, 0.035f, width * 0.5f + 0.02f, silver);
        disc("Centre", r * 0.13f, 0.05f, width * 0.5f + 0.03f, Mat("rim_red", {0.85f, 0.1f, 0.1f, 1}, 0.6f),
             12);
        break;
    }
    case 3: // off-road: a fat tyre with tread blocks, black steel and an orange beadlock ring
    {
        // Has to be set before any disc is made, because the pieces below place themselves from
        // width.
        width = 0.3f;
        disc("Tyre", r * 0.94f, width, 0, t.tyre);
        auto tread = std::make_shared<Mesh>();
        for (int i = 0; i < 14; ++i)
        {
            const float a = i * 360.0f / 14.0f, rad = a * engine::kDeg2Rad;
            // Fourteen blocks sit about 25.7 degrees apart with their centres at 0.95 r. For r =
            // 0.35 they reach 0.3675 while the tyre beneath ends at 0.329, which makes the tread
            // stand out.
            tread->append(*Mesh::Box({width + 0.02f, 0.07f, 0.11f}),
                          Pose({0, std::cos(rad) * r * 0.95f, std::sin(rad) * r * 0.95f}, {a, 0, 0}));
        }
        tread->markChanged();
        Piece(s, *w, "Tread", tread, t.tyre);
        disc("Rim", r * 0.56f, width + 0.01f, 0, Mat("rim_black", {0.12f, 0.12f, 0.13f, 1}, 0.3f));
        disc("Beadlock", r * 0.6f, 0.03f, width * 0.5f, Mat("rim_orange", {1.0f, 0.5f, 0.05f, 1}, 0.5f), 16);
        disc("Face", r * 0.5f, 0.04f, width * 0.5f + 0.01f, Mat("rim_black", {0.12f, 0.12f, 0.13f, 1}, 0.3f),
             16);
        spokes(6, r * 0.2f, r * 0.42f, 0.02f, 0.08f, width * 0.5f + 0.035f,
               Mat("rim_orange", {1.0f, 0.5f, 0.05f, 1}, 0.5f));
        break;
    }
    case 4: // deep dish: a wide chrome lip around a recessed gold face
    {
        static const MaterialPtr chrome = Mat("rim_chrome", {0.95f, 0.95f, 0.97f, 1}, 0.95f);
        static const MaterialPtr gold = Mat("rim_gold", {0.9f, 0.7f, 0.2f, 1}, 0.8f);
        disc("Tyre", r, width, 0, t.tyre);
        disc("Lip", r * 0.8f, 0.04f, width * 0.5f + 0.01f, chrome);
        disc("Dish", r * 0.62f, 0.045f, width * 0.5f + 0.012f, t.dark);
        disc("Face", r * 0.56f, 0.02f, width * 0.5f - 0.0f, gold);
        // An offset of 22.5 is half the 45 degree step between eight spokes, so none of them
        // points straight up.
        spokes(8, r * 0.12f, r * 0.56f, 0.02f, 0.05f, width * 0.5f + 0.04f, gold, 22.5f);
        disc("Centre", r * 0.14f, 0.06f, width * 0.5f + 0.03f, chrome, 12);
        break;
    }
    case 5: // star: a five-pointed white star on a black rim
    {
        disc("Tyre", r, width, 0, t.tyre);
        disc("Rim", r * 0.7f, width + 0.01f, 0, Mat("rim_black", {0.12f, 0.12f, 0.13f, 1}, 0.3f));
        std::vector<Vector2> star;
        for (int i = 0; i < 10; ++i)
        {
            // Ten points 36 degrees apart alternate between tip and notch, starting with a tip.
            // For r = 0.35 the tips lie at 0.231 and the notches at 0.0945.
            const float a = kPi * 0.5f + i * kPi / 5.0f;
            const float rr = (i % 2 ? 0.27f : 0.66f) * r;
            star.push_back({std::cos(a) * rr, std::sin(a) * rr});
        }
        // the star lies in (x, z) and is raised along y: turn it to face along the axle
        Piece(s, *w, "Star", Mesh::Extrude(star, 0.03f), Mat("rim_star", {0.96f, 0.96f, 0.98f, 1}, 0.7f),
              {width * 0.5f + 0.0f, 0, 0}, {0, 0, -90});
        disc("Centre", r * 0.12f, 0.06f, width * 0.5f + 0.02f, Mat("rim_blue", {0.15f, 0.35f, 0.9f, 1}, 0.6f),
             12);
        break;
    }
    case 6: // neon rim: a glowing cyan ring and a magenta centre on black
    {
        static const MaterialPtr neon = Mat("rim_neon", {0.2f, 1.0f, 1.0f, 1}, 0.8f, {0.1f, 0.9f, 1.0f, 1});
        static const MaterialPtr pink =
            Mat("rim_neon_centre", {1.0f, 0.2f, 0.8f, 1}, 0.8f, {0.9f, 0.1f, 0.7f, 1});
        disc("Tyre", r, width, 0, t.tyre);
        disc("Ring", r * 0.76f, width + 0.012f, 0, neon, 24);
        // Smaller but thicker than the neon ring, the black rim covers its middle and leaves a
        // glowing band from 0.66 r to 0.76 r.
        disc("Rim", r * 0.66f, width + 0.03f, 0, Mat("rim_black", {0.12f, 0.12f, 0.13f, 1}, 0.3f));
        spokes(5, r * 0.15f, r * 0.64f, 0.015f, 0.03f, width * 0.5f + 0.02f, neon, 36.0f);
        disc("Centre", r * 0.14f, 0.05f, width * 0.5f + 0.02f, pink, 12);
        break;
    }
    }
    return w;
}

// Pieces are placed relative to a node at height y and depth z, so the whole spoiler can be moved
// or hidden through the returned node. A number without a case returns that node empty.
GameObject* BuildSpoiler(Scene& s, GameObject& parent, const std::string& name, int which, float z, float y,
                         float width, MaterialPtr paint)
{
    const Trim& t = TrimMaterials();
    GameObject* sp = Node(s, parent, name, {0, y, z});
    switch (which)
    {
    case 1: // low lip: a painted ducktail along the back edge with a black top edge
        Piece(s, *sp, "Lip", Mesh::Box({width - 0.16f, 0.1f, 0.22f}), paint, {0, 0.05f, 0.1f}, {-18, 0, 0});
        Piece(s, *sp, "Lip_edge", Mesh::Box({width - 0.15f, 0.03f, 0.05f}), t.dark, {0, 0.12f, 0.0f},
              {-18, 0, 0});
        break;
    case 2: // wing on two short struts
        for (float side : {-1.0f, 1.0f})
            Piece(s, *sp, "Strut", Mesh::Box({0.05f, 0.2f, 0.08f}), t.dark,
                  {side * width * 0.3f, 0.1f, 0.12f});
        // The struts end at 0.2 and the wing's underside is at about 0.195, so they just meet.
        Piece(s, *sp, "Wing", Mesh::Box({width - 0.16f, 0.05f, 0.3f}), t.dark, {0, 0.22f, 0.1f}, {-8, 0, 0});
        break;
    case 3: // tall wing in paint with black end plates
        for (float side : {-1.0f, 1.0f})
        {
            Piece(s, *sp, "Strut", Mesh::Box({0.05f, 0.46f, 0.09f}), t.dark,
                  {side * width * 0.28f, 0.23f, 0.14f}, {8, 0, 0});
            Piece(s, *sp, "Endplate", Mesh::Box({0.03f, 0.2f, 0.4f}), t.dark,
                  {side * (width * 0.5f - 0.02f), 0.5f, 0.1f});
        }
        // Taller struts end near 0.46, slightly inside the wing, whose underside is near 0.45, so
        // the tilt opens no gap between them.
        Piece(s, *sp, "Wing", Mesh::Box({width - 0.06f, 0.06f, 0.36f}), paint, {0, 0.48f, 0.1f}, {-10, 0, 0});
        Piece(s, *sp, "Flap", Mesh::Box({width - 0.08f, 0.03f, 0.12f}), t.dark, {0, 0.56f, -0.04f},
              {-25, 0, 0});
        break;
    default:
        break;
    }
    return sp;
}

// Takes away the kit's body and whatever hangs on the wheel hubs, but keeps the hubs, since new
// wheels are attached to them by name. It has to run before those wheels are added, or it would
// remove them too.
void RemoveKitLook(GameObject& car)
{
    Scene& s = car.scene();
    auto drop = [&](GameObject& o)
    {
        // Switched off before being handed to destroy, so the old look is inactive from here on.
        o.setActive(false);
        s.destroy(&o);
    };
    // The name must match exactly, so a new Body_model is left alone.
    for (engine::Transform* c : car.transform().children())
        if (c->gameObject().name() == "Body") drop(c->gameObject());
    for (const char* hub : kit::CarController::kModelNames)
        if (engine::Transform* h = car.transform().find(hub))
            for (engine::Transform* c : h->children())
                drop(c->gameObject());
}

} // namespace templates
