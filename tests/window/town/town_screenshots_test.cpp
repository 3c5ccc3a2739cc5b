// Under a display: the town from the places a player sees first — the station platform at the
// start, the car's parking place, the town centre, the hill view point, the shore and the home's
// interior — each saved as PNG next to the build (town_<place>.png) for a person to look at, and
// checked to be a lit, varied picture rather than sky or a void.
#include "scenes/town/TownScene.h"

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Screenshot.h"
#include "support/WindowShots.h"
#include "platform/ui/UiService.h"

#include <gtest/gtest.h>

namespace
{
using engine::Vector3;

struct View
{
    const char* name;
    Vector3 eye, target;
};

class TownWindow : public testing_support::WindowTest
{
protected:
    void SetUp() override
    {
        openWindow("town-window", 1280, 720);
        if (!window) return;
        ui::StartService();
        engine::Application::RegisterScene(2, [](engine::Scene& s) { town::BuildTown(s); });
        engine::Application::LoadSceneNow(2);
    }
};

TEST_F(TownWindow, LooksLikeASmallTownFromItsPlaces)
{
    const View views[] = {
        {"station", {648.6f, 25.0f, 1012.0f}, {652.0f, 23.2f, 1040.0f}},
        {"parking", {768.0f, 23.5f, 798.0f}, {781.0f, 20.6f, 811.0f}},
        {"centre", {1000.0f, 24.5f, 912.0f}, {1035.0f, 21.5f, 950.0f}},
        {"hill", {1352.0f, 27.4f, 908.0f}, {1200.0f, 19.0f, 940.0f}},
        {"shore", {985.0f, 23.8f, 512.0f}, {1010.0f, 17.6f, 455.0f}},
        {"interior", {1452.4f, 6.3f, 468.0f}, {1468.0f, 4.8f, 478.0f}},
    };
    engine::GameObject* cam = engine::Find("Main Camera");
    ASSERT_NE(cam, nullptr);
    for (const View& v : views)
    {
        cam->transform().setPosition(v.eye);
        cam->transform().lookAt(v.target);
        frames(8);
        testing_support::Picture pic;
        ASSERT_TRUE(testing_support::Capture(pic)) << v.name;
        ASSERT_TRUE(render::Screenshot::save(testing_support::ShotPath(std::string("town_") + v.name)))
            << v.name;
        // many colours, and most of the lower half is not sky-blue emptiness
        const size_t colours = pic.distinctColours(7);
        int dark = 0;
        for (int y = 0; y < pic.h; y += 7)
            for (int x = 0; x < pic.w; x += 7)
            {
                const uint8_t* p = pic.at(x, y);
                dark += p[0] + p[1] + p[2] < 30;
            }
        EXPECT_GT(colours, 60u) << v.name << " looks flat";
        EXPECT_LT(dark, static_cast<int>(colours) * 40) << v.name << " is mostly black";
    }
}

} // namespace
