// Plays the town's cutscenes by name.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

#include <map>
#include <string>

class CutsceneManager : public engine::Component
{
public:
    // Process-wide values: they live for the whole run; a scene load does not reset them.
    static engine::Ref<CutsceneManager> Instance; // the cutscene player, set at creation
    static std::map<std::string, engine::Ref<engine::GameObject>>
        cutsceneDataBase;                                  // every cutscene of the town by name
    static engine::Ref<engine::GameObject> activeCutscene; // the cutscene playing now
};
