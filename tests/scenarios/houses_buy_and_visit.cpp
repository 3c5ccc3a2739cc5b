// A house bought and visited in the built game: with enough money the player walks into the first
// house's buy marker, the offer shows its price, the buy button takes the price, saves the house
// and marks it as the player's; through the front door the player comes out in the room with its
// light on and the minimap hidden, and back through it stands on the doorstep again.
#include "BuildPaths.h"
#include "RunGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
using scenarios::Dumps;

float Distance2D(const nlohmann::json& position, float x, float z)
{
    return std::hypot(position[0].get<float>() - x, position[2].get<float>() - z);
}

TEST(HousesScenario, BuyTheFirstHouseWalkInAndOut)
{
    std::ifstream in(KEL_SOURCE_DIR "/content/scripts/house_buy_and_visit.txt");
    ASSERT_TRUE(in) << "the house script is missing";
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto run = scenarios::RunScript(script, {"--seed", "1", "--screen", "1280x720"});
    ASSERT_EQ(run.status, 0) << run.out;
    for (const auto& l : run.lines)
        ASSERT_FALSE(l.contains("error")) << l.dump();

    const auto green = Dumps(run, "Marker_buy_house_0/Marker_buy_yes");
    ASSERT_EQ(green.size(), 1u) << run.out;
    EXPECT_TRUE(green[0]["activeInHierarchy"].get<bool>()) << "20000 buys the first house";

    const auto offer = Dumps(run, "PanelBuyHouse");
    ASSERT_EQ(offer.size(), 2u);
    EXPECT_TRUE(offer[0]["activeInHierarchy"].get<bool>()) << "standing in the marker";
    EXPECT_FALSE(offer[1]["activeInHierarchy"].get<bool>()) << "closed once bought";
    const auto words = Dumps(run, "TextBuyHouse");
    ASSERT_EQ(words.size(), 1u);
    const std::string text = words[0]["text"].get<std::string>();
    ASSERT_EQ(text.rfind("Buy this house for: ", 0), 0u) << text;
    const int price = std::stoi(text.substr(20));
    EXPECT_GT(price, 0);

    int money = -1, saved = -1, house = 0;
    for (const auto& l : run.lines)
    {
        if (!l.is_object()) continue;
        if (l.value("command", "") == "shared") money = std::stoi(l["value"].get<std::string>());
        if (l.value("command", "") == "dumpprefs")
            for (const auto& e : l["prefs"])
            {
                if (e["key"] == "moneys_save") saved = e["value"].get<int>();
                if (e["key"] == "house02_purchased") house = e["value"].get<int>();
            }
    }
    EXPECT_EQ(money, 20000 - price);
    EXPECT_EQ(saved, 20000 - price);
    EXPECT_EQ(house, 1) << "the first house for sale is saved as bought";
    EXPECT_FALSE(Dumps(run, "Marker_buy_house_0")[0]["activeInHierarchy"].get<bool>());
    EXPECT_TRUE(Dumps(run, "Marker_my_house_1")[0]["activeInHierarchy"].get<bool>());
    EXPECT_EQ(Dumps(run, "text_drop_unlock")[0]["text"], "Purchased !");

    const auto man = Dumps(run, "main_character_man");
    ASSERT_EQ(man.size(), 3u);
    EXPECT_LT(Distance2D(man[0]["position"], 812.5f, 538.5f), 1.2f) << "in the marker";
    // in the room, which lies under the street
    EXPECT_LT(man[1]["position"][1].get<float>(), 8.0f) << man[1].dump();
    EXPECT_LT(Distance2D(man[1]["position"], 809.7f, 555.5f), 3.0f) << man[1].dump();
    // and out in front of the door again, a few steps from the doorstep
    EXPECT_GT(man[2]["position"][1].get<float>(), 19.5f) << man[2].dump();
    EXPECT_LT(Distance2D(man[2]["position"], 812.5f, 541.8f), 5.0f) << man[2].dump();
    EXPECT_LT(man[2]["position"][2].get<float>(), 544.0f) << "on the street side of the door";

    const auto light = Dumps(run, "Room_light_1");
    const auto mask = Dumps(run, "Minimap_mask");
    ASSERT_EQ(light.size(), 2u);
    ASSERT_EQ(mask.size(), 2u);
    EXPECT_TRUE(light[0]["activeInHierarchy"].get<bool>()) << "the room lights up";
    EXPECT_TRUE(Dumps(run, "Lamp_glow_1")[0]["activeInHierarchy"].get<bool>()) << "and its lamp";
    EXPECT_FALSE(mask[0]["activeInHierarchy"].get<bool>()) << "no minimap indoors";
    EXPECT_FALSE(light[1]["activeInHierarchy"].get<bool>()) << "dark again once left";
    EXPECT_TRUE(mask[1]["activeInHierarchy"].get<bool>());
}

} // namespace
