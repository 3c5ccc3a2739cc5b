// Every key of the preference store, spelled once. Presence flags are written as 1 and only
// tested for existence; the readers' defaults are given where a key has one.
#pragma once

#include <string>

namespace keys
{

// Player and settings
inline constexpr const char* continue_save = "continue_save";       // presence: a game was started
inline constexpr const char* sexual_character = "sexual_character"; // int: 1 man, 2 woman, 0 none
inline constexpr const char* playername_save = "playername_save";   // string, at least 3 characters
inline constexpr const char* language = "language";                 // float: 1 Russian, 0 English
inline constexpr const char* GameQuality = "GameQuality";           // int: 1 high (default), 2 low
inline constexpr const char* GameSoundVolume = "GameSoundVolume";   // float 0..1, default 0.7
// the desktop's settings
inline constexpr const char* desktop_fullscreen = "desktop_fullscreen"; // int: 1 full screen, 0 window
inline constexpr const char* desktop_frame_cap = "desktop_frame_cap";   // int: 0 vsync, 30, 60, -1 none
inline constexpr const char* ui_scale = "ui_scale";                     // float 0.75..1.5, default 1
inline constexpr const char* look_sensitivity = "look_sensitivity";     // float 0.25..3, default 1
inline constexpr const char* look_inverted = "look_inverted";           // int: 1 up looks down
inline constexpr const char* effects_volume = "effects_volume";         // float 0..1, default 1
inline constexpr const char* engine_volume = "engine_volume";           // float 0..1, default 1
inline constexpr const char* controls_keys = "controls_keys";           // string: own keys by action

// Wallet and upgrades
inline constexpr const char* moneys_save = "moneys_save";                     // int; below 0 loads as 0
inline constexpr const char* goldparts_save = "goldparts_save";               // int; below 0 loads as 0
inline constexpr const char* secretpack_save = "secretpack_save";             // int, loaded within 0..20
inline constexpr const char* check_get_secretpack_ = "check_get_secretpack_"; // + pack number: presence
inline std::string check_get_secretpack(int number)
{
    return check_get_secretpack_ + std::to_string(number);
}
inline constexpr const char* nitro_unlocked = "nitro_unlocked";               // presence
inline constexpr const char* power_engine_lvl_save = "power_engine_lvl_save"; // int, default 0
inline constexpr const char* maxspeed_lvl_save = "maxspeed_lvl_save";         // int, default 0

// Dropped parts and tuning
inline constexpr const char* unlock_wheel3_save = "unlock_wheel3_save"; // presence: drop collected
inline constexpr const char* unlock_wheel4_save = "unlock_wheel4_save";
inline constexpr const char* unlock_wheel5_save = "unlock_wheel5_save";
inline constexpr const char* unlock_wheel6_save = "unlock_wheel6_save";
inline constexpr const char* unlock_spoiler2_save = "unlock_spoiler2_save";
inline constexpr const char* unlock_spoiler3_save = "unlock_spoiler3_save";
inline constexpr const char* wheel2_purchased_save = "wheel2_purchased_save"; // presence: bought
inline constexpr const char* wheel3_purchased_save = "wheel3_purchased_save";
inline constexpr const char* wheel4_purchased_save = "wheel4_purchased_save";
inline constexpr const char* wheel5_purchased_save = "wheel5_purchased_save";
inline constexpr const char* wheel6_purchased_save = "wheel6_purchased_save";
inline constexpr const char* spoiler1_purchased_save = "spoiler1_purchased_save";
inline constexpr const char* spoiler2_purchased_save = "spoiler2_purchased_save";
inline constexpr const char* spoiler3_purchased_save = "spoiler3_purchased_save";
inline constexpr const char* my_wheels_save = "my_wheels_save";           // int, default 1
inline constexpr const char* my_color_save = "my_color_save";             // int, default 1
inline constexpr const char* random_color_r_save = "random_color_r_save"; // float, whole 0..99
inline constexpr const char* random_color_g_save = "random_color_g_save";
inline constexpr const char* random_color_b_save = "random_color_b_save";
inline constexpr const char* my_suspension_save = "my_suspension_save"; // int, default 1
inline constexpr const char* my_tinted_save = "my_tinted_save";         // int, default 1
inline constexpr const char* my_spoiler_save = "my_spoiler_save";       // int, default 1

// Houses (slots 0 to 6 are houses 2 to 8)
inline constexpr const char* house02_purchased = "house02_purchased";
inline constexpr const char* house03_purchased = "house03_purchased";
inline constexpr const char* house04_purchased = "house04_purchased";
inline constexpr const char* house05_purchased = "house05_purchased";
inline constexpr const char* house06_purchased = "house06_purchased";
inline constexpr const char* house07_purchased = "house07_purchased";
inline constexpr const char* house08_purchased = "house08_purchased";
inline constexpr const char* house_purchased[7] = {house02_purchased, house03_purchased, house04_purchased,
                                                   house05_purchased, house06_purchased, house07_purchased,
                                                   house08_purchased};

// Player and car position (used once the intro mission has been completed)
inline constexpr const char* player_posX = "player_posX";   // default 648.2
inline constexpr const char* player_posY = "player_posY";   // default 22.9
inline constexpr const char* player_posZ = "player_posZ";   // default 1019.7
inline constexpr const char* player_rotY = "player_rotY";   // default 0
inline constexpr const char* maincar_posX = "maincar_posX"; // default 782.56
inline constexpr const char* maincar_posY = "maincar_posY"; // default 20.3
inline constexpr const char* maincar_posZ = "maincar_posZ"; // default 809.5
inline constexpr const char* maincar_rotY = "maincar_rotY"; // default 90
inline constexpr const char* player_incar = "player_incar"; // int: 1 in the car, 0 on foot
// The town map's waypoint: string "x z", the town position in metres; missing: no waypoint
inline constexpr const char* map_waypoint_save = "map_waypoint_save";

// Story and prompts
inline constexpr const char* intro_mission = "intro_mission";             // presence: intro completed
inline constexpr const char* missioncounter = "missioncounter";           // int: opening story step 0..3
inline constexpr const char* last_mission_number = "last_mission_number"; // int, up to 98
inline constexpr const char* gameout_prevmission_save = "gameout_prevmission_save"; // presence
inline constexpr const char* train_intro = "train_intro";                           // presence
inline constexpr const char* startPrompt_save = "startPrompt_save";                 // presence
inline constexpr const char* nearcarPrompt_save = "nearcarPrompt_save";             // presence
inline constexpr const char* lostMyCarPrompt_save = "lostMyCarPrompt_save";         // presence

// Advertising region and rating terminal
inline constexpr const char* ads_ru_region = "ads_ru_region";   // presence (int 1 or float 1)
inline constexpr const char* europe_region = "europe_region";   // presence
inline constexpr const char* no_rating_save = "no_rating_save"; // presence

} // namespace keys
