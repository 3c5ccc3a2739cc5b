// Across Fountain Square on foot, in the built town (content/scripts/walk_through_the_square.txt):
// every frame of the walk, the people of the square keep clear of the player's body.
#include "BuildPaths.h"
#include "app/ScriptRunner.h"
#include "scenes/Scenes.h"
#include "support/TestApp.h"
#include "world/AICharacterControl.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/ui/UiService.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace
{

// Measures, after every frame the player stands on the square, how close each pedestrian's body
// comes to the player's: the gap between the two capsules across the ground.
struct SquareWatch : engine::AppService
{
    float smallestGap = INFINITY;
    std::set<const AICharacterControl*> passedClose; // came within 4 m of the player's centre
    int framesOnSquare = 0;
    bool anyFrightened = false;

    void afterFrame(engine::Scene& s) override
    {
        engine::GameObject* man = s.findAny("main_character_man");
        if (!man || !man->activeInHierarchy()) return;
        const engine::Vector3 at = man->transform().position();
        if (at.x < 979 || at.x > 1062 || at.z < 889 || at.z > 985) return; // Fountain Square
        ++framesOnSquare;
        const float mine = man->getComponent<physics::CapsuleCollider>()->radius();
        for (AICharacterControl* p : s.findObjectsOfType<AICharacterControl>())
        {
            const engine::Vector3 d = p->transform().position() - at;
            const float across = std::hypot(d.x, d.z);
            if (across > 4.0f) continue; // too far to matter
            const float theirs = p->gameObject().getComponent<physics::CapsuleCollider>()->radius();
            smallestGap = std::min(smallestGap, across - mine - theirs);
            if (across < 4.0f) passedClose.insert(p);
            anyFrightened = anyFrightened || p->fear;
        }
    }
};

TEST(PedestrianScenario, PeopleOfTheSquareWalkAroundThePlayer)
{
    std::ifstream in(KEL_SOURCE_DIR "/content/scripts/walk_through_the_square.txt");
    ASSERT_TRUE(in);
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    const std::string dir = testing_support::FreshDir("square");
    engine::AppConfig config = engine::AppConfig::Headless(dir, 1);
    config.firstScene = 2;
    engine::Application::Start(config);
    ui::StartService();
    scenes::RegisterAll();
    auto watch = std::make_shared<SquareWatch>();
    engine::Application::AddService(watch);
    std::ostringstream out;
    engine::Application::AddService(std::make_shared<app::ScriptRunner>(script, out));
    ASSERT_EQ(engine::Application::Run(), 0) << out.str();

    std::istringstream lines(out.str());
    nlohmann::json walked;
    for (std::string line; std::getline(lines, line);)
    {
        const nlohmann::json j = nlohmann::json::parse(line);
        ASSERT_FALSE(j.contains("error")) << line;
        if (j.value("path", "") == "main_character_man") walked = j;
    }
    ASSERT_FALSE(walked.is_null()) << out.str();
    EXPECT_GT(walked["position"][0].get<float>(), 1020.0f) << "he crossed the square's middle";
    EXPECT_GT(watch->framesOnSquare, 60 * 15);
    EXPECT_GE(watch->passedClose.size(), 3u) << "the walk met the square's people";
    EXPECT_GT(watch->smallestGap, 0.1f) << "a pedestrian touched the player's body";
    EXPECT_FALSE(watch->anyFrightened);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace
