// The prompt display on a small scene: requests taken, opened a second later with the bell,
// closed ten seconds after that; replacing, waiting, getting into the car, the garage's close
// countdown; the catalogue of twelve prompts in both languages.
#include "PromptFixture.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <vector>

using namespace prompts_test;

namespace
{

// What happens at a moment of a timeline.
enum class Act
{
    Raise,        // prompt_active, prompt_stopactive and the number: the usual request
    RaiseWaiting, // prompt_active and the number only, as the start-prompt zone raises
    Number,       // only the number changes
    GetIn,        // getting into the car: prompt_stopactive only
    LeaveGarage,  // the garage's close-in-10-s request
};
struct Event
{
    float at;
    Act act;
    int number = 0;
};
// At a moment: the window shows prompt `shows` (by its English body), or is closed (-1).
struct Check
{
    float at;
    int shows;
};
struct Timeline
{
    const char* name;
    std::vector<Event> events;
    std::vector<Check> checks;
    int openings; // bells rung (windows opened) over the whole timeline
};

std::string EnglishBody(int n)
{
    static const nlohmann::json texts = []
    {
        std::ifstream in(town::ContentDir() + "/prompts/prompts.json");
        return nlohmann::json::parse(in);
    }();
    static const char* const fields[] = {"prompt_startgame_en_content",
                                         "prompt_first_nearcar_en_content",
                                         "prompt_sentence_buy_house_en_content",
                                         "prompt_purchasedhouse1_en_content",
                                         "prompt_purchasedhouse2_en_content",
                                         "prompt_purchasedhouse3_en_content",
                                         "prompt_lostmycar_en_content",
                                         "prompt_secretpack_en_content",
                                         "prompt_secretpack_half_en_content",
                                         "prompt_secretpack_complete_en_content",
                                         "prompt_death_en_content",
                                         "prompt_remission_en_content"};
    return texts.at(fields[n]).get<std::string>();
}

void Apply(const Event& e)
{
    switch (e.act)
    {
    case Act::Raise:
        Raise(e.number);
        break;
    case Act::RaiseWaiting:
        RaiseWaiting(e.number);
        break;
    case Act::Number:
        UIGame_promt::prompt_nomber = e.number;
        break;
    case Act::GetIn:
        UIGame_promt::prompt_stopactive = true;
        break;
    case Act::LeaveGarage:
        UIGame_promt::close_window_promt = true;
        break;
    }
}

class PromptTimeline : public ::testing::TestWithParam<Timeline>
{
};

TEST_P(PromptTimeline, ShowsWhatThePlayerShouldSee)
{
    const Timeline& tl = GetParam();
    PromptScene scene;
    size_t e = 0;
    for (const Check& c : tl.checks)
    {
        // the events up to this moment, each in the frame of its time
        while (e < tl.events.size() && tl.events[e].at <= c.at)
        {
            scene.until(tl.events[e].at);
            Apply(tl.events[e]);
            // several events at one moment are written in one frame
            while (e + 1 < tl.events.size() && tl.events[e + 1].at == tl.events[e].at)
                Apply(tl.events[++e]);
            ++e;
        }
        scene.until(c.at);
        if (c.shows < 0)
            EXPECT_FALSE(scene.shown()) << "at " << c.at << " s the window should be closed";
        else
        {
            EXPECT_TRUE(scene.shown()) << "at " << c.at << " s prompt " << c.shows << " should show";
            EXPECT_EQ(scene.body(), EnglishBody(c.shows)) << "at " << c.at << " s";
        }
    }
    EXPECT_EQ(scene.openings(), tl.openings);
}

INSTANTIATE_TEST_SUITE_P(
    Prompts, PromptTimeline,
    ::testing::Values(
        Timeline{"OpensAfterASecondAndStaysTen",
                 {{0.0f, Act::Raise, 7}},
                 {{0.9f, -1}, {1.1f, 7}, {10.9f, 7}, {11.1f, -1}, {20.0f, -1}},
                 1},
        Timeline{"TwoInOneFrameTheSecondNumberWinsOneWindow",
                 {{0.0f, Act::Raise, 7}, {0.0f, Act::Raise, 9}},
                 {{1.1f, 9}, {11.1f, -1}},
                 1},
        Timeline{"TheNumberIsReadASecondAfterTheRequest",
                 {{0.0f, Act::Raise, 7}, {0.5f, Act::Number, 8}},
                 {{1.1f, 8}},
                 1},
        Timeline{"GettingInWhileOpeningClosesItAndCancelsItsCountdown",
                 {{0.0f, Act::Raise, 1}, {0.5f, Act::GetIn}, {2.0f, Act::RaiseWaiting, 0}},
                 // the second prompt opens at 3 s; a countdown left from the first would close it at 11 s
                 {{1.5f, -1}, {3.1f, 0}, {11.5f, 0}, {13.1f, -1}},
                 1},
        Timeline{"GettingInWhileOpenClosesItAndCancelsItsCountdown",
                 {{0.0f, Act::Raise, 1}, {3.0f, Act::GetIn}, {5.0f, Act::RaiseWaiting, 6}},
                 {{2.9f, 1}, {3.1f, -1}, {6.1f, 6}, {11.5f, 6}, {16.1f, -1}},
                 2},
        Timeline{"AWaitingRequestOpensWhenTheOpenPromptHasClosed",
                 {{0.0f, Act::Raise, 1}, {3.0f, Act::RaiseWaiting, 0}},
                 {{5.0f, 1}, {10.9f, 1}, {11.5f, -1}, {12.2f, 0}, {21.9f, 0}, {22.3f, -1}},
                 2},
        Timeline{"ARaisedPromptReplacesTheOpenOneAtOnce",
                 {{0.0f, Act::Raise, 1}, {3.0f, Act::Raise, 6}},
                 {{3.1f, -1}, {4.1f, 6}, {13.9f, 6}, {14.1f, -1}},
                 2},
        Timeline{"LeavingTheGarageClosesAPromptOpenedAfterwards",
                 {{0.0f, Act::LeaveGarage}, {2.0f, Act::RaiseWaiting, 0}},
                 {{3.1f, 0}, {9.9f, 0}, {10.1f, -1}, {13.5f, -1}},
                 1},
        Timeline{"ButNotOneRaisedWithTheStopFlag",
                 {{0.0f, Act::LeaveGarage}, {2.0f, Act::Raise, 10}},
                 {{3.1f, 10}, {10.5f, 10}, {12.9f, 10}, {13.1f, -1}},
                 1},
        // the garage's countdown runs out during the opening second: closed, no bell, no flash
        Timeline{"TheGarageCountdownEndingDuringTheOpeningSecondClosesIt",
                 {{0.0f, Act::LeaveGarage}, {9.5f, Act::RaiseWaiting, 0}},
                 {{10.1f, -1}, {10.55f, -1}, {10.6f, -1}, {12.0f, -1}},
                 0},
        Timeline{"AnUnknownNumberLeavesTheTextsAsTheyWere",
                 {{0.0f, Act::Raise, 6}, {12.0f, Act::Raise, 12}},
                 {{1.1f, 6}, {13.1f, 6}},
                 2}),
    [](const ::testing::TestParamInfo<Timeline>& info) { return std::string(info.param.name); });

TEST(PromptDisplay, ARequestRaisedBeforeItsStartUpIsCleared)
{
    PromptScene scene(0.0f,
                      []
                      {
                          Raise(11);
                          UIGame_promt::close_window_promt = true;
                      });
    scene.until(1.5f);
    EXPECT_FALSE(scene.shown());
    EXPECT_FALSE(UIGame_promt::prompt_active);
    EXPECT_FALSE(UIGame_promt::close_window_promt);
    // raised after the start-up, as the mission controller does, it shows
    Raise(11);
    scene.until(2.6f);
    EXPECT_TRUE(scene.shown());
    EXPECT_EQ(scene.body(), EnglishBody(11));
}

// Each prompt in each language: the title and body fields of its number, 3 to 5 sharing a title;
// language 1 is Russian and every other value English.
struct Language
{
    float value;
    const char* fields; // "ru" or "en"
};
class PromptCatalogue : public ::testing::TestWithParam<Language>
{
};
TEST_P(PromptCatalogue, EachNumberShowsItsOwnTitleAndBody)
{
    const Language lang = GetParam();
    const std::string l = lang.fields;
    const std::pair<std::string, std::string> expected[] = {
        {"startgame_" + l + "_name", "startgame_" + l + "_content"},
        {"first_nearcar_" + l + "_name", "first_nearcar_" + l + "_content"},
        {"sentence_buy_house_" + l + "_name", "sentence_buy_house_" + l + "_content"},
        {"purchasedhouse_" + l + "_name", "purchasedhouse1_" + l + "_content"},
        {"purchasedhouse_" + l + "_name", "purchasedhouse2_" + l + "_content"},
        {"purchasedhouse_" + l + "_name", "purchasedhouse3_" + l + "_content"},
        {"lostmycar_" + l + "_name", "lostmycar_" + l + "_content"},
        {"secretpack_" + l + "_name", "secretpack_" + l + "_content"},
        {"secretpack_half_" + l + "_name", "secretpack_half_" + l + "_content"},
        {"secretpack_complete_" + l + "_name", "secretpack_complete_" + l + "_content"},
        {"death_" + l + "_name", "death_" + l + "_content"},
        {"remission_" + l + "_name", "remission_" + l + "_content"},
    };
    std::ifstream in(town::ContentDir() + "/prompts/prompts.json");
    const nlohmann::json texts = nlohmann::json::parse(in);
    PromptScene scene(lang.value);
    for (int n = 0; n < UIGame_promt::kPromptCount; ++n)
    {
        UIGame_promt::prompt_nomber = n;
        scene.display->ChoosePrompt();
        EXPECT_EQ(scene.title(), texts.at("prompt_" + expected[n].first).get<std::string>())
            << "prompt " << n;
        EXPECT_EQ(scene.body(), texts.at("prompt_" + expected[n].second).get<std::string>())
            << "prompt " << n;
    }
}
INSTANTIATE_TEST_SUITE_P(Prompts, PromptCatalogue,
                         ::testing::Values(Language{1.0f, "ru"}, Language{0.0f, "en"}, Language{2.0f, "en"},
                                           Language{-1.0f, "en"}, Language{0.5f, "en"}));

// The texts are a designer's file: a broken one is named in the error, and nothing half-read is used.
TEST(PromptTexts, ABrokenFileIsRefusedWithItsNameAndWhy)
{
    testing_support::TestApp app({}, "prompt-texts");
    const std::string dir = app.dataDir;
    struct Broken
    {
        const char* text;
        const char* says;
    };
    std::ifstream in(town::ContentDir() + "/prompts/prompts.json");
    nlohmann::json good = nlohmann::json::parse(in);
    nlohmann::json missing = good;
    missing.erase("prompt_death_en_content");
    nlohmann::json notText = good;
    notText["prompt_remission_ru_name"] = 7;
    const std::string missingText = missing.dump(), notTextText = notText.dump();
    const Broken cases[] = {{"{\"prompt_startgame_ru_name\": ", "parse"},
                            {"[1, 2]", "is not a JSON object"},
                            {missingText.c_str(), "prompt_death_en_content"},
                            {notTextText.c_str(), "prompt_remission_ru_name"}};
    for (const Broken& b : cases)
    {
        const std::string path = dir + "/prompts.json";
        std::ofstream(path) << b.text;
        UIGame_promt display;
        display.prompt_death_ru_name = "before";
        std::string error;
        EXPECT_FALSE(wiring::LoadPromptTexts(path, display, error)) << b.says;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
        EXPECT_EQ(display.prompt_death_ru_name, "before") << "nothing half-read is used";
    }
    UIGame_promt display;
    std::string error;
    EXPECT_FALSE(wiring::LoadPromptTexts(dir + "/none.json", display, error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

} // namespace
