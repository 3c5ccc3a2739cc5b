// The houses as the town wires them: which markers show before and after the intro, during a
// mission and once houses are bought; the offer and the shortfall at a buy marker in both
// languages; buying, and a wallet that has fallen below the price since the last money check;
// the doors on foot and by car; the minimap, the room light and the ambient glide indoors.
#include "support/WiredTown.h"

#include "garage/Garage_controller.h"
#include "missions/Mission_controller.h"
#include "player/GameControl.h"
#include "scenes/templates/Templates.h"
#include "scenes/town/TownData.h"
#include "state/SavedKeys.h"
#include "world/Base_lights.h"
#include "world/Buy_marker.h"
#include "world/HousesController.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/joystick/Joystick.h"
#include "platform/render/Environment.h"
#include "platform/ui/Automation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
using engine::GameObject;
using engine::PlayerPrefs;
using engine::Vector3;

// SetUp stands the player here before each test, so no test starts inside a buy marker or a
// doorway, and the panel test comes back here to step out of one.
constexpr Vector3 kAwayFromHouses{648.0f, 23.0f, 1020.0f}; // the station platform

// One town serves a whole suite, because building it is done per suite and not per test. The two
// parameterized suites derive from this class and inherit its suite hooks, so each of them builds
// and deletes a town of its own. Within a suite everything carries over from test to test, which
// is why SetUp resets the wallet, the saved keys and the story flags.
class Houses : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        app = new testing_support::WiredTown("houses");
        app->frames(3);
    }
    static void TearDownTestSuite()
    {
        // The joystick input and the three flags are static and outlive the town, so they are put
        // back for whatever suite runs next in the same process.
        joystick::Joystick::inject(0.0f, 0.0f);
        delete app;
        app = nullptr;
        Mission_controller::intro_mission = false;
        Mission_controller::MissionActive = false;
        GameControl::driving = false;
    }

    // Every test starts on the platform with nothing bought, no story running and an empty wallet.
    void SetUp() override
    {
        // A fatal failure here makes the test framework skip the test body but still run TearDown,
        // which is why TearDown looks for the controller again before using it.
        ASSERT_NE(controller(), nullptr);
        Mission_controller::intro_mission = false;
        Mission_controller::MissionActive = false;
        GameControl::driving = false;
        // The keys are deleted and not set to 0, because the wallet test asserts with HasKey that
        // a refused purchase wrote no key.
        for (const char* key : keys::house_purchased)
            PlayerPrefs::DeleteKey(key);
        Garage_controller::moneys = 0;
        PlayerPrefs::SetFloat(keys::language, 0.0f);
        place(kAwayFromHouses);
        app->frames(3);
        // This must follow the flag resets and the key deletions, since the markers are worked out
        // from both. A mission flag left by the previous test would otherwise hide the sales.
        controller()->Check_purchased_houses();
        controller()->House_controller_status(0, 2);
        // A copy of the list, taken because some tests overwrite single prices. Without the
        // restore in TearDown, the 900 that the unknown-language test leaves on house 4 would
        // reach the test that compares prices with the town data.
        prices = controller()->houses_price;
    }
    void TearDown() override
    {
        if (HousesController* h = controller()) h->houses_price = prices;
    }

    static HousesController* controller()
    {
        GameObject* o = app->scene().findAny("Houses_controller");
        return o ? o->getComponent<HousesController>() : nullptr;
    }
    static GameObject* player()
    {
        for (const char* name : {templates::kManName, templates::kWomanName})
            if (GameObject* o = engine::Find(name)) return o;
        return nullptr;
    }
    static GameObject* named(const std::string& name) { return app->scene().findAny(name); }
    // True needs the object and its parents to be active. An absent object counts as hidden, so a
    // misspelt name passes a check that something is not shown. The name may also be a path to a
    // child, as with Marker_buy_house_2/Marker_buy_yes.
    static bool shown(const std::string& name)
    {
        GameObject* o = named(name);
        return o && o->activeInHierarchy();
    }
    static void place(const Vector3& at)
    {
        player()->transform().setPosition(at);
        app->frames(1);
    }
    // The player steps into house n's buy marker once its money check has run.
    static void stepIntoBuyMarker(int n)
    {
        // The wait is the caller's job: only a few frames run here, so a test sets the wallet,
        // advances 1.1 seconds and then calls this.
        place(named("Marker_buy_house_" + std::to_string(n))->transform().position() + Vector3(0, 0.1f, 0));
        app->frames(3);
    }
    static std::string text(const char* name)
    {
        GameObject* o = named(name);
        const ui::Text* t = o ? o->getComponent<ui::Text>() : nullptr;
        // The placeholder matches none of the expected texts, so a lost object or component fails
        // the comparison with a readable value.
        return t ? t->text : "<missing>";
    }

    // Owned by the suite hooks: created in SetUpTestSuite, then deleted and nulled in
    // TearDownTestSuite.
    static testing_support::WiredTown* app;
    std::vector<int> prices;
};
testing_support::WiredTown* Houses::app = nullptr;

// ---- the markers ------------------------------------------------------------------------------

struct MarkerCase
{
    // Becomes part of the generated test's name, so it must be unique and hold only letters,
    // digits or underscores.
    const char* name;
    bool introRunning, missionRunning;
    std::vector<int> owned; // houses bought
    // Numbered one above the sales, because 0 is the home: buying house n shows my-house marker n
    // + 1.
    std::set<int> myHouse;  // my-house markers shown (0 the home)
    std::set<int> buy;      // buy markers shown
    bool exits;             // the exit markers inside show
};

class HouseMarkers : public Houses, public testing::WithParamInterface<MarkerCase>
{
};

TEST_P(HouseMarkers, ShowFromThePurchasesAndTheStory)
{
    const MarkerCase& c = GetParam();
    Mission_controller::intro_mission = c.introRunning;
    Mission_controller::MissionActive = c.missionRunning;
    // The purchase is written straight to the saved keys, so the markers are tested without a
    // wallet or a panel.
    for (int n : c.owned)
        PlayerPrefs::SetInt(keys::house_purchased[n], 1);
    controller()->Check_purchased_houses();
    for (int k = 0; k < 8; ++k)
    {
        // Comparing both ways makes an extra marker fail as surely as a missing one.
        EXPECT_EQ(shown("Marker_my_house_" + std::to_string(k)), c.myHouse.count(k) == 1) << "my house " << k;
        EXPECT_EQ(shown("Marker_exit_house_" + std::to_string(k)), c.exits) << "exit " << k;
    }
    for (int n = 0; n < 7; ++n)
        EXPECT_EQ(shown("Marker_buy_house_" + std::to_string(n)), c.buy.count(n) == 1) << "buy " << n;
}

// In the fourth case houses 0 and 6 are owned, so my-house markers 1 and 7 join the home's 0 and
// sales 1 to 5 remain. In the second, the running intro hides even the bought house 2. In the
// last, the mission removes the sales but keeps the home, the bought house 3 as marker 4, and the
// exits.
INSTANTIATE_TEST_SUITE_P(
    Story, HouseMarkers,
    testing::Values(
        MarkerCase{"BeforeTheIntroNothing", true, false, {}, {}, {}, false},
        MarkerCase{"BeforeTheIntroNotEvenBoughtOnes", true, false, {2}, {}, {}, false},
        MarkerCase{"AfterTheIntroTheHomeAndEverySale", false, false, {}, {0}, {0, 1, 2, 3, 4, 5, 6}, true},
        MarkerCase{"BoughtHousesAreMine", false, false, {0, 6}, {0, 1, 7}, {1, 2, 3, 4, 5}, true},
        MarkerCase{"DuringAMissionNoSales", false, true, {3}, {0, 4}, {}, true}),
    [](const testing::TestParamInfo<MarkerCase>& i) { return std::string(i.param.name); });

// ---- the panels -------------------------------------------------------------------------------

struct PanelCase
{
    const char* name;
    float language;
    int moneys;
    bool offer; // else the shortfall
    // The button text is compared only when the offer is expected, so the shortfall cases leave it
    // empty.
    const char *message, *button;
};

class BuyPanels : public Houses, public testing::WithParamInterface<PanelCase>
{
};

TEST_P(BuyPanels, StandingInTheMarkerOffersTheHouseOrSaysWhatItCosts)
{
    const PanelCase& c = GetParam();
    PlayerPrefs::SetFloat(keys::language, c.language);
    controller()->houses_price[2] = 1000;
    // The wallet is filled before the wait, because the marker judges it at its timed check and
    // not at the moment the player steps in.
    Garage_controller::moneys = c.moneys;
    app->seconds(1.1f); // the marker's money check
    stepIntoBuyMarker(2);
    EXPECT_EQ(shown("PanelBuyHouse"), c.offer);
    EXPECT_EQ(shown("PanelNoMoney"), !c.offer);
    EXPECT_EQ(text(c.offer ? "TextBuyHouse" : "TextNoMoney"), c.message);
    if (c.offer) EXPECT_EQ(text("TextButtonBuy"), c.button);
    EXPECT_EQ(shown("Marker_buy_house_2/Marker_buy_yes"), c.offer);
    EXPECT_EQ(shown("Marker_buy_house_2/Marker_buy_nomoney"), !c.offer);
    // Holds the house whose marker the player stands in, despite the name: it is 2 in the
    // shortfall cases as well, where nothing can be bought.
    EXPECT_EQ(controller()->current_house_purchased, 2);

    place(kAwayFromHouses);
    app->frames(2);
    EXPECT_FALSE(shown("PanelBuyHouse")) << "stepping out closes both";
    EXPECT_FALSE(shown("PanelNoMoney"));
}

// The amounts sit on either side of the limit: 999 against a price of 1000 is refused, while
// exactly 1000 is enough.
INSTANTIATE_TEST_SUITE_P(
    Houses, BuyPanels,
    testing::Values(PanelCase{"ShortByOneEnglish", 0.0f, 999, false, "Not enough money (1000)", ""},
                    PanelCase{"ShortByOneRussian", 1.0f, 999, false, "Не хватает денег (1000)", ""},
                    PanelCase{"ExactlyThePriceEnglish", 0.0f, 1000, true, "Buy this house for: 1000?", "Buy"},
                    PanelCase{"ExactlyThePriceRussian", 1.0f, 1000, true, "Купить недвижимость за: 1000?",
                              "Купить"}),
    [](const testing::TestParamInfo<PanelCase>& i) { return std::string(i.param.name); });

TEST_F(Houses, AnUnknownLanguageLeavesTheWordsAsTheyWere)
{
    controller()->houses_price[4] = 700;
    controller()->House_controller_status(4, 0); // English, from SetUp
    PlayerPrefs::SetFloat(keys::language, 3.0f);
    // The price changes along with the language so that a rewrite would show. Had the text been
    // written again in either language it would read 900, so the old 700 proves it was left alone.
    controller()->houses_price[4] = 900;
    controller()->House_controller_status(4, 0);
    EXPECT_EQ(text("TextNoMoney"), "Not enough money (700)");
    EXPECT_TRUE(shown("PanelNoMoney")) << "the panel still opens";
}

TEST_F(Houses, InTheFirstSecondTheMarkerHasNotLookedAtTheWallet)
{
    Garage_controller::moneys = 1000000;
    GameObject* marker = named("Marker_buy_house_1");
    controller()->Check_purchased_houses();
    marker->setActive(false); // as a mission start hides it
    marker->setActive(true);  // and its end shows it again: the check starts over
    // No frame runs between showing the marker and this line, so the flag is read before a new
    // money check can happen.
    EXPECT_FALSE(marker->getComponent<Buy_marker>()->buy_yes);
    app->seconds(1.1f);
    EXPECT_TRUE(marker->getComponent<Buy_marker>()->buy_yes) << "the money check runs again once shown";
}

// ---- buying -----------------------------------------------------------------------------------

TEST_F(Houses, BuyingHouseThreeTakesThePriceSavesItAndMakesItMine)
{
    const int price = controller()->houses_price[3];
    // The 250 on top makes the expected remainder independent of the price in the content.
    Garage_controller::moneys = price + 250;
    app->seconds(1.1f);
    stepIntoBuyMarker(3);
    ASSERT_TRUE(shown("PanelBuyHouse"));
    // The press goes through the real button, so its wiring to the controller is tested too. The
    // wallet test calls the handler directly.
    const ui::Found<ui::Button> buy = ui::FindButton("Button_buy_house");
    ASSERT_TRUE(buy) << buy.reason;
    const ui::Outcome click = ui::Click(*buy.widget);
    ASSERT_TRUE(click) << click.reason;

    EXPECT_EQ(Garage_controller::moneys, 250);
    // The default of -1 tells a balance that was never saved from one that was.
    EXPECT_EQ(PlayerPrefs::GetInt(keys::moneys_save, -1), 250);
    // Written out literally, so a changed save key fails here. The same house has three numbers:
    // sale 3, saved key 05 and my-house marker 4.
    EXPECT_EQ(PlayerPrefs::GetInt("house05_purchased", 0), 1);
    EXPECT_FALSE(shown("Marker_buy_house_3"));
    EXPECT_TRUE(shown("Marker_my_house_4"));
    for (int n : {0, 1, 2, 4, 5, 6})
        EXPECT_TRUE(shown("Marker_buy_house_" + std::to_string(n))) << n;
    EXPECT_FALSE(shown("PanelBuyHouse")) << "the offer closes with the purchase";
    EXPECT_FALSE(shown("PanelNoMoney"));
    // The notice is looked for one frame later, while the checks above read what the click itself
    // left behind.
    app->frames(1);
    EXPECT_TRUE(shown("ui_panel_find_drop")) << "the garage's bought-house notice";
    EXPECT_EQ(text("text_drop_unlock"), "Purchased !");
}

TEST_F(Houses, AWalletThatFellBelowThePriceSinceTheCheckBuysNothing)
{
    const int price = controller()->houses_price[0];
    Garage_controller::moneys = price;
    app->seconds(1.1f);
    stepIntoBuyMarker(0);
    ASSERT_TRUE(shown("PanelBuyHouse"));
    Garage_controller::moneys = price - 1; // spent in the same second, before the press
    // The offer is still open from the earlier check, so this shows that the press compares the
    // wallet with the price again and swaps the offer for the shortfall.
    controller()->Button_buy_house();
    EXPECT_EQ(Garage_controller::moneys, price - 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("house02_purchased"));
    EXPECT_TRUE(shown("Marker_buy_house_0"));
    EXPECT_FALSE(shown("PanelBuyHouse"));
    EXPECT_TRUE(shown("PanelNoMoney"));
    EXPECT_EQ(text("TextNoMoney"), "Not enough money (" + std::to_string(price) + ")");
}

TEST_F(Houses, AMissionBeginningUnderThePlayersFeetClosesTheOffer)
{
    Garage_controller::moneys = controller()->houses_price[5];
    app->seconds(1.1f);
    stepIntoBuyMarker(5);
    ASSERT_TRUE(shown("PanelBuyHouse"));
    Mission_controller::MissionActive = true;
    // The flag has to be set first, since this call reads it. No frame follows, so the call itself
    // must close the panel.
    controller()->Check_purchased_houses(); // as the mission controller does when a mission starts
    EXPECT_FALSE(shown("Marker_buy_house_5"));
    EXPECT_FALSE(shown("PanelBuyHouse")) << "no buying a house whose marker has gone";
}

TEST_F(Houses, PricesComeFromTheContentAndRiseFromHouseToHouse)
{
    const auto& houses =
        app->scene().findAny("Houses_controller")->getComponent<HousesController>()->houses_price;
    ASSERT_EQ(houses.size(), 7u);
    for (size_t n = 0; n < houses.size(); ++n)
    {
        // The town's list is shifted by one against the sales: sale 0 is compared with entry 1 and
        // sale 6 with entry 7.
        EXPECT_EQ(houses[n], town::Town().houses[n + 1].price) << n;
        if (n > 0) EXPECT_GT(houses[n], houses[n - 1]) << n;
    }
}

// ---- the doors and the rooms ------------------------------------------------------------------

TEST_F(Houses, WalkingThroughADoorGoesInWithAFadeAndTheRoomLightsUp)
{
    auto* garage = named("Garage_controller")->getComponent<Garage_controller>();
    auto* lights = named("Lights_controller")->getComponent<Base_lights>();
    app->seconds(1.0f); // the start's fade is over
    // Fatal, because a fade already running would let the later check pass without the door having
    // started one.
    ASSERT_FALSE(garage->BlackOutDisplay_action);
    ASSERT_FALSE(shown("Room_light_5"));
    ASSERT_TRUE(shown("Minimap_mask"));

    // The door names tell the side they stand on: the "out" door leads to the In point, and the
    // "in" door further down leads back to the Out point.
    place(named("Door_house_5_out")->transform().position() + Vector3(0, -1.1f, 0));
    app->frames(2);
    const Vector3 in = named("In_point_house_5")->transform().position();
    EXPECT_LT(engine::Distance(player()->transform().position(), in), 0.3f);
    EXPECT_TRUE(garage->BlackOutDisplay_action) << "the fade hides the jump";
    app->frames(3);
    EXPECT_TRUE(shown("Room_light_5"));
    EXPECT_FALSE(shown("Minimap_mask"));
    EXPECT_FALSE(shown("Minimap_template"));
    joystick::Joystick::inject(0.0f, 0.3f); // a few steps in: the feet find the interior floor
    app->seconds(2.5f);
    joystick::Joystick::inject(0.0f, 0.0f);
    app->seconds(1.1f); // and the light glides down in a second
    EXPECT_NEAR(render::Environment::current().ambientIntensity, lights->Global_light_interitor, 1e-3f);

    place(named("Door_house_5_in")->transform().position() + Vector3(0, -1.1f, 0));
    app->frames(3);
    const Vector3 out = named("Out_point_house_5")->transform().position();
    EXPECT_LT(engine::Distance(player()->transform().position(), out), 0.3f);
    EXPECT_FALSE(shown("Room_light_5"));
    EXPECT_TRUE(shown("Minimap_mask"));
    EXPECT_TRUE(shown("Minimap_template"));
}

TEST_F(Houses, DrivingIntoADoorDoesNothing)
{
    GameControl::driving = true; // the player sits in the car
    const Vector3 door = named("Door_house_1_out")->transform().position() + Vector3(0, -1.1f, 0);
    place(door);
    app->frames(3);
    // The distance is far beyond the 0.3 allowed for an arrival in the walking test, so a player
    // who had gone in could not pass.
    EXPECT_GT(
        engine::Distance(player()->transform().position(), named("In_point_house_1")->transform().position()),
        5.0f);
    // The player is left standing in the doorway as the flag clears, so the next check also covers
    // that: neither the car's arrival nor the end of driving may take the player in.
    GameControl::driving = false;
    GameObject* car = named("main_game_car");
    const Vector3 parked = car->transform().position();
    car->transform().setPosition(door + Vector3(0, 0.3f, 0));
    app->frames(3);
    EXPECT_GT(
        engine::Distance(player()->transform().position(), named("In_point_house_1")->transform().position()),
        5.0f)
        << "the car in the doorway takes nobody in";
    // SetUp does not move the car, so it is put back here for the tests that share this town. The
    // checks above are non-fatal, so this runs even when they fail.
    car->transform().setPosition(parked);
    app->frames(2);
}

} // namespace
