/*
 * Puts the player and the main car in their places at the start of the scene and looks after them
 * while it runs. Awake settles which character is played, then Start restores the places and
 * starts the routines. Check_player_position samples both places into player_position and
 * maincar_position, writes them to the saved keys and brings back whatever fell or left the town;
 * the lost-car watch and the save on quitting use those samples. Update runs the minimap and the
 * timers, and starts the death sequence when player_death is raised.
 */
#include "core/Game_controller.h"

#include "garage/Garage_controller.h"
#include "missions/CutsceneManager.h"
#include "state/SavedKeys.h"
#include "state/Shared.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/kit/CarCamera.h"
#include "platform/kit/ThirdPersonCamera.h"
#include "platform/kit/TrafficManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

#include <algorithm>

using engine::PlayerPrefs;
using engine::Vector3;

namespace
{
// A float key when it exists, else the default.
float Saved(const char* key, float fallback)
{
    // Asking for the key first keeps a saved 0 apart from a value that was never saved.
    return PlayerPrefs::HasKey(key) ? PlayerPrefs::GetFloat(key) : fallback;
}

// A placed player or car arrives at rest: the speed of a fall would carry it straight back
// through the ground it was lifted onto.
void PlaceLocal(engine::GameObject* o, const Vector3& position, const Vector3& euler)
{
    // A missing object is passed over, so callers can hand in what a reference gives without
    // testing it.
    if (!o) return;
    o->transform().setLocalPosition(position);
    o->transform().setLocalEulerAngles(euler);
    physics::SettleBody(*o);
}

// Leaves the rotation alone, unlike PlaceLocal; the rescues use it so that the object keeps facing
// the way it did.
void MoveLocal(engine::GameObject* o, const Vector3& position)
{
    if (!o) return;
    o->transform().setLocalPosition(position);
    physics::SettleBody(*o);
}

// Looks at x and z only and counts the border itself as inside. Falling through the ground is
// tested apart from this, by height.
bool OutsideTown(const Vector3& p)
{
    return p.x < Game_controller::kTownMinX || p.x > Game_controller::kTownMaxX ||
           p.z < Game_controller::kTownMinZ || p.z > Game_controller::kTownMaxZ;
}

// Pairs a saved key with the scene object that has to go once that key exists.
struct DropRow
{
    const char* key;
    const char* object;
};
constexpr DropRow kDrops[] = {{keys::unlock_wheel3_save, "Drop_wheel03"},
                              {keys::unlock_wheel4_save, "Drop_wheel04"},
                              {keys::unlock_wheel5_save, "Drop_wheel05"},
                              {keys::unlock_spoiler2_save, "Drop_spoiler02"},
                              {keys::unlock_spoiler3_save, "Drop_spoiler03"}};
} // namespace

namespace
{
int SavedChoice() // 1 the man, 2 the woman, 0 no valid choice
{
    const int sexual_character = PlayerPrefs::GetInt(keys::sexual_character);
    return sexual_character == 1 || sexual_character == 2 ? sexual_character : 0;
}
} // namespace

// Falls back to the man when there is no valid choice or the woman is missing, so the result is
// null only if the object it falls back to is null.
engine::GameObject* Game_controller::CharacterInPlay(engine::GameObject* man, engine::GameObject* woman)
{
    return SavedChoice() == 2 && woman ? woman : man;
}

void Game_controller::Awake()
{
    // StartRoutine and IsRoutineRunning look routines up by these texts, so a name changed here
    // must change there too. All of this stands before the early returns below, so it also holds
    // when no character was chosen.
    RegisterRoutine("Save_money_diamond", &Game_controller::Save_money_diamond);
    RegisterRoutine("Check_player_and_car_distance", &Game_controller::Check_player_and_car_distance);
    RegisterRoutine("Check_player_position", &Game_controller::Check_player_position);
    RegisterRoutine("DelayHorn", &Game_controller::DelayHorn);
    Expose("ButtonTeleportMainCar", &Game_controller::ButtonTeleportMainCar);
    Expose("HornOn", &Game_controller::HornOn);
    Expose("HornOff", &Game_controller::HornOff);
    Expose("Rebirth_player", &Game_controller::Rebirth_player);
    Expose("CheckCarPosEnable", &Game_controller::CheckCarPosEnable);
    Expose("Death_animation_player_with_big_collider",
           &Game_controller::Death_animation_player_with_big_collider);

    // The character chosen in the start menu; with no choice both stay as the scene has them.
    const int sexual_character = SavedChoice();
    if (sexual_character == 0) return;
    // A saved 2 makes the woman the chosen one and the man the other; a saved 1 does the reverse.
    // Any other number has already returned.
    const GameObjectRef chosen = sexual_character == 2 ? main_character_woman : main_character_man;
    const GameObjectRef other = sexual_character == 2 ? main_character_man : main_character_woman;
    // a choice whose character the scene lacks keeps the scene's player rather than none at all
    if (!chosen)
    {
        engine::Debug::LogWarning("Game_controller: the chosen character is not in the scene");
        return;
    }
    if (!chosen->activeSelf()) chosen->setActive(true);
    // Must be set before RestorePlaces reads it, or the object removed below would be the one that
    // gets placed. The camera's target has to match as well, since RestorePlaces turns the camera
    // only if it follows this player.
    main_game_player = chosen;
    if (engine::GameObject* cam = main_camera.get())
        if (auto* third = cam->getComponent<kit::ThirdPersonCamera>()) third->setTarget(chosen.get());
    // If both references lead to the same object, it is kept; destroying it would take away the
    // chosen player.
    if (engine::GameObject* o = other.get(); o && o != chosen.get()) scene().destroy(o);
}

void Game_controller::Start()
{
    // Comes before the routines start, so that their first samples are of the restored places and
    // not of where the scene was laid out.
    RestorePlaces();

    engine::SetActive(button_find_teleport_car, false);
    if (audio::AudioSource* h = horn_2.get()) h->stop();
    engine::SetActive(UI_death_panel, false);

    RemoveCollectedDrops();

    // On a loaded game the lost-car watch starts here if the near-car prompt was already shown.
    // Otherwise it waits for a call to CheckCarPosEnable.
    if (PlayerPrefs::HasKey(keys::nearcarPrompt_save)) CheckCarPosEnable();
    StartRoutine("Save_money_diamond");
    StartRoutine("Check_player_position");
}

void Game_controller::RestorePlaces()
{
    engine::GameObject* car = main_game_car.get();
    engine::GameObject* player = main_game_player.get();
    // The key's existence is what counts, not its value: without it the game is taken as new.
    if (!PlayerPrefs::HasKey(keys::intro_mission))
    {
        // a new game starts at the fixed places; the saved places wait for the intro to be done
        PlaceLocal(player, places.new_game_player.position, {0.0f, places.new_game_player.heading, 0.0f});
        PlaceLocal(car, places.new_game_car.position, {0.0f, places.new_game_car.heading, 0.0f});
    }
    else
    {
        // The lift is added to a saved height only, so the car drops onto the ground instead of
        // starting in it. The default height is used as it is.
        const float carY = PlayerPrefs::HasKey(keys::maincar_posY)
                               ? PlayerPrefs::GetFloat(keys::maincar_posY) + kSavedLift
                               : places.saved_car.position.y;
        // Kept in the members as well as applied, so quitting before the first sample writes these
        // places back instead of zeros. Each coordinate falls back by itself if its key is
        // missing.
        maincar_position = {Saved(keys::maincar_posX, places.saved_car.position.x), carY,
                            Saved(keys::maincar_posZ, places.saved_car.position.z)};
        // Only the heading is restored. A car saved lying on its side comes back on its wheels,
        // because tilt and roll are set to 0.
        maincar_rotation = {0.0f, Saved(keys::maincar_rotY, places.saved_car.heading), 0.0f};
        PlaceLocal(car, maincar_position, {0.0f, maincar_rotation.y, 0.0f});

        const float playerY = PlayerPrefs::HasKey(keys::player_posY)
                                  ? PlayerPrefs::GetFloat(keys::player_posY) + kSavedLift
                                  : places.new_game_player.position.y;
        player_position = {Saved(keys::player_posX, places.new_game_player.position.x), playerY,
                           Saved(keys::player_posZ, places.new_game_player.position.z)};
        player_rotation = {0.0f, Saved(keys::player_rotY, places.new_game_player.heading), 0.0f};

        // Looked up once the car stands in its restored place, since the point's world position is
        // read below.
        point_player_spawn_near_car = scene().find("carpoint_player_spawn");
        const int incar =
            PlayerPrefs::HasKey(keys::player_incar) ? PlayerPrefs::GetInt(keys::player_incar) : 0;
        engine::GameObject* beside = point_player_spawn_near_car.get();
        // With 1 and both objects there, the player goes beside the car. With 0, or with 1 but no
        // point, the last place on foot is used. Any other saved number leaves the player where
        // the scene has it.
        if (incar == 1 && player && beside)
        {
            // the player always starts on foot beside the car, facing the way it faces
            player->transform().setPositionAndRotation(beside->transform().position(),
                                                       engine::Euler(0.0f, maincar_rotation.y, 0.0f));
            physics::SettleBody(*player);
        }
        else if (incar == 0 || incar == 1) // in the car but no point beside it: the last place on foot
            PlaceLocal(player, player_position + Vector3(0.0f, kSavedLift, 0.0f),
                       {0.0f, player_rotation.y, 0.0f});
    }

    // the camera starts behind the player wherever the player now stands
    if (engine::GameObject* cam = main_camera.get(); cam && player)
        if (auto* third = cam->getComponent<kit::ThirdPersonCamera>(); third && third->target() == player)
        {
            // Only the turn is taken from the player; the camera's own vertical angle is passed
            // back unchanged. snap follows the new orbit so that the first picture does not show
            // the camera swinging round.
            third->setOrbit(player->transform().eulerAngles().y, third->verticalAngle);
            third->snap();
        }
}

void Game_controller::RemoveCollectedDrops()
{
    for (const DropRow& row : kDrops)
    {
        // The key's existence marks the part as collected, whatever its value.
        if (!PlayerPrefs::HasKey(row.key)) continue;
        temp_drop_object = scene().find(row.object);
        // An object that is not in this scene is passed over, so running this again does no harm.
        if (engine::GameObject* drop = temp_drop_object.get()) scene().destroy(drop);
    }
}

void Game_controller::Update()
{
    engine::GameObject* cam = main_camera.get();
    engine::GameObject* car = main_game_car.get();
    // Without a camera the last rotation stays, and the minimap icon keeps its heading.
    if (cam) main_camera_rotation = cam->transform().localEulerAngles();

    if (engine::GameObject* icon = minimap_car_icon.get())
    {
        if (car)
        {
            const Vector3 at = car->transform().position();
            // The car's world x and z go in as a local position, so they match only while the
            // icon's parent sits unturned and unscaled at the origin. The fixed height keeps the
            // icon level on hills.
            icon->transform().setLocalPosition({at.x, kMinimapIconHeight, at.z});
        }
        icon->transform().setLocalEulerAngles({0.0f, main_camera_rotation.y, 0.0f});
        kit::TrafficManager* traffic = kit::TrafficManager::instance();
        kit::CarCamera* carCamera = traffic ? traffic->carCamera.get() : nullptr;
        // Driving is told by the car camera being switched on. With no traffic manager or no car
        // camera it counts as not driving, and the icon stays visible.
        const bool driving = carCamera && carCamera->enabled();
        engine::SetActive(minimap_car_icon, !driving);
    }

    const float dt = engine::Time::deltaTime();
    // In spite of its name the flag is true during the cool-down: ButtonTeleportMainCar sets it,
    // and the lost-car watch brings up the button only while it is false.
    if (visible_button_teleport)
    {
        visible_button_telep_timer += dt;
        if (visible_button_telep_timer >= kTeleportCoolDown)
        {
            visible_button_telep_timer = 0.0f;
            visible_button_teleport = false;
        }
    }

    if (visible_animation_backflash_car)
    {
        visible_animation_backflash_car_timer += dt;
        // Set active again on each frame until the time is up. The frame that reaches
        // kBackflashTime still shows it, and the next Update hides it.
        engine::SetActive(minimap_car_backflash, true);
        if (visible_animation_backflash_car_timer >= kBackflashTime)
        {
            visible_animation_backflash_car_timer = 0.0f;
            visible_animation_backflash_car = false;
        }
    }
    else
        engine::SetActive(minimap_car_backflash, false);

    // DeathSequence clears the flag itself, so raising it once gives one sequence.
    if (player_death) DeathSequence();
}

void Game_controller::DeathSequence()
{
    // Both cutscene cameras start from where the game camera is now, so the picture does not jump
    // when they take over.
    if (engine::GameObject* cam = main_camera.get())
    {
        const Vector3 at = cam->transform().position();
        const engine::Quaternion facing = cam->transform().rotation();
        if (engine::GameObject* c1 = CutSceneDeathCamera_1.get())
            c1->transform().setPositionAndRotation(at, facing);
        if (engine::GameObject* c2 = CutSceneDeathCamera_2.get())
        {
            c2->transform().setPositionAndRotation(at, facing);
            // Replaces the pose just copied. The offset runs along the world's axes and does not
            // turn with the camera: from (10, 2, 5) it gives (10, 6.5, 4.5).
            c2->transform().setPosition(at + Vector3(0.0f, 4.5f, -0.5f));
            c2->transform().setEulerAngles({80.0f, 0.0f, 0.0f}); // looking steeply down
        }
    }
    engine::SetActive(UI_death_panel, true);
    if (engine::GameObject* player = main_game_player.get())
    {
        // only a radius the death animation kept goes back: none kept must not shrink the capsule to 0
        if (auto* capsule = player->getComponent<physics::CapsuleCollider>(); capsule && enlarged_)
            capsule->setRadius(player_collider_radius);
        // Cleared even if the player has no capsule, so the next death measures its radius afresh.
        enlarged_ = false;
        if (auto* animator = player->getComponent<anim::Animator>()) animator->SetBool("Death", true);
    }
    CutsceneManager* cutscenes = CutsceneManager::Instance.get();
    // A missing manager and a cutscene it will not start end in the same logged error, and the
    // rest of the sequence still stands.
    if (!cutscenes || !cutscenes->Call("StartCutscene", kDeathCutscene))
        engine::Debug::LogError(std::string("Катсцены c ключом \"") + kDeathCutscene +
                                "\" нету в cutsceneDataBase");
    // Lowered whether or not the cutscene started; otherwise Update would repeat all of this, and
    // the error, on every frame.
    player_death = false;
}

void Game_controller::Death_animation_player_with_big_collider()
{
    engine::GameObject* player = main_game_player.get();
    if (!player) return;
    if (auto* animator = player->getComponent<anim::Animator>()) animator->SetBool("Death", true);
    auto* capsule = player->getComponent<physics::CapsuleCollider>();
    if (!capsule) return;
    // a second call before the death sequence keeps the first radius, so the capsule comes back whole
    if (enlarged_) return;
    // The radius has to be read before it is changed. From 0.3 the capsule grows to 0.9, and
    // DeathSequence sets it back to the 0.3 kept here.
    player_collider_radius = capsule->radius();
    capsule->setRadius(player_collider_radius * 3.0f);
    enlarged_ = true;
}

void Game_controller::Rebirth_player()
{
    engine::SetActive(UI_death_panel, false);
    shared::UIGame_promt::Raise(kDeathPrompt);
    // Car and player both go to fixed places with fixed headings, wherever the death happened.
    PlaceLocal(main_game_car.get(), places.rebirth_car.position, {0.0f, places.rebirth_car.heading, 0.0f});
    PlaceLocal(main_game_player.get(), places.rebirth_player.position,
               {0.0f, places.rebirth_player.heading, 0.0f});
    if (engine::GameObject* g = garage_controller.get())
        if (auto* garage = g->getComponent<Garage_controller>()) garage->BlackOutDisplay();
    // the fine never leaves the wallet below zero
    Garage_controller::moneys = std::max(0, Garage_controller::moneys - kDeathFine);
    // Saved at once, so the fine does not depend on the next pass of Save_money_diamond, up to two
    // seconds later.
    PlayerPrefs::SetInt(keys::moneys_save, Garage_controller::moneys);
}

void Game_controller::CheckCarPosEnable()
{
    // one watch is enough: a second start would raise the lost-car checks twice as often
    if (!IsRoutineRunning("Check_player_and_car_distance")) StartRoutine("Check_player_and_car_distance");
}

// Works horn_2, the source that Start silences; the signal after a teleport comes from the other
// source, horn, in DelayHorn.
void Game_controller::HornOn()
{
    if (audio::AudioSource* h = horn_2.get()) h->play();
}

void Game_controller::HornOff()
{
    if (audio::AudioSource* h = horn_2.get()) h->stop();
}

// Brings the car to a random teleport point that is neither too near nor too far from the camera,
// preferably one in view. If none is in range, nothing moves and no cool-down begins.
void Game_controller::ButtonTeleportMainCar()
{
    engine::GameObject* cam = main_camera.get();
    engine::GameObject* car = main_game_car.get();
    // Emptied before the first return, so no points from an earlier press are left in the list.
    near_teleport_points.clear();
    if (!cam || !car) return;
    const Vector3 from = cam->transform().position();
    for (const GameObjectRef& point : teleport_points)
        if (engine::GameObject* p = point.get())
        {
            const float d = engine::Distance(p->transform().position(), from);
            // Both limits are exclusive: a point exactly kTeleportNearest away is not taken.
            if (d > kTeleportNearest && d < kTeleportFarthest) near_teleport_points.push_back(point);
        }
    if (near_teleport_points.empty()) return;
    // Of those, the ones the camera looks at, when there are any: a car brought behind the camera
    // is found only on the minimap. The draw is the same one draw among the points kept.
    std::vector<GameObjectRef> inView;
    const render::Camera* lens = cam->getComponent<render::Camera>();
    for (const GameObjectRef& point : near_teleport_points)
        if (engine::GameObject* p = point.get())
        {
            // Viewport x and y run from 0 to 1 across the picture, and z is the depth. Without a
            // camera component the point is treated as being in the middle, with its distance
            // along the view as depth, so the test below asks only whether it lies ahead.
            const Vector3 v =
                lens ? lens->worldToViewportPoint(p->transform().position())
                     : Vector3(0.5f, 0.5f,
                               glm::dot(p->transform().position() - from, cam->transform().forward()));
            // A tenth of the width is cut off at each side, so a point at x 0.05 is left out
            // although it is on the screen. A depth of 0 or less means beside or behind the
            // camera.
            if (v.z > 0.0f && v.x > 0.1f && v.x < 0.9f && v.y > 0.0f && v.y < 1.0f) inView.push_back(point);
        }
    // With nothing in view the whole list in range is kept, so the button still brings the car.
    if (!inView.empty()) near_teleport_points = std::move(inView);

    // The list has at least one entry here: an empty one returned above, and it is replaced only
    // by one that is not empty.
    const int pick = engine::Random::Range(0, static_cast<int>(near_teleport_points.size()));
    engine::GameObject* point = near_teleport_points[static_cast<size_t>(pick)].get();
    PlaceLocal(car, point->transform().position(), point->transform().localEulerAngles());
    near_teleport_points.clear();

    visible_button_teleport = true;
    // Both timers go back to 0 with their flags, so pressing again during a cool-down or a flash
    // gives the full time once more.
    visible_button_telep_timer = 0.0f;
    visible_animation_backflash_car = true;
    visible_animation_backflash_car_timer = 0.0f;
    StartRoutine("DelayHorn");
}

float Game_controller::PlayerToCar() const
{
    engine::GameObject* player = main_game_player.get();
    engine::GameObject* car = main_game_car.get();
    // A missing player or car gives 0, which counts as near for limits above 0: no lost-car button
    // appears and no player place is sampled.
    if (!player || !car) return 0.0f;
    return engine::Distance(player->transform().position(), car->transform().position());
}

engine::Routine Game_controller::Save_money_diamond()
{
    for (;;)
    {
        // The wait comes first, so nothing is written in the first two seconds. What changes after
        // the last pass is caught by OnApplicationQuit.
        co_await engine::WaitSeconds{2.0f};
        PlayerPrefs::SetInt(keys::moneys_save, Garage_controller::moneys);
        PlayerPrefs::SetInt(keys::goldparts_save, Garage_controller::gold_parts);
    }
}

engine::Routine Game_controller::Check_player_and_car_distance()
{
    for (;;)
    {
        co_await engine::WaitSeconds{2.0f};
        // The distance is live, but the height is the last sample from Check_player_position,
        // which may be some seconds old.
        if (PlayerToCar() > kLostCarDistance && player_position.y > kLostCarMinHeight)
        {
            // During the cool-down the button is not brought up, though one already showing is not
            // hidden here.
            if (!visible_button_teleport) engine::SetActive(button_find_teleport_car, true);
            // The prompt needs the near-car prompt to have been shown earlier. Its own key is
            // written as it is raised, so it appears once per saved game and not on every pass.
            if (!PlayerPrefs::HasKey(keys::lostMyCarPrompt_save) &&
                PlayerPrefs::HasKey(keys::nearcarPrompt_save))
            {
                shared::UIGame_promt::Raise(kLostCarPrompt);
                PlayerPrefs::SetInt(keys::lostMyCarPrompt_save, 1);
            }
        }
        else
            engine::SetActive(button_find_teleport_car, false);
    }
}

engine::Routine Game_controller::Check_player_position()
{
    for (;;)
    {
        co_await engine::WaitSeconds{2.5f};
        engine::GameObject* player = main_game_player.get();
        engine::GameObject* car = main_game_car.get();

        // Close to the car no new sample is taken, so player_position stays at the last place that
        // was farther off, and that older place is what gets saved.
        if (player && PlayerToCar() > kNearCarDistance)
        {
            player_position = player->transform().localPosition();
            player_rotation = player->transform().localEulerAngles();
            // A fallen player goes back up at the same x and z. If that spot is also outside the
            // town, the next line moves the player again, and the rescue place wins.
            if (player_position.y < kFallenBelow)
                MoveLocal(player, {player_position.x, kFallenBackTo, player_position.z});
            if (OutsideTown(player_position)) MoveLocal(player, places.rescue_player.position);
        }
        // While driving, the place on foot stays as it was last saved. RestorePlaces needs it when
        // the point beside the car is missing.
        if (!shared::GameControl::driving)
        {
            PlayerPrefs::SetFloat(keys::player_posX, player_position.x);
            PlayerPrefs::SetFloat(keys::player_posY, player_position.y);
            PlayerPrefs::SetFloat(keys::player_posZ, player_position.z);
            PlayerPrefs::SetFloat(keys::player_rotY, player_rotation.y);
            PlayerPrefs::SetInt(keys::player_incar, 0);
        }
        else
            PlayerPrefs::SetInt(keys::player_incar, 1);

        if (car)
        {
            maincar_position = car->transform().localPosition();
            maincar_rotation = car->transform().localEulerAngles();
            // The same two steps as for the player: height first, then the border, with the rescue
            // place having the last word. The rotation is kept, even if the car lies on its roof.
            if (maincar_position.y < kFallenBelow)
                MoveLocal(car, {maincar_position.x, kFallenBackTo, maincar_position.z});
            if (OutsideTown(maincar_position)) MoveLocal(car, places.rescue_car.position);
        }
        // the sampled place is written, not the rescued one: that comes with the next pass
        PlayerPrefs::SetFloat(keys::maincar_posX, maincar_position.x);
        PlayerPrefs::SetFloat(keys::maincar_posY, maincar_position.y);
        PlayerPrefs::SetFloat(keys::maincar_posZ, maincar_position.z);
        PlayerPrefs::SetFloat(keys::maincar_rotY, maincar_rotation.y);
    }
}

engine::Routine Game_controller::DelayHorn()
{
    co_await engine::WaitSeconds{1.0f};
    // The source is looked up after the wait, so one that went away during that second is passed
    // over.
    if (audio::AudioSource* h = horn.get())
    {
        h->play();
        engine::Debug::Log("Game_controller: the car's horn sounds");
    }
}

// player_incar is not written here, so it keeps what the last pass of Check_player_position saved,
// at most about 2.5 seconds of play earlier.
void Game_controller::OnApplicationQuit()
{
    // the last sampled (or restored) places, not the live ones
    PlayerPrefs::SetInt(keys::moneys_save, Garage_controller::moneys);
    PlayerPrefs::SetInt(keys::goldparts_save, Garage_controller::gold_parts);
    PlayerPrefs::SetFloat(keys::player_posX, player_position.x);
    PlayerPrefs::SetFloat(keys::player_posY, player_position.y);
    PlayerPrefs::SetFloat(keys::player_posZ, player_position.z);
    PlayerPrefs::SetFloat(keys::player_rotY, player_rotation.y);
    PlayerPrefs::SetFloat(keys::maincar_posX, maincar_position.x);
    PlayerPrefs::SetFloat(keys::maincar_posY, maincar_position.y);
    PlayerPrefs::SetFloat(keys::maincar_posZ, maincar_position.z);
    PlayerPrefs::SetFloat(keys::maincar_rotY, maincar_rotation.y);
}
