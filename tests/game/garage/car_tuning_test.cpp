// Car tuning on a small garage: defaults, locks, purchases that last, paid-every-time choices,
// out-of-range saves, the captions in both languages, and the ride height that really changes.
#include "GarageFixture.h"

#include "platform/physics/WheelCollider.h"

#include <gtest/gtest.h>

using namespace garage_test;
using G = Garage_controller;

namespace
{

// One row of the table: saved prepares the preferences, act presses the buttons, check holds the
// expectations. saved and act may be left empty. check must be filled, since the test calls it
// without looking and an empty std::function throws when called.
struct TuningCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest demands.
    const char* name;
    std::function<void()> saved;
    std::function<void(GarageRun&)> act;
    std::function<void(GarageRun&)> check;
};

class CarTuning : public ::testing::TestWithParam<TuningCase>
{
};

TEST_P(CarTuning, Case)
{
    const TuningCase& c = GetParam();
    // The saves go in through the constructor because the garage reads them as it starts; rows
    // with an empty act check nothing but that start.
    GarageRun run(c.saved, {}, "tuning");
    if (c.act) c.act(run);
    c.check(run);
}

// Sets the saved balance only, not G::moneys, so it belongs in a saved step, before the garage
// starts and takes the balance up.
void Money(int m)
{
    PlayerPrefs::SetInt(keys::moneys_save, m);
}

const TuningCase kTuningCases[] = {
    {"FirstStartDefaults",
     {},
     {},
     [](GarageRun& r)
     {
         Upgrade_tuning& t = *r.f.tuning;
         EXPECT_EQ(t.my_wheels, 1);
         EXPECT_EQ(t.my_color, 1);
         EXPECT_EQ(t.my_tinted, 1);
         EXPECT_EQ(t.my_suspension, 1);
         // Spoiler numbers are shifted by one: 1 means no spoiler and 2 means the first one, so
         // the objects numbered 1 to 3 below are all hidden here.
         EXPECT_EQ(t.my_spoiler, 1);
         EXPECT_EQ(r.f.paint_->color(), t.car_color_1);
         EXPECT_FLOAT_EQ(r.f.glass_->color().a, 0.3f);
         EXPECT_TRUE(r.f.shown("game_wheel_01_FL"));
         EXPECT_FALSE(r.f.shown("game_wheel_02_FL"));
         EXPECT_TRUE(r.f.shown("garage_group_wheels1"));
         EXPECT_FALSE(r.f.shown("garage_group_wheels3"));
         // Sets 3 to 6 start locked, with the lock corner shown in place of the select button. Set
         // 2 is open for purchase from the start.
         for (int set = 3; set <= 6; ++set)
         {
             EXPECT_TRUE(r.f.shown("Image_block_corner_wheel" + std::to_string(set))) << set;
             EXPECT_FALSE(r.f.shown("Button_select_wheel" + std::to_string(set))) << set;
         }
         EXPECT_TRUE(r.f.shown("Button_select_wheel2"));
         for (int s = 2; s <= 3; ++s)
         {
             EXPECT_TRUE(r.f.shown("Image_block_corner_spoiler" + std::to_string(s)));
             EXPECT_FALSE(r.f.shown("Button_select_spoiler" + std::to_string(s)));
         }
         // Each spoiler exists twice, on the car that is driven and on the one displayed in the
         // garage, and both copies must agree.
         for (int s = 1; s <= 3; ++s)
         {
             EXPECT_FALSE(r.f.shown("game_car_spoiler" + std::to_string(s)));
             EXPECT_FALSE(r.f.shown("garage_car_spoiler" + std::to_string(s)));
         }
         EXPECT_TRUE(r.f.shown("Image_ok_corner_nospoiler"));
         // Stock ride height as two separate numbers: the displayed body's offset and the driven
         // car's suspension distance. The raised setting further down moves them to 0.42 and 0.56.
         EXPECT_NEAR(r.f.obj("garage_car_body")->transform().localPosition().y, 0.311f, 1e-6);
         EXPECT_NEAR(t.game_car_wheel_FR_collider->suspensionDistance(), 0.36f, 1e-6);
         const engine::Vector3 place = r.f.obj("garage_car")->transform().localPosition();
         EXPECT_NEAR(place.x, -6.35f, 1e-5);
         EXPECT_NEAR(place.y, -1.5f, 1e-5);
         EXPECT_NEAR(place.z, 0.3f, 1e-5);
         EXPECT_EQ(r.f.text("text_cost_moneys_wheel4")->text, "1000");
         EXPECT_EQ(r.f.text("text_cost_moneys_spoiler1")->text, "800");
         EXPECT_EQ(r.f.text("text_cost_moneys_colorrandom")->text, "200");
     }},
    {"FoundWheelSixCanBeBoughtAndIsSaved", [] { Money(1500); },
     [](GarageRun& r)
     {
         // The found drop lifts the lock but does not pay for the set: the select button replaces
         // the lock corner while the price panel stays up until the purchase.
         r.f.garage->GiveDropToMe(6);
         r.f.tuning->InsertAllParametrs();
         EXPECT_TRUE(r.f.shown("Button_select_wheel6"));
         EXPECT_FALSE(r.f.shown("Image_block_corner_wheel6"));
         EXPECT_TRUE(r.f.shown("panel_cost_in_wheel6"));
         EXPECT_EQ(r.f.text("text_cost_moneys_wheel6")->text, "1000");
         r.f.tuning->button_select_wheel_06();
     },
     [](GarageRun& r)
     {
         // 1500 less the 1000 on the price panel leaves 500, in memory and in the saves alike.
         EXPECT_EQ(G::moneys, 500);
         EXPECT_EQ(PlayerPrefs::GetInt(keys::moneys_save), 500);
         // Owning a set and having it fitted are saved under separate keys, so both are checked.
         EXPECT_TRUE(PlayerPrefs::HasKey(keys::wheel6_purchased_save));
         EXPECT_EQ(PlayerPrefs::GetInt(keys::my_wheels_save), 6);
         EXPECT_TRUE(r.f.shown("game_wheel_06_BR"));
         EXPECT_FALSE(r.f.shown("game_wheel_01_BR"));
         EXPECT_TRUE(r.f.shown("garage_group_wheels6"));
         EXPECT_TRUE(r.f.shown("Image_ok_corner_wheel6"));
         EXPECT_FALSE(r.f.shown("panel_cost_in_wheel6"));
         EXPECT_EQ(r.f.clip(), "purchase");
     }},
    {"LockedWheelSetCannotBeBought", [] { Money(5000); },
     [](GarageRun& r) { r.f.tuning->button_select_wheel_05(); },
     [](GarageRun& r)
     {
         // The handler is called directly, past the hidden button, so it must refuse a locked set
         // by itself; 5000 would have covered the price.
         EXPECT_EQ(G::moneys, 5000);
         EXPECT_EQ(r.f.tuning->my_wheels, 1);
         EXPECT_FALSE(PlayerPrefs::HasKey(keys::wheel5_purchased_save));
     }},
    {"OwnedWheelSetChargesNothing",
     []
     {
         // 300 is below the price of a wheel set, so the set can only go on because the ownership
         // key is there.
         Money(300);
         PlayerPrefs::SetInt(keys::wheel2_purchased_save, 1);
     },
     [](GarageRun& r) { r.f.tuning->button_select_wheel_02(); },
     [](GarageRun& r)
     {
         EXPECT_EQ(G::moneys, 300);
         EXPECT_EQ(r.f.tuning->my_wheels, 2);
         EXPECT_EQ(r.f.clip(), "install");
         EXPECT_EQ(r.f.text("text_wheel2_select")->text, r.f.tuning->select_text_multilang);
     }},
    {"ShortOfMoneyOpensTheTaskBoard", [] { Money(999); },
     [](GarageRun& r)
     {
         // Hidden first, so that finding it shown afterwards proves the refused purchase opened
         // it.
         r.f.obj("ui_shoppanel")->setActive(false);
         r.f.tuning->button_select_wheel_02();
     },
     [](GarageRun& r)
     {
         EXPECT_EQ(G::moneys, 999);
         EXPECT_EQ(r.f.tuning->my_wheels, 1);
         EXPECT_TRUE(r.f.shown("ui_shoppanel"));
         // A refused purchase must leave no trace in the saves, not even the number of the set
         // already fitted.
         EXPECT_FALSE(PlayerPrefs::HasKey(keys::my_wheels_save));
     }},
    {"RandomColourTwiceChargesTwiceAndRepaints", [] { Money(450); },
     [](GarageRun& r)
     {
         // Colour 5 is the random one, paid for at every press even when already on the car: 450 -
         // 200 - 200 = 50.
         r.f.tuning->button_select_color(5);
         const engine::Color first = r.f.paint_->color();
         r.f.tuning->button_select_color(5);
         EXPECT_NE(r.f.paint_->color(), first);
     },
     [](GarageRun& r)
     {
         Upgrade_tuning& t = *r.f.tuning;
         EXPECT_EQ(G::moneys, 50);
         EXPECT_EQ(PlayerPrefs::GetInt(keys::moneys_save), 50);
         EXPECT_EQ(PlayerPrefs::GetInt(keys::my_color_save), 5);
         EXPECT_EQ(PlayerPrefs::GetFloat(keys::random_color_g_save), t.random_color_g);
         // The channels are kept as whole hundredths from 0 to 99 and divided by 100 only for the
         // paint, so a stored 37 paints as 0.37.
         for (float ch : {t.random_color_r, t.random_color_g, t.random_color_b})
         {
             EXPECT_GE(ch, 0.0f);
             EXPECT_LE(ch, 99.0f);
             // The cast to int drops any fraction, so the two sides match only for a whole number.
             EXPECT_EQ(ch, static_cast<float>(static_cast<int>(ch))) << "whole hundredths";
         }
         EXPECT_EQ(r.f.paint_->color(),
                   engine::Color(t.random_color_r / 100, t.random_color_g / 100, t.random_color_b / 100, 1));
         EXPECT_EQ(r.f.clip(), "painting");
         for (int c = 1; c <= 4; ++c)
             EXPECT_FALSE(r.f.shown("Image_ok_corner_color" + std::to_string(c)));
         // The random colour keeps its button while it is on the car, because pressing again buys
         // a new colour. An ordinary colour hides its button once chosen.
         EXPECT_TRUE(r.f.shown("Button_select_colorrandom"));
     }},
    {"ExactMoneyForAColourLeavesZero", [] { Money(200); },
     [](GarageRun& r) { r.f.tuning->button_select_color(3); },
     [](GarageRun& r)
     {
         // A balance equal to the price is enough: 200 - 200 = 0. The row with 999 covers the
         // other side of the limit.
         EXPECT_EQ(G::moneys, 0);
         EXPECT_EQ(r.f.paint_->color(), r.f.tuning->car_color_3);
         EXPECT_TRUE(r.f.shown("Image_ok_corner_color3"));
         EXPECT_FALSE(r.f.shown("Button_select_color3"));
     }},
    {"SavedColourNineShowsTheRandomColour",
     []
     {
         // Colours run from 1 to 5, so a saved 9 has to come up as 5, and the saved channels 10,
         // 50 and 90 then paint as 0.1, 0.5 and 0.9.
         PlayerPrefs::SetInt(keys::my_color_save, 9);
         PlayerPrefs::SetFloat(keys::random_color_r_save, 10);
         PlayerPrefs::SetFloat(keys::random_color_g_save, 50);
         PlayerPrefs::SetFloat(keys::random_color_b_save, 90);
     },
     {},
     [](GarageRun& r)
     {
         EXPECT_EQ(r.f.tuning->my_color, 5);
         EXPECT_EQ(r.f.paint_->color(), engine::Color(0.1f, 0.5f, 0.9f, 1.0f));
     }},
    {"SavedTintZeroShowsTheLightTint",
     [] { PlayerPrefs::SetInt(keys::my_tinted_save, 0); },
     {},
     [](GarageRun& r)
     {
         // The low end of the same rule: a saved 0 comes up as 1, the lightest tint, not as clear
         // glass or a missing setting.
         EXPECT_EQ(r.f.tuning->my_tinted, 1);
         EXPECT_FLOAT_EQ(r.f.glass_->color().a, 0.3f);
     }},
    {"DarkTintAndRaisedRide", [] { Money(400); },
     [](GarageRun& r)
     {
         r.f.tuning->button_select_tinted(3);
         r.f.tuning->button_select_suspension(3);
     },
     [](GarageRun& r)
     {
         // The two choices together use up exactly 400, so a zero balance shows that both were
         // charged.
         EXPECT_EQ(G::moneys, 0);
         EXPECT_FLOAT_EQ(r.f.glass_->color().a, 0.85f);
         EXPECT_EQ(r.f.glass_->color().r, 0.0f);
         EXPECT_NEAR(r.f.obj("garage_car_body")->transform().localPosition().y, 0.42f, 1e-6);
         // One front and one back wheel on opposite sides stand for all four. The loop takes the
         // addresses of the fields, hence the double dereference.
         for (auto* w : {&r.f.tuning->game_car_wheel_FR_collider, &r.f.tuning->game_car_wheel_BL_collider})
             EXPECT_NEAR((*w)->suspensionDistance(), 0.56f, 1e-6);
         EXPECT_EQ(PlayerPrefs::GetInt(keys::my_suspension_save), 3);
         EXPECT_EQ(r.f.clip(), "install");
     }},
    {"NoSpoilerCaptionInRussian",
     [] { PlayerPrefs::SetFloat(keys::language, 1.0f); },
     {},
     [](GarageRun& r)
     {
         // The language is saved as a float, 1 for Russian and 0 for English. Taking the spoiler
         // off has a caption of its own, while the wheels use the common select text.
         EXPECT_EQ(r.f.text("text_nospoiler_select")->text, "убрать");
         EXPECT_EQ(r.f.text("text_wheel1_select")->text, r.f.tuning->select_text_rus);
     }},
    {"NoSpoilerCaptionInEnglish",
     [] { PlayerPrefs::SetFloat(keys::language, 0.0f); },
     {},
     [](GarageRun& r)
     {
         EXPECT_EQ(r.f.text("text_nospoiler_select")->text, "demount");
         EXPECT_EQ(r.f.text("text_wheel1_select")->text, r.f.tuning->select_text_eng);
     }},
    {"TabsLightTheirIconAndPage",
     {},
     [](GarageRun& r) { r.f.tuning->button_select_menu_changetinted(); },
     [](GarageRun& r)
     {
         EXPECT_TRUE(r.f.shown("Panel_tintedpanels"));
         EXPECT_FALSE(r.f.shown("Panel_wheelpanels"));
         // The open tab's icon is full white; the icon and the label of a tab that is not open
         // share one gray.
         EXPECT_EQ(r.f.tuning->icon_tinted_select->color, engine::Color(1, 1, 1, 1));
         EXPECT_EQ(r.f.tuning->icon_wheel_select->color, r.f.tuning->gray_color_buttonspanels);
         EXPECT_EQ(r.f.text("text_changewheels")->color, r.f.tuning->gray_color_buttonspanels);
         EXPECT_EQ(r.f.clip(), "button_click");
     }},
};

INSTANTIATE_TEST_SUITE_P(Garage, CarTuning, ::testing::ValuesIn(kTuningCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CarTuningSaves, BoughtSpoilerStaysOwnedAfterARestart)
{
    // The spoiler costs 800, which leaves 200 of the 1000.
    GarageRun run([] { Money(1000); }, {}, "spoiler");
    run.f.tuning->button_select_spoiler_1();
    EXPECT_EQ(G::moneys, 200);
    EXPECT_TRUE(run.f.shown("game_car_spoiler1"));
    EXPECT_TRUE(run.f.shown("garage_car_spoiler1"));
    // From here on the state has to come from the saves, so the tuning object is fetched again
    // through run.f and not held across the restart.
    run.restart();
    EXPECT_TRUE(run.f.tuning->spoiler1_purchased);
    EXPECT_EQ(run.f.tuning->my_spoiler, 2);
    EXPECT_TRUE(run.f.shown("game_car_spoiler1"));
    EXPECT_FALSE(run.f.shown("panel_cost_in_spoiler1"));
    EXPECT_EQ(run.f.text("text_spoiler1_select")->text, run.f.tuning->select_text_multilang);
    // The spoiler is taken off first, so that the next press fits it anew instead of choosing what
    // is already on.
    run.f.tuning->button_select_no_spoiler();
    run.f.tuning->button_select_spoiler_1();
    EXPECT_EQ(G::moneys, 200) << "an owned spoiler is fitted again for nothing";
}

TEST(CarTuningHop, DisplayCarLiftsAndSettlesBack)
{
    GarageRun run({}, {false}, "hop");
    engine::Transform& car = run.f.obj("garage_car")->transform();
    // Read before the hop starts, as every later height is measured from it.
    const float rest = car.position().y;
    run.f.tuning->DapCar();
    EXPECT_NEAR(car.position().y, rest + 0.2f, 1e-5);
    // After six frames the car must be strictly between 0.05 and 0.2 above its rest height; a car
    // that snapped straight back would fail the lower limit.
    run.frames(6);
    EXPECT_LT(car.position().y, rest + 0.2f);
    EXPECT_GT(car.position().y, rest + 0.05f) << "it eases back, it does not jump";
    run.seconds(2.0f);
    EXPECT_NEAR(car.position().y, rest, 1e-3);
}

// The drivable car really sits lower or higher on its wheels when its suspension changes.
TEST(CarTuningRide, SuspensionDistanceChangesTheRideHeight)
{
    // Plenty for both suspension changes, so neither is turned down for lack of money.
    GarageRun run([] { Money(10000); }, {}, "ride");
    // Lets the physics run for three seconds before reading the height, so the car has settled on
    // its springs after the change just made.
    auto height = [&]
    {
        run.seconds(3.0f);
        return run.f.car->transform().position().y;
    };
    const float neutral = height();
    run.f.tuning->button_select_suspension(2);
    const float lowered = height();
    run.f.tuning->button_select_suspension(3);
    const float raised = height();
    // Both settings are compared with the stock height, not with each other. The margins are well
    // under the change in suspension distance, 0.2 for the raised one, because the body need not
    // move by the full amount.
    EXPECT_LT(lowered, neutral - 0.08f);
    EXPECT_GT(raised, neutral + 0.05f);
}

} // namespace
