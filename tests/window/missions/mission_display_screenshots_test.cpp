// Under a display: the mission display over the wired town as a player sees it, in Russian and in
// English — the mission panel open, folded to its tab, and the completion panel with both reward
// lines — saved as PNG next to the build (mission_<state>_<language>.png). The checks look for the
// panel's gold name where it must be, for the town where the folded panel no longer is, and for the
// completion panel's green title and gold rewards.
#include "missions/Mission_controller.h"
#include "missions/mission_ui_controller.h"
#include "support/WiredTownWindow.h"

#include "state/SavedKeys.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiService.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using testing_support::Picture;

struct Wording
{
    const char* lang;
    float language;
    const char* name;
    const char* task;
};

// Canvas units (the 1920x1080 reference) to pixels of the 1280x720 window.
constexpr float kToPixels = 720.0f / 1080.0f;
int Px(float canvasUnits)
{
    return static_cast<int>(std::lround(canvasUnits * kToPixels));
}

bool Gold(const uint8_t* p)
{
    return p[0] > 190 && p[1] > 130 && p[2] < 110;
}
bool Green(const uint8_t* p)
{
    return p[1] > 150 && p[1] > p[0] + 50 && p[1] > p[2] + 30;
}

class MissionDisplayWindow : public testing_support::WiredTownWindow,
                             public ::testing::WithParamInterface<Wording>
{
protected:
    void TearDown() override
    {
        Mission_controller::MissionActive = false;
        WindowTest::TearDown();
    }
    Picture shot(const std::string& state)
    {
        frames(2);
        Picture p;
        EXPECT_TRUE(testing_support::Capture(p));
        EXPECT_TRUE(render::Screenshot::save(
            testing_support::ShotPath(std::string("mission_") + state + "_" + GetParam().lang)));
        return p;
    }
    // Game time in frames of 0.1 s, five physics steps each: a software-rendered town frame is
    // slow, and the display animates in the physics step alone.
    void seconds(float s)
    {
        for (int i = 0, n = static_cast<int>(s * 10.0f + 0.5f); i < n; ++i)
            engine::Application::Frame(0.1f);
    }
};

TEST_P(MissionDisplayWindow, OpenFoldedAndComplete)
{
    const Wording& w = GetParam();
    openTown("mission-display-window", [&] { engine::PlayerPrefs::SetFloat(keys::language, w.language); });
    if (!window) return;
    seconds(1.2f); // the black fade-in of the town start clears

    auto& d = *scene().findAny("MissionsUI")->getComponent<mission_ui_controller>();
    d.MissionName->getComponent<ui::Text>()->text = w.name;
    d.MissionText->getComponent<ui::Text>()->text = w.task;
    Mission_controller::MissionActive = true;
    d.active_mission = true;
    d.ShowMissionMainPanel();
    seconds(1.6f);
    const Picture open = shot("panel_open");

    // the mission name, in gold, along the top of the panel right of the tab
    const int nameX = Px(36 + 90 + 12 + 120), nameY = Px(384 + 14 + 25);
    EXPECT_GT(open.count(nameX, nameY, Px(100), Gold), 30) << "the mission name is not on the panel";

    d.HideMissionPanel();
    seconds(0.6f);
    const Picture folded = shot("panel_folded");
    // where the task text was, the town shows again; the tab keeps its place at the left
    const int taskX = Px(36 + 400), taskY = Px(384 + 110);
    double differs = 0;
    int n = 0;
    for (int y = taskY - Px(30); y < taskY + Px(30); ++y)
        for (int x = taskX - Px(120); x < taskX + Px(120); ++x, ++n)
            for (int c = 0; c < 3; ++c)
                differs += std::abs(open.at(x, y)[c] - folded.at(x, y)[c]);
    EXPECT_GT(differs / n / 3, 12.0) << "the folded panel still covers the town";
    EXPECT_GT(folded.count(Px(36 + 45), Px(384 + 85), Px(30),
                           [](const uint8_t* p) { return p[2] > 235 && p[0] < 80; }),
              40)
        << "the tab's unfold button is not there";

    d.ShowCompleteMission(750, 2);
    d.MissionComplete_Sound();
    frames(3);
    const Picture complete = shot("complete");
    const int midX = 640;
    EXPECT_GT(complete.count(midX, Px(170 + 14 + 42), Px(200), Green), 60) << "no title";
    EXPECT_GT(complete.count(midX, Px(170 + 98 + 35), Px(36), Gold), 40) << "no money line";
    EXPECT_GT(complete.count(midX, Px(170 + 170 + 35), Px(36), Gold), 40) << "no gold-part line";
}

INSTANTIATE_TEST_SUITE_P(
    Missions, MissionDisplayWindow,
    ::testing::Values(
        Wording{"en", 0.0f, "First day", "Walk to the bus stop by the station and meet the bus"},
        Wording{"ru", 1.0f, "Первый день", "Дойдите до автобусной остановки у вокзала и встретьте автобус"}),
    [](const auto& info) { return std::string(info.param.lang); });

} // namespace
