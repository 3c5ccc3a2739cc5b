// The game's sounds, synthesised on first use (no recorded assets) and kept in the data directory's
// sound-cache/ folder, so later launches read them instead of making them again. Names:
//   button_click, prompt_bell, coin_ring, purchase, install, painting, mission_complete  (menus, pickups)
//   horn (short toot), horn_hold (loop, while the button is held)
//   car_door_open, car_door_close, car_engine (loop; the car drives its pitch and volume by speed)
//   nitro, garage_door_motor (runs 6 s; the door stops it)
//   step_stone_1..3 (stone and street), step_grass_1..3, step_floor_1..3 (interior floors)
//   train_running (loop), train_braking_starting (45 s: braking to a stop at 19 s, standing,
//     pulling out from 33 s), sea_waves (loop)
//   death_cry_1..4 (voices), crash_metal, crash_wood, crash_plastic, crash_car
#pragma once

#include "platform/audio/AudioClip.h"

#include <string>
#include <string_view>
#include <vector>

namespace audio
{

class Clips
{
public:
    static Clip get(std::string_view name);                   // null (and a log warning) for an unknown name
    static std::vector<Clip> numbered(std::string_view stem); // "step_grass" -> step_grass_1, _2 …
    static const std::vector<std::string>& names();           // every clip, in the order above
    static bool isLoop(std::string_view name);                // made to repeat without a seam
    static void PrepareAll(); // makes every clip now (about a quarter second), so none is made mid-game
    static void ForgetMade(); // drops the clips held in memory: the next get reads the disk or makes it

    // Writes every clip as DIR/<name>.wav; one line per file to `report`. False on a write error.
    static bool DumpAll(const std::string& dir, std::string& report);
};

} // namespace audio
