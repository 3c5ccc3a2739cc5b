// Under a display: the built game in a window, a player at the buy markers and in three houses.
// The offer of the first house for sale (English), the shortfall at the second (Russian), and the
// rooms of a studio, a dining room and the family home, each entered through its front door, are
// saved next to the build (houses_<name>.png) for a person to look at.
#include "BuildPaths.h"
#include "scenarios/RunGame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{

// A dump names the object by its whole path from the root; name is its last part or parts.
bool Names(const std::string& path, const std::string& name)
{
    const std::string end = "/" + name;
    return path == name ||
           (path.size() > end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0);
}

nlohmann::json Dump(const scenarios::GameRun& run, const std::string& path, int nth = 0)
{
    for (const auto& l : run.lines)
        if (l.is_object() && l.value("command", "") == "dump" && Names(l.value("path", ""), path) &&
            nth-- == 0)
            return l;
    return {};
}

TEST(HousesWindow, TheBuyPanelsAndThreeRooms)
{
#ifdef KEL_SANITIZE
    GTEST_SKIP() << "the GL driver is out of the sanitizers' sight";
#endif
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const std::string dir = KEL_BINARY_DIR;
    const char* shots[] = {"offer", "shortfall", "interior_studio", "interior_dining", "interior_family"};
    for (const char* s : shots)
        std::filesystem::remove(dir + "/houses_" + s + ".png");
    const std::string script = "setpref int intro_mission 1\n"
                               "setpref int missioncounter 3\n"
                               "setpref int sexual_character 1\n"
                               "setpref float language 0\n"
                               "setpref int moneys_save 20000\n"
                               "scene 2\n"
                               "wait 2.5\n"
                               // the first house for sale, on Shore Road: affordable
                               "teleport main_character_man 812.5 20.6 538.5 180\n"
                               "wait 0.6\n"
                               "dump PanelBuyHouse\n"
                               "screenshot " +
                               dir +
                               "/houses_offer.png\n"
                               // the second, on Clinic Street, in Russian: 20000 is not enough
                               "setpref float language 1\n"
                               "teleport main_character_man 941 20.6 658.5 180\n"
                               "wait 0.6\n"
                               "dump PanelNoMoney\n"
                               "screenshot " +
                               dir +
                               "/houses_shortfall.png\n"
                               // through three front doors
                               "teleport main_character_man 812.5 20.4 544.2 0\n"
                               "wait 1.6\n"
                               "dump Room_light_1\n"
                               "screenshot " +
                               dir +
                               "/houses_interior_studio.png\n"
                               "teleport main_character_man 941 20.4 664.2 0\n"
                               "wait 1.6\n"
                               "dump Room_light_2\n"
                               "screenshot " +
                               dir +
                               "/houses_interior_dining.png\n"
                               "teleport main_character_man 1467.2 20.4 566.5 90\n"
                               "wait 1.6\n"
                               "dump Room_light_0\n"
                               "screenshot " +
                               dir +
                               "/houses_interior_family.png\n"
                               "quit\n";
    const auto run = scenarios::RunScript(script, {"--seed", "1", "--window", "1280x720"}, {}, false);
    ASSERT_EQ(run.status, 0) << run.out;
    for (const auto& l : run.lines)
        ASSERT_FALSE(l.contains("error")) << l.dump();
    EXPECT_TRUE(Dump(run, "PanelBuyHouse")["activeInHierarchy"].get<bool>()) << run.out;
    EXPECT_TRUE(Dump(run, "PanelNoMoney")["activeInHierarchy"].get<bool>()) << run.out;
    for (const char* light : {"Room_light_1", "Room_light_2", "Room_light_0"})
        EXPECT_TRUE(Dump(run, light)["activeInHierarchy"].get<bool>()) << light << " is off: not in the room";
    for (const char* s : shots)
    {
        const std::string file = dir + "/houses_" + s + ".png";
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        // a drawn room or street compresses far worse than a flat colour or a black frame
        EXPECT_GT(std::filesystem::file_size(file), 30000u) << file;
    }
}

} // namespace
