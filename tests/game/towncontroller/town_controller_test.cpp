// The town controller on a small town: the character choice, the places restored from a saved
// game, the drops already collected, the lost-car watch and its prompt, the car finder, the
// horn, death and rebirth with the fine, the rescue of a fallen player or car, and the writes
// when the game quits.
#include "TownControllerFixture.h"

#include "platform/engine/Debug.h"
#include "platform/kit/CarCamera.h"
#include "platform/kit/TrafficManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace
{
using namespace towncontroller_test;

// Tolerance per axis for positions that pass through float arithmetic and the saved keys; headings
// use a wider one of 0.01 degrees.
constexpr float kTol = 1e-3f;

// Compares axis by axis and not by distance, so a failure shows which coordinate is off.
void ExpectNear(const Vector3& got, const Vector3& want, float tol = kTol)
{
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

float Heading(float a) // 0..360, so that -90 and 270 compare equal
{
    // fmod keeps the sign of its argument, so a negative remainder needs one more turn: -450
    // becomes -90 and then 270, while 630 becomes 270 directly. Headings just either side of zero,
    // such as 359.99 and 0, still compare as far apart.
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

// Writes the keys of a saved game, so it has to run before the fixture loads the town. It touches
// neither the intro key nor the in-car key; each case sets those itself, since they decide whether
// and how the place is used.
void SavePlayer(float x, float y, float z, float yaw)
{
    PlayerPrefs::SetFloat(keys::player_posX, x);
    PlayerPrefs::SetFloat(keys::player_posY, y);
    PlayerPrefs::SetFloat(keys::player_posZ, z);
    PlayerPrefs::SetFloat(keys::player_rotY, yaw);
}
// The car's counterpart, with the same need to run before the load.
void SaveCar(float x, float y, float z, float yaw)
{
    PlayerPrefs::SetFloat(keys::maincar_posX, x);
    PlayerPrefs::SetFloat(keys::maincar_posY, y);
    PlayerPrefs::SetFloat(keys::maincar_posZ, z);
    PlayerPrefs::SetFloat(keys::maincar_rotY, yaw);
}

// ---- the character chosen in the start menu -------------------------------------------------

struct CharacterCase
{
    const char* name;
    int saved; // -1: no key
    // When false the woman still exists in the scene but is not wired to main_character_woman,
    // which is why that case expects her object to stay.
    bool womanInScene;
    const char* player; // main_game_player afterwards
    // Whether the object still exists at all, not whether it is active: the character left
    // unchosen is removed from the scene.
    bool manStays, womanStays;
    bool cameraFollows; // the camera's target became the player
};

// googletest finds this overload through the type's namespace, so it must stay beside the struct.
// Failures then show the case name instead of the raw bytes. The other case types have theirs for
// the same reason.
void PrintTo(const CharacterCase& c, std::ostream* os)
{
    *os << c.name;
}

class CharacterChoice : public testing::TestWithParam<CharacterCase>
{
};

TEST_P(CharacterChoice, KeepsTheChosenCharacterAndHandsItToTheCamera)
{
    const CharacterCase& c = GetParam();
    Fixture f;
    // A value of -1 writes nothing, so the case of an absent key stays distinct from a saved 0.
    if (c.saved >= 0) PlayerPrefs::SetInt(keys::sexual_character, c.saved);
    TownOptions o;
    o.thirdPersonCamera = true;
    o.womanInScene = c.womanInScene;
    f.load(o);
    ASSERT_NE(f.player(), nullptr);
    EXPECT_EQ(f.player()->name(), c.player);
    // The woman starts inactive in the fixture, so choosing her must also switch her on.
    EXPECT_TRUE(f.player()->activeSelf());
    // A lookup by name that gives null means the object was removed, and this has to be done by
    // the end of the first frame.
    EXPECT_EQ(f.obj("main_character_man") != nullptr, c.manStays);
    EXPECT_EQ(f.obj("main_character_woman") != nullptr, c.womanStays);
    auto* third = f.obj("Main Camera")->getComponent<kit::ThirdPersonCamera>();
    // Only a choice that was carried out sets the target. Without a saved choice, or with a woman
    // who is not wired in, the camera keeps a null target although there is a player.
    EXPECT_EQ(third->target(), c.cameraFollows ? f.player() : nullptr);
}

// A saved 0 acts like no key: the man plays and nobody is removed. A 1 or 2 removes the other
// character. A 2 without a wired woman falls back to the behaviour of no choice, so the game is
// not left without a player.
INSTANTIATE_TEST_SUITE_P(
    TownController, CharacterChoice,
    testing::Values(CharacterCase{"NoChoiceSaved", -1, true, "main_character_man", true, true, false},
                    CharacterCase{"ChoiceZero", 0, true, "main_character_man", true, true, false},
                    CharacterCase{"Man", 1, true, "main_character_man", true, false, true},
                    CharacterCase{"Woman", 2, true, "main_character_woman", false, true, true},
                    CharacterCase{"WomanMissingFromTheScene", 2, false, "main_character_man", true, true,
                                  false}),
    [](const auto& info) { return info.param.name; });

// ---- the places restored before the first frame ---------------------------------------------

struct RestoreCase
{
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything. It runs
    // after the fixture is made and before the town is loaded.
    void (*save)();
    Vector3 player; // where the player stands afterwards (unused when besideCar)
    float playerYaw;
    bool besideCar; // at "carpoint_player_spawn", facing the car's heading
    Vector3 car;
    float carYaw;
    // The controller's own record of the two places, which may differ from where the objects
    // stand. Both are zero when the saved places are ignored.
    Vector3 playerField, carField; // player_position and maincar_position afterwards
};

void PrintTo(const RestoreCase& c, std::ostream* os)
{
    *os << c.name;
}

class RestorePlaces : public testing::TestWithParam<RestoreCase>
{
};

TEST_P(RestorePlaces, PutThePlayerAndTheCarWhereTheSavedGameHasThem)
{
    const RestoreCase& c = GetParam();
    Fixture f;
    // The order matters: the places are read while the town starts, so keys written after the load
    // would have no effect here.
    c.save();
    f.load();
    ExpectNear(f.car()->transform().position(), c.car);
    EXPECT_NEAR(f.heading(f.car()), c.carYaw, 0.01f);
    if (c.besideCar)
    {
        // The spawn point is a child of the car, so its world place already follows the car's
        // restored position and heading. The player's saved position and yaw are not used for
        // standing, though player_position still holds them.
        ExpectNear(f.player()->transform().position(), f.at("carpoint_player_spawn"));
        EXPECT_NEAR(f.heading(f.player()), c.carYaw, 0.01f);
    }
    else
    {
        ExpectNear(f.player()->transform().position(), c.player);
        EXPECT_NEAR(f.heading(f.player()), c.playerYaw, 0.01f);
    }
    // Checked apart from the objects because the player stands 0.5 above player_position: a saved
    // height of 20 gives 20.5 in the field and 21 in the town. For the car the field and the place
    // agree at 20.5.
    ExpectNear(f.gc->player_position, c.playerField);
    ExpectNear(f.gc->maincar_position, c.carField);
}

INSTANTIATE_TEST_SUITE_P(TownController, RestorePlaces,
                         testing::Values(RestoreCase{"NewGameIgnoresSavedPlaces",
                                                     []
                                                     {
                                                         // A full set of keys is present but the intro key is
                                                         // not, so the game counts as new: the player and car
                                                         // go to their opening places and the saved ones, the
                                                         // in-car key included, are passed over.
                                                         SavePlayer(700, 20, 900, 45);
                                                         SaveCar(820, 20, 830, 270);
                                                         PlayerPrefs::SetInt(keys::player_incar, 1);
                                                     },
                                                     {648.2f, 22.9f, 1019.7f},
                                                     0,
                                                     false,
                                                     {780.1f, 20.3f, 810.6f},
                                                     90,
                                                     {0, 0, 0},
                                                     {0, 0, 0}},
                                         RestoreCase{"SavedHeightsAreLifted",
                                                     []
                                                     {
                                                         // With the intro done, the saved places count. All
                                                         // the cases below depend on this key.
                                                         PlayerPrefs::SetInt(keys::intro_mission, 1);
                                                         SavePlayer(700, 20, 900, 45);
                                                         SaveCar(820, 20, 830, 270);
                                                         PlayerPrefs::SetInt(keys::player_incar, 0);
                                                     },
                                                     {700, 21.0f, 900},
                                                     45,
                                                     false,
                                                     {820, 20.5f, 830},
                                                     270,
                                                     {700, 20.5f, 900},
                                                     {820, 20.5f, 830}},
                                         RestoreCase{"InTheCarStartsOnFootBesideIt",
                                                     []
                                                     {
                                                         PlayerPrefs::SetInt(keys::intro_mission, 1);
                                                         SavePlayer(700, 20, 900, 45);
                                                         SaveCar(820, 20, 830, 180);
                                                         // Saved in the car, the player is put on foot at the
                                                         // spawn point and takes the car's heading of 180,
                                                         // not the saved 45.
                                                         PlayerPrefs::SetInt(keys::player_incar, 1);
                                                     },
                                                     {},
                                                     0,
                                                     true,
                                                     {820, 20.5f, 830},
                                                     180,
                                                     {700, 20.5f, 900},
                                                     {820, 20.5f, 830}},
                                         RestoreCase{"MissingKeysFallBackToTheDefaults",
                                                     [] { PlayerPrefs::SetInt(keys::intro_mission, 1); },
                                                     {648.2f, 23.4f, 1019.7f},
                                                     0,
                                                     false,
                                                     {782.56f, 20.3f, 809.5f},
                                                     90,
                                                     {648.2f, 22.9f, 1019.7f},
                                                     {782.56f, 20.3f, 809.5f}},
                                         RestoreCase{"AnUnknownInCarValueLeavesThePlayer",
                                                     []
                                                     {
                                                         PlayerPrefs::SetInt(keys::intro_mission, 1);
                                                         SavePlayer(700, 20, 900, 45);
                                                         // Neither 0 nor 1, so the player is not moved and
                                                         // stays where the fixture made the character, at
                                                         // (700, 20, 800). The field is still filled from the
                                                         // keys, and the car, having no keys, takes its
                                                         // defaults.
                                                         PlayerPrefs::SetInt(keys::player_incar, 2);
                                                     },
                                                     {700, 20, 800},
                                                     0,
                                                     false,
                                                     {782.56f, 20.3f, 809.5f},
                                                     90,
                                                     {700, 20.5f, 900},
                                                     {782.56f, 20.3f, 809.5f}}),
                         [](const auto& info) { return info.param.name; });

TEST(TownController, CollectedDropsLeaveTheTownAndTheOthersStay)
{
    Fixture f;
    // Two of the five drops are marked as collected and three are not, so the test sees both a
    // removal and its limits.
    PlayerPrefs::SetInt(keys::unlock_wheel4_save, 1);
    PlayerPrefs::SetInt(keys::unlock_spoiler3_save, 1);
    // Looking for a drop that does not exist must do no harm, and must not take away another one.
    PlayerPrefs::SetInt(keys::unlock_wheel6_save, 1); // wheel 6 has no drop in the town
    f.load();
    f.app->frames(1);
    EXPECT_EQ(f.obj("Drop_wheel04"), nullptr);
    EXPECT_EQ(f.obj("Drop_spoiler03"), nullptr);
    for (const char* stays : {"Drop_wheel03", "Drop_wheel05", "Drop_spoiler02"})
        EXPECT_NE(f.obj(stays), nullptr) << stays;
    // The fixture creates both objects active, so it is the controller's start that hides them.
    EXPECT_FALSE(f.shown("ButtonTeleportMainCar"));
    EXPECT_FALSE(f.shown("UI_death_panel"));
}

// ---- the lost-car watch -------------------------------------------------------------------

struct LostCarCase
{
    const char* name;
    // The cases lie close to the limits: 79 is still near and 81 is far, while height 15 hides the
    // finder and 15.5 lets it show.
    float distance; // along x from the car at height 20
    float height;   // the player's height
    bool finderShown;
};

void PrintTo(const LostCarCase& c, std::ostream* os)
{
    *os << c.name;
}

class LostCar : public testing::TestWithParam<LostCarCase>
{
};

TEST_P(LostCar, OffersTheFinderOnlyFarFromTheCarAndAboveGround)
{
    const LostCarCase& c = GetParam();
    Fixture f;
    // With both keys saved the watch starts by itself when the town loads. The next test leaves
    // the second one out and has to start it by hand.
    PlayerPrefs::SetInt(keys::intro_mission, 1);
    PlayerPrefs::SetInt(keys::nearcarPrompt_save, 1);
    f.load();
    // The places are set after the load, which would overwrite them otherwise. For a distance of
    // 81 the player stands at x 719. The fixture gives the player no Rigidbody, so the chosen
    // height holds while the time runs.
    f.car()->transform().setPosition({800, 20, 800});
    f.player()->transform().setPosition({800 - c.distance, c.height, 800});
    f.app->seconds(4.2f); // sampled at 2.5 s, checked at 4 s
    EXPECT_EQ(f.shown("ButtonTeleportMainCar"), c.finderShown);
}

INSTANTIATE_TEST_SUITE_P(TownController, LostCar,
                         testing::Values(LostCarCase{"Far", 81, 20, true},
                                         LostCarCase{"FarAtHeight15", 81, 15, false},
                                         LostCarCase{"FarJustAbove15", 81, 15.5f, true},
                                         LostCarCase{"Near", 79, 20, false}),
                         [](const auto& info) { return info.param.name; });

TEST(TownController, LostCarPromptComesOnceAndOnlyAfterTheNearCarPrompt)
{
    // Puts them 150 apart, well past the limit, at a height where the finder is allowed. It must
    // be called again after each load, since loading puts both back at their restored places.
    auto farFromTheCar = [](Fixture& f)
    {
        f.car()->transform().setPosition({800, 20, 800});
        f.player()->transform().setPosition({650, 20, 800});
    };
    {
        // the watch runs (started by hand) but the near-car prompt was never seen: no prompt
        Fixture f;
        PlayerPrefs::SetInt(keys::intro_mission, 1);
        f.load();
        farFromTheCar(f);
        f.gc->CheckCarPosEnable();
        f.app->seconds(4.2f);
        // The button and the prompt are separate: the finder is offered, but the prompt waits for
        // the near-car prompt. Its key stays unwritten too, so the prompt is not used up by this
        // pass.
        EXPECT_TRUE(f.shown("ButtonTeleportMainCar"));
        EXPECT_FALSE(UIGame_promt::prompt_active);
        EXPECT_FALSE(PlayerPrefs::HasKey(keys::lostMyCarPrompt_save));
    }
    // The first fixture went out of scope with the block above, so this one has its own app, and
    // its constructor has cleared the static prompt fields.
    Fixture f;
    PlayerPrefs::SetInt(keys::intro_mission, 1);
    PlayerPrefs::SetInt(keys::nearcarPrompt_save, 1);
    f.load();
    farFromTheCar(f);
    f.app->seconds(4.2f);
    EXPECT_TRUE(UIGame_promt::prompt_active);
    EXPECT_TRUE(UIGame_promt::prompt_stopactive);
    EXPECT_EQ(UIGame_promt::prompt_nomber, 6);
    // The key is written when the prompt comes up, and it is what keeps the prompt away in the
    // next run.
    EXPECT_EQ(PlayerPrefs::GetInt(keys::lostMyCarPrompt_save), 1);

    // Clears the flags as if the prompt had been closed. They would still be set from the first
    // time otherwise, and the check after four more seconds would prove nothing.
    Fixture::ResetShared();
    f.app->seconds(4.0f);
    EXPECT_FALSE(UIGame_promt::prompt_active) << "once in this run";
    // Builds the scene anew in the same app, so what the controller held in its members is gone
    // and only the saved key can hold the prompt back.
    f.load(); // the next run of the same saved game
    farFromTheCar(f);
    f.app->seconds(4.2f);
    EXPECT_TRUE(f.shown("ButtonTeleportMainCar"));
    EXPECT_FALSE(UIGame_promt::prompt_active) << "once per saved game";
}

// ---- the car finder ---------------------------------------------------------------------

TEST(TownController, TeleportWithNoPointInReachChangesNothing)
{
    Fixture f;
    TownOptions o;
    // The distances are measured from the camera, not from the player or the car. These whole
    // numbers are exact in float, so the points at 10 and 40 really test the limits.
    const Vector3 cam = o.camera;
    // 10 and 40 themselves are out: the car comes only to a point more than 10 and less than 40 away
    o.finderPoints = {cam + Vector3(5, 0, 0), cam + Vector3(10, 0, 0), cam + Vector3(0, 0, -40),
                      cam + Vector3(45, 0, 0)};
    f.load(o);
    const Vector3 before = f.car()->transform().position();
    f.gc->ButtonTeleportMainCar();
    // Waits past the second after which a successful call would honk, so silence here means that
    // no horn was scheduled.
    f.app->seconds(1.5f);
    ExpectNear(f.car()->transform().position(), before);
    EXPECT_FALSE(f.gc->visible_animation_backflash_car);
    EXPECT_FALSE(f.shown("Minimap_car_backflash"));
    // A press that finds no point must not start the cool-down either, or the player would have to
    // wait for nothing.
    EXPECT_FALSE(f.gc->visible_button_teleport);
    EXPECT_FALSE(f.gc->horn->isPlaying());
    EXPECT_TRUE(f.gc->near_teleport_points.empty());
}

TEST(TownController, TeleportBringsTheCarNearTheCameraFlashesItAndHonksASecondLater)
{
    Fixture f;
    TownOptions o;
    // Just one point is in range, so the result is fixed whichever way the controller chooses
    // among several. It is neither the first in the list nor the nearest, so picking by either
    // rule without the range check would fail.
    o.finderPoints = {o.camera + Vector3(60, 0, 0), o.camera + Vector3(20, 0, 0),
                      o.camera + Vector3(3, 0, 0)};
    f.load(o);
    f.gc->ButtonTeleportMainCar();
    // No frame has passed since the press: the car is moved within the call itself, to (720, 22,
    // 796).
    ExpectNear(f.car()->transform().position(), o.camera + Vector3(20, 0, 0));
    EXPECT_NEAR(f.heading(f.car()), 180.0f, 0.01f) << "the point's heading";
    // The list of candidates is emptied after use, so that points near this camera place do not
    // linger into the next press.
    EXPECT_TRUE(f.gc->near_teleport_points.empty());
    // From here the time adds up from the press: 0.9 s silent, 1.1 s honking, 4.95 s still
    // flashing, 5.1 s flash gone, 10.2 s cool-down over. Changing one step shifts all the later
    // ones.
    f.app->seconds(0.9f);
    EXPECT_FALSE(f.gc->horn->isPlaying());
    EXPECT_TRUE(f.shown("Minimap_car_backflash"));
    f.app->seconds(0.2f);
    EXPECT_TRUE(f.gc->horn->isPlaying());
    f.app->seconds(3.85f); // 4.95 s in
    EXPECT_TRUE(f.shown("Minimap_car_backflash"));
    f.app->seconds(0.15f);
    EXPECT_FALSE(f.shown("Minimap_car_backflash"));
    EXPECT_TRUE(f.gc->visible_button_teleport) << "the cool-down lasts 10 s";
    f.app->seconds(5.1f);
    EXPECT_FALSE(f.gc->visible_button_teleport);
}

TEST(TownController, FinderStaysHiddenDuringTheCoolDownAndHidesOnceTheCarIsNear)
{
    Fixture f;
    TownOptions o;
    o.finderPoints = {o.camera + Vector3(20, 0, 0)};
    PlayerPrefs::SetInt(keys::intro_mission, 1);
    PlayerPrefs::SetInt(keys::nearcarPrompt_save, 1);
    f.load(o);
    // They stand 100 apart, which brings up the button, while the finder point lies only 20 from
    // the camera.
    f.car()->transform().setPosition({800, 20, 800});
    f.player()->transform().setPosition({700, 20, 800});
    f.app->seconds(4.2f);
    ASSERT_TRUE(f.shown("ButtonTeleportMainCar"));
    f.gc->ButtonTeleportMainCar();
    // Hiding is left to the next check of the distance. After the jump the car is about 20.5 from
    // the player, well inside the limit, so that check takes the button away.
    EXPECT_TRUE(f.shown("ButtonTeleportMainCar")) << "the press does not hide it";
    f.app->seconds(2.0f);
    EXPECT_FALSE(f.shown("ButtonTeleportMainCar")) << "the car is near the player now";
    f.car()->transform().setPosition({800, 20, 800}); // lost again during the cool-down
    // Six seconds after the press the car is 100 away again, but the cool-down still keeps the
    // button hidden.
    f.app->seconds(4.0f);
    EXPECT_FALSE(f.shown("ButtonTeleportMainCar"));
    // Twelve seconds after the press the ten of the cool-down are over, and a check has had time
    // to run since.
    f.app->seconds(6.0f);
    EXPECT_TRUE(f.shown("ButtonTeleportMainCar"));
}

TEST(TownController, HornSoundsWhileHeld)
{
    Fixture f;
    f.load();
    EXPECT_FALSE(f.gc->horn_2->isPlaying());
    f.gc->HornOn();
    f.app->seconds(3.0f);
    // The held horn is its own looping source, horn_2, apart from the single honk of the finder;
    // it has to be stopped by HornOff.
    EXPECT_TRUE(f.gc->horn_2->isPlaying()) << "the held horn loops";
    f.gc->HornOff();
    f.app->frames(1);
    EXPECT_FALSE(f.gc->horn_2->isPlaying());
}

TEST(TownController, MinimapCarIconFollowsTheCarAndHidesWhileDriving)
{
    Fixture f;
    f.load();
    // The fixture has no traffic manager. It is added after the controller's Start has run, so the
    // controller has to pick it up, and the car camera through it, while the game goes on.
    GameObject* trafficObj = f.scene().createObject("TrafficManager");
    auto* traffic = trafficObj->addComponent<kit::TrafficManager>();
    auto* carCamera = f.scene().createObject("Car camera")->addComponent<kit::CarCamera>();
    traffic->carCamera = carCamera;
    f.app->frames(2);
    // The icon goes by whether the car camera is enabled. GameControl::driving stays false through
    // the whole test, so it cannot be what hides the icon at the end.
    carCamera->setEnabled(false);
    f.car()->transform().setPosition({812, 20, 790});
    f.obj("Main Camera")->transform().setEulerAngles({10, 30, 0});
    f.app->frames(1);
    // Only x and z follow the car; the height of -62.3 is the icon's own and must not change with
    // the car's.
    ExpectNear(f.obj("Minimap_car_icon")->transform().localPosition(), {812, -62.3f, 790});
    // The icon turns with the main camera's yaw of 30, not with the car's heading, and the
    // camera's pitch of 10 is left out.
    EXPECT_NEAR(f.heading(f.obj("Minimap_car_icon")), 30.0f, 0.01f);
    EXPECT_TRUE(f.shown("Minimap_car_icon"));
    carCamera->setEnabled(true);
    f.app->frames(1);
    EXPECT_FALSE(f.shown("Minimap_car_icon"));
}

// ---- death and rebirth ------------------------------------------------------------------

TEST(TownController, DeathEnlargesTheCapsuleThenTheSequenceShowsThePanelAndRestoresIt)
{
    Fixture f;
    f.load();
    auto* capsule = f.player()->getComponent<physics::CapsuleCollider>();
    auto* animator = f.player()->getComponent<anim::Animator>();
    f.gc->Death_animation_player_with_big_collider();
    // The second call must leave the radius at 0.9. Enlarging by the same factor of three again
    // would give 2.7.
    f.gc->Death_animation_player_with_big_collider(); // a second train in the same moment
    EXPECT_NEAR(capsule->radius(), 0.9f, 1e-4f);
    EXPECT_TRUE(animator->GetBool("Death"));
    // The animation alone does not start the sequence; that waits for player_death.
    EXPECT_FALSE(f.shown("UI_death_panel"));

    f.gc->player_death = true;
    f.app->frames(1);
    // Were the flag left set, the sequence would start again in each following frame.
    EXPECT_FALSE(f.gc->player_death) << "consumed in the frame that starts it";
    EXPECT_TRUE(f.shown("UI_death_panel"));
    // The sequence puts the normal radius back, while the Death parameter stays set so that the
    // player does not get up under the panel.
    EXPECT_NEAR(capsule->radius(), 0.3f, 1e-4f);
    EXPECT_TRUE(animator->GetBool("Death"));
    const Vector3 cam = f.at("Main Camera");
    ExpectNear(f.at("CutSceneDeathCamera_1"), cam);
    // The second camera looks down from 4.5 above and 0.5 behind the first one's place, here (700,
    // 26.5, 795.5), tilted by 80 degrees. Both take their place from the main camera at the moment
    // of death.
    ExpectNear(f.at("CutSceneDeathCamera_2"), cam + Vector3(0, 4.5f, -0.5f));
    ExpectNear(f.obj("CutSceneDeathCamera_2")->transform().eulerAngles(), {80, 0, 0}, 0.01f);
    // The absent cut scene is logged and does not stop the sequence. The text is matched character
    // by character, so it has to change here together with the controller.
    EXPECT_TRUE(engine::Debug::Contains("Катсцены c ключом \"Cut_scene_Death\" нету в cutsceneDataBase"))
        << "no cutscene manager in this town";
}

TEST(TownController, DeathSequenceWithoutTheAnimationKeepsTheCapsule)
{
    Fixture f;
    f.load();
    // The flag is set without the enlarging call before it, so there is nothing to undo: restoring
    // must bring 0.3, not shrink the capsule to a third of that.
    f.gc->player_death = true;
    f.app->frames(1);
    EXPECT_TRUE(f.shown("UI_death_panel"));
    EXPECT_NEAR(f.player()->getComponent<physics::CapsuleCollider>()->radius(), 0.3f, 1e-4f);
}

struct FineCase
{
    const char* name;
    // The fine is 500 and stops at zero: 800 leaves 300, 300 leaves 0, and an empty wallet does
    // not go negative.
    int before, after;
};

void PrintTo(const FineCase& c, std::ostream* os)
{
    *os << c.name;
}

class Rebirth : public testing::TestWithParam<FineCase>
{
};

TEST_P(Rebirth, BringsThePlayerAndCarBackAtTheClinicAndTakesTheFine)
{
    const FineCase& c = GetParam();
    Fixture f;
    TownOptions o;
    // The blackout belongs to Garage_controller, which the fixture adds only on request.
    o.garage = true;
    f.load(o);
    auto* garage = f.obj("Garage_controller")->getComponent<Garage_controller>();
    // Cleared after the load, so that finding it true at the end shows that the rebirth set it.
    garage->BlackOutDisplay_action = false;
    // The controller hid the panel at the start, so it is opened by hand to see the rebirth close
    // it.
    f.gc->UI_death_panel->setActive(true);
    Garage_controller::moneys = c.before;
    f.gc->Rebirth_player();
    EXPECT_EQ(Garage_controller::moneys, c.after);
    // No time passes between the call and this check, so the fine is saved at once and not left to
    // the regular wallet save. The default of -1 tells an absent key from a saved 0.
    EXPECT_EQ(PlayerPrefs::GetInt(keys::moneys_save, -1), c.after);
    EXPECT_FALSE(f.shown("UI_death_panel"));
    EXPECT_TRUE(UIGame_promt::prompt_active);
    EXPECT_TRUE(UIGame_promt::prompt_stopactive);
    EXPECT_EQ(UIGame_promt::prompt_nomber, 10);
    ExpectNear(f.car()->transform().position(), {1079.54f, 20.5f, 748.42f});
    ExpectNear(f.player()->transform().position(), {1095.3f, 20.3f, 751.6f});
    // The expected turn may be read back as -90 or 270; Heading brings both to 270 before the
    // comparison.
    EXPECT_NEAR(Heading(f.heading(f.car())), 270.0f, 0.01f);
    EXPECT_NEAR(Heading(f.heading(f.player())), 270.0f, 0.01f);
    EXPECT_TRUE(garage->BlackOutDisplay_action) << "the screen goes black and fades back in";
}

INSTANTIATE_TEST_SUITE_P(TownController, Rebirth,
                         testing::Values(FineCase{"ThreeHundredLeavesNothing", 300, 0},
                                         FineCase{"EightHundredLeavesThreeHundred", 800, 300},
                                         FineCase{"EmptyWalletStaysEmpty", 0, 0}),
                         [](const auto& info) { return info.param.name; });

// ---- the saves and the rescue -----------------------------------------------------------

TEST(TownController, WalletIsSavedEveryTwoSeconds)
{
    Fixture f;
    f.load();
    Garage_controller::moneys = 1234;
    Garage_controller::gold_parts = 7;
    f.app->seconds(1.8f);
    // The key must still be absent at 1.8 s. That shows the value found at 2.1 s came from the
    // timed save and not from the load.
    EXPECT_FALSE(PlayerPrefs::HasKey(keys::moneys_save));
    f.app->seconds(0.3f);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::moneys_save), 1234);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::goldparts_save), 7);
}

struct PositionCase
{
    const char* name;
    Vector3 player, car; // put there after the start
    bool driving;
    // The rescue acts on two conditions. A player who fell at (700, -25, 800) is lifted to height
    // 21 at the same x and z, while one outside the town goes to a fixed place. The car that both
    // fell and left goes to the fixed place, since lifting it would leave it outside.
    Vector3 playerAfter, carAfter; // where they stand after the first pass
    // The pass writes the places as sampled, before the rescue moves anything: the fallen player
    // is saved at -25 though he stands at 21 afterwards.
    Vector3 savedPlayer, savedCar; // what that pass wrote
    int savedInCar;
    // False while driving: the player's keys are then left alone, and only the car's place and the
    // in-car key are written.
    bool playerKeysWritten;
};

void PrintTo(const PositionCase& c, std::ostream* os)
{
    *os << c.name;
}

class PositionSave : public testing::TestWithParam<PositionCase>
{
};

TEST_P(PositionSave, WritesTheSampledPlacesAndRescuesWhatFellOrLeftTheTown)
{
    const PositionCase& c = GetParam();
    Fixture f;
    // No intro key is set, so the recorded player place starts at zero. That is what the case near
    // the car finds in the keys: 3 away from the car no sample is taken, and the last one, still
    // (0, 0, 0), is written.
    f.load();
    GameControl::driving = c.driving;
    // Moved only after the load, which has already put both at their opening places.
    f.player()->transform().setPosition(c.player);
    f.player()->transform().setEulerAngles({0, 30, 0});
    f.car()->transform().setPosition(c.car);
    // Just past the first pass at 2.5 s, so the keys hold the result of one pass and not of a
    // later one that would see the rescued places.
    f.app->seconds(2.6f);
    ExpectNear(f.player()->transform().position(), c.playerAfter);
    ExpectNear(f.car()->transform().position(), c.carAfter);
    EXPECT_EQ(PlayerPrefs::HasKey(keys::player_posX), c.playerKeysWritten);
    // The values are read only if the keys should exist; otherwise the reads would return defaults
    // that say nothing about the save.
    if (c.playerKeysWritten)
    {
        ExpectNear({PlayerPrefs::GetFloat(keys::player_posX), PlayerPrefs::GetFloat(keys::player_posY),
                    PlayerPrefs::GetFloat(keys::player_posZ)},
                   c.savedPlayer);
        // The yaw is sampled together with the position, so where no sample was taken both are
        // zero, although the player faces 30.
        EXPECT_NEAR(PlayerPrefs::GetFloat(keys::player_rotY), c.savedPlayer == Vector3(0) ? 0.0f : 30.0f,
                    0.01f);
    }
    ExpectNear({PlayerPrefs::GetFloat(keys::maincar_posX), PlayerPrefs::GetFloat(keys::maincar_posY),
                PlayerPrefs::GetFloat(keys::maincar_posZ)},
               c.savedCar);
    // Written in every case, so -1 here means that the pass did not run.
    EXPECT_EQ(PlayerPrefs::GetInt(keys::player_incar, -1), c.savedInCar);
}

// The fixture's new game puts the car at (780.1, 20.3, 810.6); each case moves them after the start.
INSTANTIATE_TEST_SUITE_P(TownController, PositionSave,
                         testing::Values(PositionCase{"OnFoot",
                                                      {700, 20, 800},
                                                      {800, 20, 800},
                                                      false,
                                                      {700, 20, 800},
                                                      {800, 20, 800},
                                                      {700, 20, 800},
                                                      {800, 20, 800},
                                                      0,
                                                      true},
                                         PositionCase{"PlayerFellThroughTheGround",
                                                      {700, -25, 800},
                                                      {800, 20, 800},
                                                      false,
                                                      {700, 21, 800},
                                                      {800, 20, 800},
                                                      {700, -25, 800},
                                                      {800, 20, 800},
                                                      0,
                                                      true},
                                         PositionCase{"PlayerLeftTheTown",
                                                      {400, 20, 800},
                                                      {800, 20, 800},
                                                      false,
                                                      {1013.5f, 20.5f, 950.2f},
                                                      {800, 20, 800},
                                                      {400, 20, 800},
                                                      {800, 20, 800},
                                                      0,
                                                      true},
                                         PositionCase{"CarFellAndLeftTheTown",
                                                      {700, 20, 800},
                                                      {800, -30, 1300},
                                                      false,
                                                      {700, 20, 800},
                                                      {1012.9f, 20.5f, 921.5f},
                                                      {700, 20, 800},
                                                      {800, -30, 1300},
                                                      0,
                                                      true},
                                         PositionCase{"NearTheCarKeepsTheLastSample",
                                                      {803, 20, 800},
                                                      {800, 20, 800},
                                                      false,
                                                      {803, 20, 800},
                                                      {800, 20, 800},
                                                      {0, 0, 0},
                                                      {800, 20, 800},
                                                      0,
                                                      true},
                                         PositionCase{"DrivingLeavesThePlayerKeys",
                                                      {800, 20.5f, 800},
                                                      {800, 20, 800},
                                                      true,
                                                      {800, 20.5f, 800},
                                                      {800, 20, 800},
                                                      {},
                                                      {800, 20, 800},
                                                      1,
                                                      false}),
                         [](const auto& info) { return info.param.name; });

struct QuitCase
{
    const char* name;
    bool intro;
    // After the intro these are the lifted places, 20.5 for a saved 20. In a new game they are
    // zero, because the saved places were not taken over and quitting writes the controller's
    // empty record over the keys.
    Vector3 player, car; // the keys written on quitting
    float playerYaw, carYaw;
};

void PrintTo(const QuitCase& c, std::ostream* os)
{
    *os << c.name;
}

class QuitEarly : public testing::TestWithParam<QuitCase>
{
};

TEST_P(QuitEarly, WritesTheRestoredPlacesAndTheWallet)
{
    const QuitCase& c = GetParam();
    Fixture f;
    if (c.intro) PlayerPrefs::SetInt(keys::intro_mission, 1);
    // Both cases have these keys, so only the intro key makes the difference between them.
    SavePlayer(700, 20, 900, 45);
    SaveCar(820, 20, 830, 270);
    f.load();
    // Set after the load, so that the start cannot replace the amounts.
    Garage_controller::moneys = 650;
    Garage_controller::gold_parts = 3;
    // The move must not show in the keys: quitting writes the last recorded place, which is still
    // the restored one, and not where the player stands.
    f.player()->transform().setPosition({760, 20, 860}); // moved, but not sampled yet
    // One second is short of both the wallet save at 2 s and the position sample at 2.5 s, so
    // whatever has changed in the keys was written by quitting.
    f.app->seconds(1.0f);
    // Ends the game while the fixture still lives; the saved keys can still be read afterwards.
    engine::Application::Shutdown();
    EXPECT_EQ(PlayerPrefs::GetInt(keys::moneys_save), 650);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::goldparts_save), 3);
    ExpectNear({PlayerPrefs::GetFloat(keys::player_posX), PlayerPrefs::GetFloat(keys::player_posY),
                PlayerPrefs::GetFloat(keys::player_posZ)},
               c.player);
    ExpectNear({PlayerPrefs::GetFloat(keys::maincar_posX), PlayerPrefs::GetFloat(keys::maincar_posY),
                PlayerPrefs::GetFloat(keys::maincar_posZ)},
               c.car);
    EXPECT_NEAR(PlayerPrefs::GetFloat(keys::player_rotY), c.playerYaw, 0.01f);
    EXPECT_NEAR(PlayerPrefs::GetFloat(keys::maincar_rotY), c.carYaw, 0.01f);
    // The in-car key belongs to the timed position pass, which has not run yet, and quitting does
    // not write it.
    EXPECT_FALSE(PlayerPrefs::HasKey(keys::player_incar));
}

INSTANTIATE_TEST_SUITE_P(
    TownController, QuitEarly,
    testing::Values(QuitCase{"AfterTheIntro", true, {700, 20.5f, 900}, {820, 20.5f, 830}, 45, 270},
                    QuitCase{"InANewGame", false, {0, 0, 0}, {0, 0, 0}, 0, 0}),
    [](const auto& info) { return info.param.name; });

} // namespace

namespace
{
using namespace towncontroller_test;

// Put back on the ground, a fallen player must not keep the speed of the fall and drop again.
TEST(TownController, FallenPlayerIsPutBackAtRest)
{
    Fixture f;
    f.load();
    // The fixture's characters have only a capsule, so the body is added here to give the player a
    // speed that could outlast the rescue.
    auto* body = f.player()->addComponent<physics::Rigidbody>();
    // Without gravity the body moves only by the speed set below, so any drop after the rescue
    // comes from speed that was kept, not from a new fall.
    body->setUseGravity(false);
    f.app->frames(1);
    f.player()->transform().setPosition({700, -25, 800});
    body->setVelocity({0, -20, 0});
    // At 20 per second the player sinks some 50 further before the pass at 2.5 s puts him back at
    // height 21.
    f.app->seconds(2.6f);
    const Vector3 p = f.player()->transform().position();
    EXPECT_NEAR(p.y, 21.0f, 0.5f);
    EXPECT_NEAR(engine::Magnitude(body->velocity()), 0.0f, 1e-3f);
    // A kept speed of 20 would carry him about 20 down in this second, far outside the tolerance
    // of 0.5.
    f.app->seconds(1.0f);
    EXPECT_NEAR(f.player()->transform().position().y, 21.0f, 0.5f) << "it stays where it was put";
}

} // namespace
