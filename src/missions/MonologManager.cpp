#include "missions/MonologManager.h"

#include "platform/engine/Shared.h"

std::map<std::string, std::string> MonologManager::Monolog_DataBase;
std::map<std::string, std::string> MonologManager::Monolog_DataBaseEN;

KEL_SHARED(MonologManager, Monolog_DataBase);
KEL_SHARED(MonologManager, Monolog_DataBaseEN);
