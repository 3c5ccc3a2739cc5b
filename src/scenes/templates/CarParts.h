// Shared builders for the templates' cars: pieces, hinged parts, the shaped body (an extruded
// side outline with its glasshouse, doors, bonnet, boot, lights and bumpers), the six wheel sets
// and the three spoilers.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"

#include <memory>
#include <string>
#include <vector>

namespace render
{
class Material;
class Mesh;
} // namespace render

namespace templates
{

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Vector2;
using engine::Vector3;
using MaterialPtr = std::shared_ptr<render::Material>;
using MeshPtr = std::shared_ptr<render::Mesh>;

MaterialPtr Mat(const std::string& name, const Color& color, float smoothness = 0.3f,
                const Color& emission = {0, 0, 0, 1});
GameObject* Node(Scene& s, GameObject& parent, const std::string& name,
                 const Vector3& position = Vector3(0.0f), const Vector3& euler = Vector3(0.0f));
GameObject* Piece(Scene& s, GameObject& parent, const std::string& name, MeshPtr mesh, MaterialPtr material,
                  const Vector3& position = Vector3(0.0f), const Vector3& euler = Vector3(0.0f));
// A closed outline in the side view (z along the car, y up), extruded across the car (x) by width.
MeshPtr SideProfile(const std::vector<Vector2>& zy, float width);
// A box whose long axis (z) runs from a to b (both in the side view: x stays at the given one).
GameObject* Strut(Scene& s, GameObject& parent, const std::string& name, const Vector3& a, const Vector3& b,
                  const Vector2& section, MaterialPtr material);

// Many pieces merged into one mesh per material, for long bodies (buses, the train) that would
// otherwise cost a draw per piece.
class MeshBatch
{
public:
    void box(const MaterialPtr& m, const Vector3& size, const Vector3& at,
             const Vector3& euler = Vector3(0.0f));
    void add(const MaterialPtr& m, const render::Mesh& mesh, const Vector3& at,
             const Vector3& euler = Vector3(0.0f));
    void build(Scene& s, GameObject& parent, const std::string& name); // one child per material

private:
    std::vector<std::pair<MaterialPtr, MeshPtr>> parts_;
    MeshPtr& meshFor(const MaterialPtr& m);
};

// A part that turns about a hinge: a mount at the hinge (turned by mountYaw about y), the part
// itself under it resting at local Euler (-90, 0, 0), and returned, a model node under the part
// whose pieces are placed in the parent's own frame while the part is closed.
GameObject* Hinged(Scene& s, GameObject& parent, const std::string& name, const Vector3& hinge,
                   float mountYaw);

// The outline of a car body: sizes in metres, z positions along the car (+z front).
struct BodyShape
{
    float length = 4.15f;
    float width = 1.78f;
    float wheelRadius = 0.33f;
    float wheelBase = 2.5f;
    float sill = 0.3f;        // underside of the doors
    float noseTop = 0.72f;    // bonnet height at the front
    float belt = 0.86f;       // window line
    float tailTop = 0.84f;    // boot height at the back
    float screenBase = 0.78f; // z where the windscreen meets the bonnet
    float roofFront = 0.05f;
    float roofRear = -1.0f;
    float rearBase = -1.42f; // z where the rear window meets the boot
    float roofHeight = 1.4f;
    float bPillar = -0.34f; // z of the pillar between the doors
    bool rearDoors = true;
    bool bed = false; // a pickup's open load bed behind the cab
};

inline constexpr float kPlayerCarTrack = 1.52f; // left to right wheel centres of the player's car

// Everything of a body that the templates hand on.
struct BodyParts
{
    GameObject* root = nullptr;
    GameObject* movable[5] = {}; // boot, bonnet, FR, BR, BL (the hinged parts; null when not named)
    GameObject* bootModel = nullptr;
};

struct BodyLook
{
    MaterialPtr paint;
    MaterialPtr glass;
    bool namedParts = false; // the player's names for the hinged parts (car_baggage …)
};

BodyParts BuildCarBody(Scene& s, GameObject& parent, const BodyShape& shape, const BodyLook& look);

// One wheel of set 1..6 (stock, sport spokes, off-road, deep dish, star, neon rim) under parent,
// its axle along x with the outer face toward +x (left wheels turn it round).
GameObject* BuildWheel(Scene& s, GameObject& parent, const std::string& name, int set, bool left,
                       float radius);
// Spoiler 1..3 (low lip, wing, tall wing) on a boot lid whose back edge is at (z, y).
GameObject* BuildSpoiler(Scene& s, GameObject& parent, const std::string& name, int which, float z, float y,
                         float width, MaterialPtr paint);

// The kit's car builder gives the physics, wheels and controller with a plain look of its own;
// the templates take that look away (hidden now, gone at the end of the frame) and add theirs.
void RemoveKitLook(GameObject& car);

} // namespace templates
