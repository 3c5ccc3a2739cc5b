// The town's places live in its content alone: a new game puts the player where the content's
// "player_start" says, so moving it in the content moves the start.
#include "core/Game_controller.h"
#include "scenes/templates/Templates.h"
#include "scenes/town/TownData.h"
#include "support/WiredTown.h"

#include "platform/engine/GameObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(TownPlaces, MovingTheStartInTheContentMovesWhereANewGameBegins)
{
    // a copy of the town's content with the start 10 m further along the platform
    const fs::path dir = testing_support::FreshDir("town-places");
    for (const auto& entry : fs::directory_iterator(town::ContentDir() + "/town"))
        fs::copy_file(entry.path(), dir / entry.path().filename());
    std::string places = ReadAll(dir / "places.json");
    const std::string start = "\"player_start\": {\"pos\": [648.2, 22.9, 1019.7]";
    const size_t at = places.find(start);
    ASSERT_NE(at, std::string::npos) << "the content's start place moved; update this test's copy";
    places.replace(at, start.size(), "\"player_start\": {\"pos\": [648.2, 22.9, 1029.7]");
    std::ofstream(dir / "places.json") << places;

    std::string error;
    const std::optional<town::TownData> moved = town::LoadTown(dir.string(), error);
    ASSERT_TRUE(moved) << error;
    town::TownOptions options = testing_support::WithoutNavigation();
    options.data = &*moved;
    testing_support::WiredTown app("town-places", {}, options);
    app.frames(2);

    auto* controller = app.scene().findAny("Game_controller")->getComponent<Game_controller>();
    ASSERT_TRUE(controller);
    EXPECT_LT(engine::Distance(controller->places.new_game_player.position, {648.2f, 22.9f, 1029.7f}), 1e-3f);
    engine::GameObject* man = app.scene().findAny(templates::kManName);
    ASSERT_TRUE(man);
    // the new game set him down there; the first airborne step of a run nudges him under 1 m
    const engine::Vector3 p = man->transform().position();
    EXPECT_NEAR(p.x, 648.2f, 1.0f);
    EXPECT_NEAR(p.z, 1029.7f, 1.0f);
    fs::remove_all(dir);
}

} // namespace
