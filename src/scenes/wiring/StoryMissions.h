// The story missions' templates, built from content/missions/missions.json: for each mission its
// script with the template's values (number, rewards, names and task texts in both languages, the
// scripted poses), its checkpoints with their spinning markers and their edge arrows on the
// minimap, and the people and vehicles the mission needs (the buses, Taras and his broom, the
// postman). The mission controller creates them at its own place, so positions are kept in the
// controller's frame.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"

#include <optional>
#include <string>
#include <vector>

namespace wiring
{

struct StoryCheckpoint
{
    int trigger = 0;
    engine::Vector3 floor{0.0f}; // town coordinates of the floor under it
};

struct StoryPerson
{
    std::string name, look, broom; // broom: the name of the broom in the person's hand, if any
    engine::Vector3 position{0.0f};
    float yaw = 0;
    bool hidden = false, parcel = false;
};

struct StoryVehicle
{
    std::string name;
    int bus = 0; // 1 or 2 for the town buses; 0 for a car
    engine::Vector3 position{0.0f};
    float yaw = 0;
    std::vector<engine::Vector3> route; // the bus's way once it drives off
    bool hidden = false;
};

struct StoryMission
{
    std::string script; // "mission_01", "mission_02" or "mission_03"
    int number = 0, money = 0, gold = 0;
    std::string nameEn, nameRu;
    std::vector<std::string> targetsEn, targetsRu;
    std::vector<std::string> poses;
    std::vector<StoryCheckpoint> checkpoints;
    std::vector<StoryPerson> people;
    std::vector<StoryVehicle> vehicles;
};

// The missions of a file, in order; nullopt with error naming the file and the key.
std::optional<std::vector<StoryMission>> LoadStoryMissions(const std::string& path, std::string& error);
std::string StoryMissionsPath(); // content/missions/missions.json

// A mission's template; origin is the mission controller's place, where it will be created.
engine::Template StoryMissionTemplate(StoryMission mission, engine::Vector3 origin);

} // namespace wiring
