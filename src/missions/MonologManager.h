// Types out the hero's monologues.
#pragma once

#include "platform/engine/Component.h"
#include "state/Shared.h"

#include <map>
#include <string>

// Its process-wide values (Monolog_DataBase, Monolog_DataBaseEN) come from shared::MonologManager.
class MonologManager : public engine::Component, public shared::MonologManager
{
};
