// The garage's economy on a small garage: loading the wallet and the language, the two upgrade
// ladders reaching the car, the prices, bars and marks, the fade-in and the part-found panel.
#include "GarageFixture.h"

#include "ads/rotator_reclam.h"
#include "platform/engine/Debug.h"
#include "player/Nitro.h"

#include <gtest/gtest.h>

using namespace garage_test;
using G = Garage_controller;

namespace
{

// One row of the table. The keys from `saved` are handed to GarageRun's constructor, so they are
// on the store when the garage loads; then `act` plays the player's part and `check` reads the
// result. `saved` and `act` may be left empty, but `check` is called without a test and has to be
// set in each row.
struct EconomyCase
{
    // Becomes the last part of the test's name through the lambda at the end of the table, so it
    // has to be unique and hold only letters, digits and underscores, or GoogleTest refuses it.
    const char* name;
    std::function<void()> saved;         // keys on the store before the town starts
    std::function<void(GarageRun&)> act; // what the player does (may be empty)
    std::function<void(GarageRun&)> check;
};

class GarageEconomy : public ::testing::TestWithParam<EconomyCase>
{
};

TEST_P(GarageEconomy, Case)
{
    const EconomyCase& c = GetParam();
    GarageRun run(c.saved, {}, "economy");
    // Calling an empty std::function throws std::bad_function_call, so rows that only test loading
    // skip this step.
    if (c.act) c.act(run);
    c.check(run);
}

// Writes the saved balance, not the live G::moneys and G::gold_parts, so it belongs in a `saved`
// step, before the garage reads the store. Nothing is limited here: the negative case relies on
// -50 and -3 reaching the store as they are.
void Wallet(int money, int parts)
{
    PlayerPrefs::SetInt(keys::moneys_save, money);
    PlayerPrefs::SetInt(keys::goldparts_save, parts);
}

const EconomyCase kEconomyCases[] = {
    {"RomanianPhonePlaysInRussian",
     [] { engine::Device::SetLanguageOverride("ro"); },
     {},
     [](GarageRun& r)
     {
         // Languages are kept as a float index, 0 for English and 1 for Russian. A Romanian phone
         // has no language of its own in the game and lands on 1.
         EXPECT_EQ(r.f.garage->language_nomber, 1.0f);
         EXPECT_EQ(PlayerPrefs::GetFloat(keys::language, -1.0f), 1.0f);
         EXPECT_EQ(r.f.text("text_garage_button")->text, "Гараж");
     }},
    {"GermanPhonePlaysInEnglish",
     [] { engine::Device::SetLanguageOverride("de"); },
     {},
     [](GarageRun& r)
     {
         EXPECT_EQ(r.f.garage->language_nomber, 0.0f);
         // English is index 0, which is easily mistaken for a key that was never written. The
         // HasKey check and the -1 default below both tell a stored 0 from a missing one.
         ASSERT_TRUE(PlayerPrefs::HasKey(keys::language));
         EXPECT_EQ(PlayerPrefs::GetFloat(keys::language, -1.0f), 0.0f);
         EXPECT_EQ(r.f.text("text_garage_button")->text, "Garage");
     }},
    {"SavedLanguageWinsOverThePhone",
     []
     {
         // The phone says Russian and the save says English, so the two sources disagree and a
         // result of 0 can only have come from the save.
         engine::Device::SetLanguageOverride("ru");
         PlayerPrefs::SetFloat(keys::language, 0.0f);
     },
     {},
     [](GarageRun& r) { EXPECT_EQ(r.f.garage->language_nomber, 0.0f); }},
    {"NegativeMoneyLoadsAsZero",
     [] { Wallet(-50, -3); },
     {},
     [](GarageRun& r)
     {
         // Both negative balances, -50 money and -3 parts, come up as 0 at load. The label is read
         // only after a frame has run.
         EXPECT_EQ(G::moneys, 0);
         EXPECT_EQ(G::gold_parts, 0);
         r.frames(1);
         EXPECT_EQ(r.f.text("text_money_ingame")->text, "0");
     }},
    {"TwentyFivePacksLoadAsTwentyAndUnlockNitro",
     [] { PlayerPrefs::SetInt(keys::secretpack_save, 25); },
     {},
     [](GarageRun& r)
     {
         // 25 is cut to the maximum of 20, and a full set swaps the counter panel for the complete
         // one. It also unlocks nitro twice over: in the live flag and as a saved key.
         EXPECT_EQ(G::secretpack, 20);
         EXPECT_EQ(G::secretpack_maxcount, 20);
         EXPECT_TRUE(r.f.shown("secretpack_panel_comlete"));
         EXPECT_FALSE(r.f.shown("secretpack_panel"));
         EXPECT_TRUE(Nitro::nitro_unlocked);
         EXPECT_TRUE(PlayerPrefs::HasKey(keys::nitro_unlocked));
     }},
    {"NoPacksShowNeitherPanel",
     {},
     {},
     [](GarageRun& r)
     {
         EXPECT_FALSE(r.f.shown("secretpack_panel"));
         EXPECT_FALSE(r.f.shown("secretpack_panel_comlete"));
         EXPECT_FALSE(PlayerPrefs::HasKey(keys::nitro_unlocked));
     }},
    {"NineteenPacksShowTheCounter",
     [] { PlayerPrefs::SetInt(keys::secretpack_save, 19); },
     {},
     [](GarageRun& r)
     {
         // 19 is the last value below the full set of 20, so the counter is still up and nitro is
         // still locked.
         EXPECT_TRUE(r.f.shown("secretpack_panel"));
         EXPECT_FALSE(r.f.shown("secretpack_panel_comlete"));
         EXPECT_EQ(r.f.text("text_count_secretpack")->text, "19/20");
         EXPECT_FALSE(Nitro::nitro_unlocked);
     }},
    {"ExactPriceBuysEngineLevelOne", [] { Wallet(600, 1); },
     [](GarageRun& r) { r.f.garage->button_upgrade_powerengine(); },
     [](GarageRun& r)
     {
         // The first engine level costs 600 money and 1 part. The wallet holds exactly that, so
         // the purchase shows that a balance equal to the price is enough and that both currencies
         // are taken.
         EXPECT_EQ(G::moneys, 0);
         EXPECT_EQ(G::gold_parts, 0);
         EXPECT_EQ(r.f.garage->power_engine_lvl, 1);
         EXPECT_EQ(PlayerPrefs::GetInt(keys::power_engine_lvl_save), 1);
         // The -1 default keeps a balance saved as 0 apart from one that was never saved.
         EXPECT_EQ(PlayerPrefs::GetInt(keys::moneys_save, -1), 0);
         EXPECT_EQ(PlayerPrefs::GetInt(keys::goldparts_save, -1), 0);
         EXPECT_EQ(r.f.car->enginePower, 70.0f);
         // The labels already quote the next rung, level two, at 1500 money and 2 parts.
         EXPECT_EQ(r.f.text("text_button_upgrade_power_money_cost")->text, "1500");
         EXPECT_EQ(r.f.text("text_button_upgrade_power_goldpart_cost")->text, "2");
         EXPECT_TRUE(r.f.shown("green_powerengine_lvl_1"));
         EXPECT_FALSE(r.f.shown("green_powerengine_lvl_2"));
         // An empty wallet cannot pay those 1500, so the plus mark is in its off form.
         EXPECT_FALSE(r.f.shown("upgrade_engine_button_image_plus_on"));
         EXPECT_TRUE(r.f.shown("upgrade_engine_button_image_plus_off"));
         EXPECT_TRUE(rotator_reclam::reclam_on_easy);
     }},
    {"RichInMoneyButNoPartsOpensTheTaskBoard", [] { Wallet(10000, 0); },
     [](GarageRun& r)
     {
         // The board is hidden by hand first, so finding it open in the check proves that the
         // refused purchase opened it.
         r.f.obj("ui_shoppanel")->setActive(false);
         r.f.garage->button_upgrade_maxspeed();
     },
     [](GarageRun& r)
     {
         // An upgrade needs both currencies. 10000 money is far more than the first speed level
         // costs, yet with 0 parts the purchase is refused whole: no money is taken, the level
         // stays 0, no level key is written and the car keeps its 95 limit.
         EXPECT_EQ(G::moneys, 10000);
         EXPECT_EQ(G::gold_parts, 0);
         EXPECT_EQ(r.f.garage->maxspeed_lvl, 0);
         EXPECT_FALSE(PlayerPrefs::HasKey(keys::maxspeed_lvl_save));
         EXPECT_TRUE(r.f.shown("ui_shoppanel"));
         EXPECT_EQ(r.f.car->maxForwardSpeed, 95.0f);
     }},
    {"LevelSixChargesNothingAndStaysSix",
     []
     {
         Wallet(50, 2);
         PlayerPrefs::SetInt(keys::power_engine_lvl_save, 6);
     },
     [](GarageRun& r) { r.f.garage->button_upgrade_powerengine(); },
     [](GarageRun& r)
     {
         // Level 6 is the top of the ladder, so a press has no next rung to sell and must leave
         // the wallet, the level and the save as they were.
         EXPECT_EQ(G::moneys, 50);
         EXPECT_EQ(G::gold_parts, 2);
         EXPECT_EQ(r.f.garage->power_engine_lvl, 6);
         EXPECT_EQ(PlayerPrefs::GetInt(keys::power_engine_lvl_save), 6);
         EXPECT_EQ(r.f.car->enginePower, 150.0f);
         // At the top the price panel gives way to the max-level label, and the plus mark shows as
         // on although only 50 money is left.
         EXPECT_TRUE(r.f.shown("textobj_button_upgrade_power_maxlvl"));
         EXPECT_FALSE(r.f.shown("buttonpanel_cost_powerupgrade"));
         EXPECT_TRUE(r.f.shown("upgrade_engine_button_image_plus_on"));
         EXPECT_TRUE(r.f.shown("green_powerengine_lvl_6"));
     }},
    {"DamagedLevelIsClampedOntoTheCar",
     [] { PlayerPrefs::SetInt(keys::maxspeed_lvl_save, 9); },
     {},
     [](GarageRun& r)
     {
         // A saved 9 is past the end of the ladder; it is cut to 6 in memory, and the car gets the
         // level 6 limit of 200.
         EXPECT_EQ(r.f.garage->maxspeed_lvl, 6);
         EXPECT_EQ(r.f.car->maxForwardSpeed, 200.0f);
         EXPECT_EQ(PlayerPrefs::GetInt(keys::maxspeed_lvl_save), 9) << "the save stays until a purchase";
     }},
    {"HousePanelReadsPurchasedThenUnlocked", [] { PlayerPrefs::SetFloat(keys::language, 1.0f); },
     [](GarageRun& r) { r.f.garage->GiveDropToMe(7); },
     [](GarageRun& r)
     {
         // Drop 7 is a house, which is bought and not found, so the panel borrows the drop label
         // for another word. Russian is saved beforehand to fix which texts are expected.
         EXPECT_EQ(r.f.text("text_drop_unlock")->text, "Куплено !");
         EXPECT_EQ(r.f.garage->image_drop_panel_picture, r.f.garage->house_buy_sprite);
         // The panel stays for about five seconds: still up at 4.9, gone at 5.1. On closing, the
         // label must return to its usual word, or the next found part would read as purchased.
         r.seconds(4.9f);
         EXPECT_TRUE(r.f.shown("ui_panel_find_drop"));
         EXPECT_EQ(r.f.text("text_drop_unlock")->text, "Куплено !");
         r.seconds(0.2f);
         EXPECT_FALSE(r.f.shown("ui_panel_find_drop"));
         EXPECT_EQ(r.f.text("text_drop_unlock")->text, "Разблокировано !");
     }},
    {"FoundWheelSixUnlocksItsKeyAndShowsItsPicture",
     {},
     [](GarageRun& r) { r.f.garage->GiveDropToMe(6); },
     [](GarageRun& r)
     {
         EXPECT_TRUE(PlayerPrefs::HasKey(keys::unlock_wheel6_save));
         // The tuning flags work as locks: false for wheel 6, which was just found, and still true
         // for wheel 5, which was not.
         EXPECT_FALSE(r.f.tuning->unlock_wheel6);
         EXPECT_TRUE(r.f.tuning->unlock_wheel5);
         EXPECT_EQ(r.f.garage->image_drop_panel_picture, r.f.garage->wheel06sprite);
         r.frames(1);
         EXPECT_TRUE(r.f.shown("ui_panel_find_drop"));
     }},
    {"UnknownDropDoesNothing",
     {},
     [](GarageRun& r) { r.f.garage->GiveDropToMe(8); },
     [](GarageRun& r)
     {
         // The flag can be read at once, but the panel object only after a frame, so both are
         // checked in that order.
         EXPECT_FALSE(r.f.garage->panelDropActive);
         r.frames(1);
         EXPECT_FALSE(r.f.shown("ui_panel_find_drop"));
     }},
};

INSTANTIATE_TEST_SUITE_P(Garage, GarageEconomy, ::testing::ValuesIn(kEconomyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The control bar follows both levels together.
struct ControlCase
{
    int power, speed;
    const char* shown;
};
class GarageControlValue : public ::testing::TestWithParam<ControlCase>
{
};
TEST_P(GarageControlValue, ShowsOneDecimal)
{
    // Copied so that the lambda below can capture it by value and hold its own levels.
    const ControlCase c = GetParam();
    GarageRun run(
        [c]
        {
            PlayerPrefs::SetInt(keys::power_engine_lvl_save, c.power);
            PlayerPrefs::SetInt(keys::maxspeed_lvl_save, c.speed);
        },
        {false}, "control");
    EXPECT_EQ(run.f.text("text_feature_control_float")->text, c.shown);
    // The bar's x scale is the value over 10, so 10.0 is a full bar. It follows the unrounded
    // float, while the text keeps one decimal.
    EXPECT_NEAR(run.f.obj("feature_control_line")->transform().localScale().x,
                run.f.garage->feature_control_float / 10.0f, 1e-6);
}
// The rows fit equal steps from 3.6 to 10.0 over twelve levels, about 0.53 each, whichever ladder
// they come from: one engine level gives 4.13, shown as 4.1, and three of both give 6.8.
INSTANTIATE_TEST_SUITE_P(Garage, GarageControlValue,
                         ::testing::Values(ControlCase{0, 0, "3.6"}, ControlCase{3, 3, "6.8"},
                                           ControlCase{6, 6, "10.0"}, ControlCase{1, 0, "4.1"}));

TEST(GarageLadders, EveryRungReachesTheCarAndTheBars)
{
    // engine power, speed limit, power bar, speed bar at each level
    const float rows[7][4] = {{60, 95, 1.5f, 2.3f},    {70, 105, 2.9f, 3.4f},  {82, 120, 4.3f, 4.7f},
                              {97, 135, 5.7f, 6.1f},   {115, 150, 7.1f, 7.4f}, {130, 170, 8.5f, 8.7f},
                              {150, 200, 10.0f, 10.0f}};
    // Exactly the price of both ladders, 39900 money and 48 parts. A rung that cost more would be
    // refused and one that cost less would leave change, so the zeros at the end check the price
    // totals.
    GarageRun run([] { Wallet(21900 + 18000, 26 + 22); }, {}, "ladders");
    // Each pass checks the current rung and then buys the next on both ladders, so pass 0 sees the
    // unimproved car. The last pass presses at level 6 with an empty wallet, which must change
    // nothing.
    for (int level = 0; level <= 6; ++level)
    {
        SCOPED_TRACE(level);
        EXPECT_EQ(run.f.car->enginePower, rows[level][0]);
        EXPECT_EQ(run.f.car->maxForwardSpeed, rows[level][1]);
        EXPECT_NEAR(run.f.garage->feature_power_float, rows[level][2], 1e-6);
        EXPECT_NEAR(run.f.garage->feature_speed_float, rows[level][3], 1e-6);
        // Lamps add up: at level 3, lamps 1 to 3 are lit and 4 to 6 are dark.
        for (int lamp = 1; lamp <= 6; ++lamp)
            EXPECT_EQ(run.f.shown("green_maxspeed_lvl_" + std::to_string(lamp)), lamp <= level);
        const std::string label = "Speed (" + std::to_string(level) + ")";
        if (run.f.garage->language_nomber == 0.0f)
            EXPECT_EQ(run.f.text("text_upgrade_maxspeed_name")->text, label);
        run.f.garage->button_upgrade_powerengine();
        run.f.garage->button_upgrade_maxspeed();
    }
    EXPECT_EQ(G::moneys, 0) << "the whole of both ladders costs 39 900 money";
    EXPECT_EQ(G::gold_parts, 0) << "and 48 gold parts";
}

TEST(GarageFade, HoldsBlackThenClearsInAboutSevenTenths)
{
    GarageRun run({}, {false}, "fade");
    // the start of the town began a fade: restart it on a clean clock
    run.f.garage->BlackOutDisplay();
    auto alpha = [&] { return run.f.obj("blackout_game")->getComponent<ui::Image>()->color.a; };
    // 0.08 s is still inside the 0.1 s hold, so the alpha must be exactly 1.
    run.seconds(0.08f);
    EXPECT_TRUE(run.f.shown("blackout_game"));
    EXPECT_TRUE(run.f.shown("blackout_garage"));
    EXPECT_EQ(alpha(), 1.0f) << "held black for the first 0.1 s";
    // Now 0.5 s in, 0.4 s past the hold. At 1.4 per second the alpha has lost 0.56 and is near
    // 0.44; the tolerance covers the frame steps.
    run.seconds(0.42f);
    EXPECT_NEAR(alpha(), 1.0f - 1.4f * 0.4f, 0.05f);
    // Now 0.85 s in. The hold plus a full fade take 0.1 + 1 / 1.4, about 0.81 s, so the action has
    // ended; the two black panels are checked one frame later.
    run.seconds(0.35f);
    EXPECT_FALSE(run.f.garage->BlackOutDisplay_action);
    run.frames(1);
    EXPECT_FALSE(run.f.shown("blackout_game"));
    EXPECT_FALSE(run.f.shown("blackout_garage"));
    // a second call during a fade starts it over
    run.f.garage->BlackOutDisplay();
    // Half a second brings the alpha down to about 0.44, so the full black read after the second
    // call can only come from a restart; without one it would be near 0.37.
    run.seconds(0.5f);
    run.f.garage->BlackOutDisplay();
    run.seconds(0.05f);
    EXPECT_EQ(alpha(), 1.0f);
}

TEST(GarageIncome, EachRoutineAddsItsShareOnItsPeriod)
{
    GarageRun run({}, {false}, "income");
    // Cleared so that the sums below count income alone.
    G::moneys = 0;
    run.f.garage->add_money_forPurchaseHouse1 = true;
    // House 1 pays every 1.8 s: nothing at 1.7 s, and the first 3 by 1.9 s.
    run.seconds(1.7f);
    EXPECT_EQ(G::moneys, 0) << "the first payment waits a whole period";
    run.seconds(0.2f);
    EXPECT_EQ(G::moneys, 3);
    // The flag is only a start signal, dropped once the routine runs. The routine goes on without
    // it and pays again at 3.6 s.
    EXPECT_FALSE(run.f.garage->add_money_forPurchaseHouse1);
    run.f.garage->add_money_forPurchaseHouse2 = true;
    run.f.garage->add_money_forPurchaseHouse3 = true;
    // Houses 2 and 3 count from their own start at 1.9 s. The extra 0.05 s carries the clock past
    // 3.0, where both have a payment due.
    run.seconds(3.05f); // 1.9 … 4.95 s: H1 pays at 3.6 (+3), H2 at 1, 2, 3 (+3), H3 at 1.5, 3 (+2)
    EXPECT_EQ(G::moneys, 3 + 3 + 3 + 2);
    EXPECT_FALSE(PlayerPrefs::HasKey(keys::moneys_save)) << "the income is saved by the town's wallet save";
}

} // namespace
