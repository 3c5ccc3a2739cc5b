// The process-wide values with their initial ones, and their registration under "Owner.member":
// all in one place, so every value is known to the registry whatever else of the game is linked.
#include "state/Shared.h"

#include "platform/engine/Shared.h"

namespace shared
{

engine::Ref<::GameControl> GameControl::manager;
float GameControl::accelFwd = 0.0f;
float GameControl::accelBack = 0.0f;
float GameControl::steerAmount = 0.0f;
bool GameControl::shift = false;
bool GameControl::brake = false;
bool GameControl::driving = false;
bool GameControl::jump = false;

bool Car_noexit_collider_controll::outcat_possible = false;

int Garage_controller::moneys = 0;
int Garage_controller::gold_parts = 0;
int Garage_controller::secretpack = 0;
int Garage_controller::secretpack_maxcount = 0;
int Garage_controller::game_quality = 1;

bool Mission_controller::intro_mission = false;
bool Mission_controller::MissionActive = false;
bool Mission_controller::end_cutscene = false;

bool Nitro::nitro_unlocked = false;

bool UIGame_promt::prompt_active = false;
bool UIGame_promt::prompt_stopactive = false;
bool UIGame_promt::close_window_promt = false;
int UIGame_promt::prompt_nomber = 0;

engine::Ref<::CutsceneManager> CutsceneManager::Instance;
std::map<std::string, engine::Ref<engine::GameObject>> CutsceneManager::cutsceneDataBase;
engine::Ref<engine::GameObject> CutsceneManager::activeCutscene;

std::map<std::string, std::string> MonologManager::Monolog_DataBase;
std::map<std::string, std::string> MonologManager::Monolog_DataBaseEN;

bool rotator_reclam::reclam_on_easy = false;
bool rotator_reclam::reclam_on_hard = false;
bool rotator_reclam::no_ads = false;

int reclam_init_country::regional_ad_unit = reclam_init_country::kNoUnitYet;

namespace
{

template <class T> void Register(const char* name, T* value)
{
    engine::SharedRegistrar<T> registrar(name, value);
}

// A reference reads "set" while its object lives and "null" otherwise. It is resolved through its
// handle, so the owner's class need not be known here; an application start clears it.
template <class T> void Register(const char* name, engine::Ref<T>* value)
{
    engine::SharedValues::Register(
        name, [value] { return std::string(engine::Resolve(value->handle()) ? "set" : "null"); },
        [value] { *value = engine::Ref<T>{}; });
}

#define KEL_SHARED_VALUE(Owner, member) Register(#Owner "." #member, &Owner::member)

bool RegisterAll()
{
    KEL_SHARED_VALUE(GameControl, manager);
    KEL_SHARED_VALUE(GameControl, accelFwd);
    KEL_SHARED_VALUE(GameControl, accelBack);
    KEL_SHARED_VALUE(GameControl, steerAmount);
    KEL_SHARED_VALUE(GameControl, shift);
    KEL_SHARED_VALUE(GameControl, brake);
    KEL_SHARED_VALUE(GameControl, driving);
    KEL_SHARED_VALUE(GameControl, jump);

    KEL_SHARED_VALUE(Car_noexit_collider_controll, outcat_possible);

    KEL_SHARED_VALUE(Garage_controller, moneys);
    KEL_SHARED_VALUE(Garage_controller, gold_parts);
    KEL_SHARED_VALUE(Garage_controller, secretpack);
    KEL_SHARED_VALUE(Garage_controller, secretpack_maxcount);
    KEL_SHARED_VALUE(Garage_controller, game_quality);

    KEL_SHARED_VALUE(Mission_controller, intro_mission);
    KEL_SHARED_VALUE(Mission_controller, MissionActive);
    KEL_SHARED_VALUE(Mission_controller, end_cutscene);

    KEL_SHARED_VALUE(Nitro, nitro_unlocked);

    KEL_SHARED_VALUE(UIGame_promt, prompt_active);
    KEL_SHARED_VALUE(UIGame_promt, prompt_stopactive);
    KEL_SHARED_VALUE(UIGame_promt, close_window_promt);
    KEL_SHARED_VALUE(UIGame_promt, prompt_nomber);

    KEL_SHARED_VALUE(CutsceneManager, Instance);
    KEL_SHARED_VALUE(CutsceneManager, cutsceneDataBase);
    KEL_SHARED_VALUE(CutsceneManager, activeCutscene);

    KEL_SHARED_VALUE(MonologManager, Monolog_DataBase);
    KEL_SHARED_VALUE(MonologManager, Monolog_DataBaseEN);

    KEL_SHARED_VALUE(rotator_reclam, reclam_on_easy);
    KEL_SHARED_VALUE(rotator_reclam, reclam_on_hard);
    KEL_SHARED_VALUE(rotator_reclam, no_ads);

    KEL_SHARED_VALUE(reclam_init_country, regional_ad_unit);
    return true;
}

#undef KEL_SHARED_VALUE

// Runs after the definitions above: the registry copies each value's initial one.
[[maybe_unused]] const bool registered = RegisterAll();

} // namespace

} // namespace shared
