// The saved game as a whole: the new-game wipe, the wallet's loading rules, the shared values.
#include "support/TestApp.h"

#include "state/SavedKeys.h"
#include "state/SavedState.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Shared.h"
#include "garage/Garage_controller.h"
#include "player/GameControl.h"

#include <gtest/gtest.h>

using engine::PlayerPrefs;
using testing_support::TestApp;

// Runs the wipe for the four combinations of an existing rating flag and the ad region. The rating
// flag must come out as it went in, and the region key must exist exactly when the region was
// asked for.
TEST(NewGame, WipesEverythingButTheRatingFlagAndMarksTheAdRegion)
{
    struct Case
    {
        bool hadNoRating;
        bool ruRegion;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}})
    {
        // A new application per case, so that keys left by the previous case can't disturb the
        // count at the end.
        TestApp app;
        PlayerPrefs::SetInt(keys::continue_save, 1);
        PlayerPrefs::SetInt(keys::moneys_save, 900);
        PlayerPrefs::SetFloat(keys::language, 0.0f);
        PlayerPrefs::SetInt(keys::GameQuality, 2);
        PlayerPrefs::SetInt(keys::check_get_secretpack(7), 1);
        if (c.hadNoRating) PlayerPrefs::SetInt(keys::no_rating_save, 1);
        state::NewGameWipe(c.ruRegion);
        EXPECT_FALSE(PlayerPrefs::HasKey(keys::continue_save));
        EXPECT_FALSE(PlayerPrefs::HasKey(keys::language)) << "the town starts in the device language again";
        EXPECT_FALSE(PlayerPrefs::HasKey("check_get_secretpack_7"));
        EXPECT_EQ(PlayerPrefs::HasKey(keys::no_rating_save), c.hadNoRating);
        EXPECT_EQ(PlayerPrefs::HasKey(keys::ads_ru_region), c.ruRegion);
        if (c.ruRegion)
        {
            // The region mark is stored as a float, so it has to be read with GetFloat.
            EXPECT_EQ(PlayerPrefs::GetFloat(keys::ads_ru_region), 1.0f);
        }
        // Counting what is left also covers keys not checked by name, such as the money and the
        // quality. With both flags set 2 entries remain, with neither 0.
        EXPECT_EQ(engine::PrefStore::Global().entries().size(), size_t(c.hadNoRating) + size_t(c.ruRegion));
    }
}

// Negative values become 0, and a pack count above 20 becomes 20: 25 gives 20, while 7 passes
// unchanged.
TEST(Wallet, LoadingRules)
{
    EXPECT_EQ(state::CleanMoney(-50), 0);
    EXPECT_EQ(state::CleanMoney(120), 120);
    EXPECT_EQ(state::CleanSecretPacks(25), 20);
    EXPECT_EQ(state::CleanSecretPacks(-1), 0);
    EXPECT_EQ(state::CleanSecretPacks(7), 7);
}

TEST(SharedValues, EveryOwnerRegistersWithItsInitialValue)
{
    // Two values are changed before the start, so the test sees them being reset and not merely
    // untouched.
    Garage_controller::moneys = 77;
    GameControl::driving = true;
    TestApp app; // an application start puts every value back
    const std::vector<std::pair<std::string, std::string>> expected{
        {"GameControl.manager", "null"},
        {"GameControl.accelFwd", "0"},
        {"GameControl.driving", "false"},
        {"GameControl.jump", "false"},
        {"Car_noexit_collider_controll.outcat_possible", "false"},
        {"Garage_controller.moneys", "0"},
        {"Garage_controller.game_quality", "1"},
        {"Mission_controller.intro_mission", "false"},
        {"Nitro.nitro_unlocked", "false"},
        {"UIGame_promt.prompt_nomber", "0"},
        {"CutsceneManager.Instance", "null"},
        {"CutsceneManager.cutsceneDataBase", "0 entries"},
        {"MonologManager.Monolog_DataBaseEN", "0 entries"},
        {"rotator_reclam.no_ads", "false"},
    };
    // A name that isn't registered reads as "missing", so it fails with its name in the message.
    for (const auto& [name, value] : expected)
        EXPECT_EQ(engine::SharedValues::Describe(name).value_or("missing"), value) << name;
}
