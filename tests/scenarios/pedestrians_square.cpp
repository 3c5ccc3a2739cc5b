// Across Fountain Square on foot, in the built town (content/scripts/walk_through_the_square.txt):
// every frame of the walk, the people of the square keep clear of the player's body.
#include "BuildPaths.h"
#include "app/ScriptPlatform.h"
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
#include <map>
#include <set>
#include <sstream>

namespace
{

// Measures, after every frame the player stands on the square, how close each pedestrian's body
// comes to the player's: the gap between the two capsules across the ground. Once the man is
// under way among them, it puts him 5 m ahead of a walker who is not going his way, so that
// however the walkers' random walk went, one of them meets him nearly head on and has to step
// round him.
struct SquareWatch : engine::AppService
{
    float smallestGap = INFINITY;
    std::set<const AICharacterControl*> passedClose; // came within 4 m of the player's centre
    int framesOnSquare = 0;
    bool anyFrightened = false;
    bool linedUp = false;
    engine::Vector3 lastPlayer;
    std::map<const AICharacterControl*, engine::Vector3> lastPeople;

    static bool OnSquare(const engine::Vector3& at)
    {
        return at.x >= 979 && at.x <= 1062 && at.z >= 889 && at.z <= 985; // Fountain Square
    }

    void lineUp(engine::GameObject& man, const engine::Vector3& at, engine::Scene& s)
    {
        const engine::Vector3 walk = at - lastPlayer;
        const float stride = std::hypot(walk.x, walk.z);
        if (stride < 0.5f / 60.0f) return; // not walking yet
        for (AICharacterControl* p : s.findObjectsOfType<AICharacterControl>())
        {
            const engine::Vector3 there = p->transform().position();
            const auto last = lastPeople.find(p);
            if (last == lastPeople.end() || !OnSquare(there)) continue;
            const engine::Vector3 v = there - last->second;
            const float step = std::hypot(v.x, v.z);
            if (step < 0.5f / 60.0f) continue; // standing
            if ((v.x * walk.x + v.z * walk.z) / (step * stride) > 0.3f) continue; // going his way
            const engine::Vector3 ahead(there.x + v.x / step * 5.0f, at.y, there.z + v.z / step * 5.0f);
            if (!OnSquare(ahead)) continue;
            man.transform().setPosition(ahead);
            app::script::SettleBody(man);
            linedUp = true;
            return;
        }
    }

    void afterFrame(engine::Scene& s) override
    {
        engine::GameObject* man = s.findAny("main_character_man");
        if (!man || !man->activeInHierarchy()) return;
        const engine::Vector3 at = man->transform().position();
        if (OnSquare(at))
        {
            ++framesOnSquare;
            if (!linedUp && framesOnSquare > 60) lineUp(*man, at, s);
            const float mine = man->getComponent<physics::CapsuleCollider>()->radius();
            for (AICharacterControl* p : s.findObjectsOfType<AICharacterControl>())
            {
                const engine::Vector3 d = p->transform().position() - at;
                const float across = std::hypot(d.x, d.z);
                if (across > 4.0f) continue; // too far to matter
                const float theirs = p->gameObject().getComponent<physics::CapsuleCollider>()->radius();
                smallestGap = std::min(smallestGap, across - mine - theirs);
                passedClose.insert(p);
                anyFrightened = anyFrightened || p->fear;
            }
        }
        lastPlayer = man->transform().position();
        for (AICharacterControl* p : s.findObjectsOfType<AICharacterControl>())
            lastPeople[p] = p->transform().position();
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
    ASSERT_TRUE(watch->linedUp) << "nobody walked the square to meet him";
    EXPECT_GE(watch->passedClose.size(), 1u) << "the walk met the square's people";
    EXPECT_LT(watch->smallestGap, 1.5f) << "somebody passed close by";
    EXPECT_GT(watch->smallestGap, 0.1f) << "a pedestrian touched the player's body";
    EXPECT_FALSE(watch->anyFrightened);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace
