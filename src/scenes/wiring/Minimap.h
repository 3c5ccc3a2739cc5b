// The round minimap's moving parts and the full-screen town map. The player's arrow turns with
// the main camera's heading and the car's mark with its icon; an edge arrow points at the car when
// it is far. The town map, opened from the minimap, the M key or the pad's Back button, sets the
// waypoint that the minimap marks and an edge arrow points at.
#pragma once

#include "platform/engine/Math.h"

#include <string>

namespace engine
{
class GameObject;
class Scene;
} // namespace engine

namespace render
{
class Mesh;
}

namespace town
{
struct TownParts;
}

namespace wiring
{

// An arrow at the edge of the minimap pointing at target while it is 94 m or more from the minimap
// camera: the car, the waypoint, a mission's checkpoint, any object (a hidden one shows no arrow;
// the holder's MarkerHolder::target may be changed later). Returns the holder ("Marker_" + name),
// or null, with an error line, when the town has no minimap camera.
engine::GameObject* AddEdgeMarker(engine::Scene& scene, const std::string& name, engine::GameObject* target,
                                  const engine::Color& colour);

// A flat icon that only the minimap camera draws, under parent (or at the top level), made from
// the given mesh lying in its local x-z plane; its place is the caller's to set.
engine::GameObject* AddMinimapIcon(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                                   const render::Mesh& flat);

bool WireMinimapIcons(town::TownParts& t); // the icons' turns and the car's edge arrow
bool WireTownMap(town::TownParts& t);      // the town map, the waypoint and its minimap marks

} // namespace wiring
