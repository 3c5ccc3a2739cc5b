// The coin pickups' templates: the pickup the town's spawn points make (a spinning gold coin or,
// rarely, a golden gear-wheel car part, each with its own glow) and the ring left where one was
// collected (a golden ring spreading over the ground, a burst of sparks and the coin's ring).
#pragma once

#include "platform/engine/Scene.h"

namespace pickups
{

inline constexpr const char* kPickupName = "moneta";           // under its spawn point
inline constexpr const char* kRingName = "ring_sound_destroy"; // where a pickup was collected
inline constexpr const char* kSpinName = "Spin";               // the part that turns and bobs
inline constexpr float kTriggerRadius = 1.4f;                  // metres: a car passing over it collects it

engine::Template MonetaTemplate(); // carries moneta, its trigger, the spin and both looks
engine::Template RingTemplate();   // carries money_ring_destroy, its source, sparks and the ring

} // namespace pickups
