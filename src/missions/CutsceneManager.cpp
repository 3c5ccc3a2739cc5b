#include "missions/CutsceneManager.h"

#include "platform/engine/Shared.h"

engine::Ref<CutsceneManager> CutsceneManager::Instance;
std::map<std::string, engine::Ref<engine::GameObject>> CutsceneManager::cutsceneDataBase;
engine::Ref<engine::GameObject> CutsceneManager::activeCutscene;

KEL_SHARED(CutsceneManager, Instance);
KEL_SHARED(CutsceneManager, cutsceneDataBase);
KEL_SHARED(CutsceneManager, activeCutscene);
