// Plays the town's cutscenes by name.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "state/Shared.h"

#include <map>
#include <string>

// Its process-wide values (Instance, cutsceneDataBase, activeCutscene) come from shared::CutsceneManager.
class CutsceneManager : public engine::Component, public shared::CutsceneManager
{
};
