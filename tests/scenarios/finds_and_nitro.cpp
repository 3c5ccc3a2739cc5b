// The finds as a player makes them, in the built game: the first part drop shows the part-found
// panel and puts wheel set 3 on sale in the garage; all twenty secret packs pay their bonuses and
// unlock nitro, whose button comes up in the car; a boost takes the car past its top speed.
#include "RunGame.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace
{

TEST(FindsScenario, DropOneUnlocksWheelSetThreeAndTheTwentyPacksUnlockNitro)
{
    std::ifstream in(KEL_SOURCE_DIR "/content/scripts/finds_and_nitro.txt");
    ASSERT_TRUE(in) << "the finds script is missing";
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto run = scenarios::RunScript(script, {"--seed", "1", "--scene", "2"});
    ASSERT_EQ(run.status, 0) << run.out;

    std::map<std::string, std::vector<nlohmann::json>> dumps; // by the name at the end of the path
    std::vector<std::string> shared;
    std::vector<nlohmann::json> prefs;
    for (const auto& l : run.lines)
    {
        ASSERT_TRUE(l.is_object()) << run.out;
        ASSERT_FALSE(l.contains("error")) << l.dump();
        const std::string command = l.value("command", "");
        if (command == "dump")
        {
            const std::string path = l.value("path", "");
            dumps[path.substr(path.rfind('/') + 1)].push_back(l);
        }
        else if (command == "shared")
            shared.push_back(l.value("name", "") + "=" + l.value("value", ""));
        else if (command == "dumpprefs")
            prefs.push_back(l["prefs"]);
    }
    auto active = [&](const char* name, size_t i = 0)
    {
        return dumps.at(name).at(i).value("activeInHierarchy", false);
    };
    auto hasKey = [](const nlohmann::json& p, const std::string& key)
    {
        for (const auto& e : p)
            if (e["key"] == key) return true;
        return false;
    };

    ASSERT_EQ(dumps.count("Rating_terminal"), 1u) << "the terminal stands at one of its places";

    // drop 1: the panel, the saved unlock, and the garage's wheel set 3 card for sale
    EXPECT_TRUE(active("ui_panel_find_drop"));
    EXPECT_EQ(dumps.at("text_drop_unlock")[0].value("text", ""), "Unlocked !");
    ASSERT_EQ(prefs.size(), 2u);
    EXPECT_TRUE(hasKey(prefs[0], "unlock_wheel3_save"));
    EXPECT_FALSE(active("Image_block_corner_wheel3")) << "no lock on wheel set 3";
    EXPECT_TRUE(active("Image_block_corner_wheel4")) << "wheel set 4 is still locked";
    EXPECT_TRUE(active("button_select_wheel_03"));
    EXPECT_TRUE(dumps.at("button_select_wheel_03")[0].value("interactable", false));
    EXPECT_FALSE(dumps.at("text_cost_moneys_wheel3")[0].value("text", "").empty()) << "it has its price";

    // the packs: the count, the two bonuses, nitro unlocked and saved, each pack's own key
    const std::vector<std::string> wanted = {"Nitro.nitro_unlocked=false", "Garage_controller.secretpack=20",
                                             "Garage_controller.moneys=6000", "Nitro.nitro_unlocked=true",
                                             "GameControl.driving=true"};
    EXPECT_EQ(shared, wanted);
    EXPECT_TRUE(hasKey(prefs[1], "nitro_unlocked"));
    for (int n = 1; n <= 20; ++n)
        EXPECT_TRUE(hasKey(prefs[1], "check_get_secretpack_" + std::to_string(n))) << "pack " << n;

    // the button: hidden before the hunt, shown in the car after it
    ASSERT_EQ(dumps.at("Nitro_begin").size(), 2u);
    EXPECT_FALSE(active("Nitro_begin", 0));
    EXPECT_TRUE(active("Nitro_begin", 1));

    // at the top speed, then the boost with its bar and both effects, and faster than before
    const auto& car = dumps.at("main_game_car");
    ASSERT_EQ(car.size(), 3u);
    const float before = car[0].value("speedKmh", 0.0f), top = car[1].value("speedKmh", 0.0f);
    const float boosted = car[2].value("speedKmh", 0.0f);
    EXPECT_GT(top, 88.0f) << "near the first level's 95 km/h";
    EXPECT_LE(top, 96.0f);
    EXPECT_LT(top - before, 5.0f) << "the car had all but stopped gaining";
    EXPECT_TRUE(active("nitro_panel"));
    EXPECT_TRUE(active("nitro_effect_1"));
    EXPECT_TRUE(active("nitro_effect_2"));
    EXPECT_GT(boosted, 105.0f) << "past the old top speed";
}

} // namespace
