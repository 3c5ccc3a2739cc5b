// Coins collected as a player collects them, in the built game: four coins on foot along Station
// Road's pavement, then, in the car, thirty-six coins along Shore Road, Clinic Street and Station
// Road. The car is placed 4.5 m short of each coin and driven through it (a whole drive between
// them would spend minutes on the road for nothing the coins care about). After every leg the
// wallet and its saved totals agree, and what changed is one pick-up's worth.
#include "BuildPaths.h"
#include "RunGame.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

struct Leg
{
    std::string who;     // the path of the object dumped at the leg's end
    float x = 0.0f;      // where it ended up
    int moneys = 0;      // Garage_controller.moneys
    int gold_parts = 0;  // Garage_controller.gold_parts
    int moneys_save = 0; // the saved totals (0 when missing)
    int goldparts_save = 0;
    bool savedMoney = false;
    long long frame = 0, prefsFrame = -1;
};

std::vector<Leg> Legs(const scenarios::GameRun& run)
{
    std::vector<Leg> legs;
    Leg leg;
    for (const auto& l : run.lines)
    {
        if (!l.is_object()) continue;
        const std::string command = l.value("command", "");
        if (command == "dump")
        {
            leg = Leg{};
            leg.who = l.value("path", "");
            leg.x = l["position"][0].get<float>();
        }
        else if (command == "shared" && l.value("name", "") == "Garage_controller.moneys")
        {
            leg.moneys = std::stoi(l["value"].get<std::string>());
            leg.frame = l.value("frame", 0LL);
        }
        else if (command == "shared" && l.value("name", "") == "Garage_controller.gold_parts")
            leg.gold_parts = std::stoi(l["value"].get<std::string>());
        else if (command == "dumpprefs")
        {
            for (const auto& e : l["prefs"])
            {
                if (e["key"] == "moneys_save")
                {
                    leg.moneys_save = e["value"].get<int>();
                    leg.savedMoney = true;
                }
                if (e["key"] == "goldparts_save") leg.goldparts_save = e["value"].get<int>();
            }
            leg.prefsFrame = l.value("frame", 0LL);
            legs.push_back(leg);
        }
    }
    return legs;
}

TEST(CoinsScenario, OnFootAndByCarTheWalletAndItsSaveAgreeAfterEveryPickUp)
{
    std::ifstream in(KEL_SOURCE_DIR "/content/scripts/coins_route.txt");
    ASSERT_TRUE(in) << "the coins script is missing";
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto run = scenarios::RunScript(script, {"--seed", "1", "--scene", "2"});
    ASSERT_EQ(run.status, 0) << run.out;
    for (const auto& l : run.lines)
        ASSERT_FALSE(l.contains("error")) << l.dump();

    const std::vector<Leg> legs = Legs(run);
    ASSERT_EQ(legs.size(), 40u) << run.out;
    int onFoot = 0, byCar = 0, prevMoney = 0, prevGold = 0;
    for (size_t i = 0; i < legs.size(); ++i)
    {
        const Leg& g = legs[i];
        const bool walking = g.who.find("main_character_man") != std::string::npos;
        ASSERT_EQ(walking, i < 4) << "four legs on foot, then the car: " << g.who;
        EXPECT_EQ(g.frame, g.prefsFrame) << "the wallet and the store are read in one frame";
        EXPECT_EQ(g.moneys, g.moneys_save) << "leg " << i;
        EXPECT_EQ(g.gold_parts, g.goldparts_save) << "leg " << i;
        EXPECT_TRUE(g.moneys == 0 || g.savedMoney) << "leg " << i << ": money with no saved total";

        const int paid = g.moneys - prevMoney, found = g.gold_parts - prevGold;
        const bool coin = paid >= 30 && paid <= 64 && found == 0;
        const bool goldPart = paid == 0 && found == 1;
        EXPECT_TRUE((paid == 0 && found == 0) || coin || goldPart)
            << "leg " << i << ": one pick-up at most, paid " << paid << ", gold parts " << found;
        if (coin || goldPart) ++(walking ? onFoot : byCar);
        prevMoney = g.moneys;
        prevGold = g.gold_parts;
    }
    EXPECT_GE(onFoot, 1) << "walking collects";
    EXPECT_GE(byCar, 20) << "driving collected fewer than 20 of 36 coins";

    // they went through the coins, they were not put on them: each leg starts 3 m (on foot) or
    // 4.5 m (the car's middle) short of its coin and ends past it
    const std::vector<float> walkCoinsX = {715, 803, 891, 1067};
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(legs[i].x, walkCoinsX[i] + 0.5f) << "walk " << i;
}

} // namespace
