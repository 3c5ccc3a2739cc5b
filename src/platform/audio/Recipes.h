// The recipes behind Clips: each makes one clip's samples. Internal to the audio room.
#pragma once

#include "platform/audio/Synth.h"

#include <string_view>

namespace audio::recipes
{

struct Made
{
    synth::Buffer samples; // mono
    int rate;
};

Made ButtonClick();
Made PromptBell();
Made CoinRing();
Made Purchase();
Made Install();
Made Painting();
Made MissionComplete();

Made Horn(bool held);
Made CarDoor(bool opening);
Made CarEngine();
Made Nitro();
Made GarageDoorMotor();
Made Crash(std::string_view kind); // metal, wood, plastic, car

Made Footstep(std::string_view surface, int variant); // stone, grass, floor; variant 1..3
Made TrainRunning();
Made TrainBrakingStarting();
Made SeaWaves();

Made DeathCry(int variant); // 1..4

} // namespace audio::recipes
