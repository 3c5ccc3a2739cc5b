// Types out the hero's monologues.
#pragma once

#include "platform/engine/Component.h"

#include <map>
#include <string>

class MonologManager : public engine::Component
{
public:
    // Process-wide values: they live for the whole run; a scene load does not reset them.
    static std::map<std::string, std::string> Monolog_DataBase;   // Russian monologues by key
    static std::map<std::string, std::string> Monolog_DataBaseEN; // English monologues by key
};
