// The town's props and street life kept light: the loose bins, signs, benches and fence pieces
// come loose when bumped (with a crash in their own material and, for bins and fences, debris),
// the gates swing on spring hinges, the fountain sprays only near the camera, the main camera
// draws small props, trees and buildings to distances of their own, and every traffic car and
// pedestrian the kit makes goes again once far away and out of sight.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"

#include <array>
#include <string>

namespace town
{
struct TownParts;
}

namespace wiring
{

// How the main camera draws each layer, in metres (0: to the far plane).
std::array<float, 32> TownLayerDistances();

// What a loose prop of a kind (its name's first word: "Bin", "Sign", "Bench", "Fence") is made of.
struct PropKind
{
    const char* name;
    const char* crash;  // the clip: crash_plastic, crash_metal, crash_wood
    float mass;         // kilograms
    const char* debris; // "litter", "splinters" or none
};
const PropKind* PropKindOf(const std::string& objectName);

engine::Template DebrisTemplate(const std::string& kind, const engine::Color& colour);

bool WireProps(town::TownParts& t);

} // namespace wiring
