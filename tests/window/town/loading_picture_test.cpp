// Under a display: the picture the town shows while it is built, with its bar part-filled, saved
// next to the build (loading_picture.png) for a person to look at; the bar fills as told.
#include "scenes/LoadingPicture.h"

#include "platform/render/Screenshot.h"
#include "platform/ui/UiService.h"
#include "support/WindowShots.h"

#include <gtest/gtest.h>

namespace
{

class LoadingPictureWindow : public testing_support::WindowTest
{
};

// Gold pixels along the bar's row, from the left end of its track.
int GoldAlongTheBar(const testing_support::Picture& p)
{
    const int y = static_cast<int>(p.h * (0.5f + 250.0f / 1080.0f));
    int n = 0;
    for (int x = 0; x < p.w; ++x)
    {
        const uint8_t* c = p.at(x, y);
        n += c[0] > 180 && c[1] > 120 && c[2] < 110;
    }
    return n;
}

TEST_F(LoadingPictureWindow, ShowsTheLogoAndABarThatFills)
{
    openWindow("loading-picture", 1280, 720);
    if (!window) return;
    ui::StartService();
    engine::Application::RegisterScene(5, [](engine::Scene&) {});
    engine::Application::LoadSceneNow(5);
    frames(1); // the interface joins the window

    scenes::LoadingPicture picture;
    ASSERT_NE(picture.scene(), nullptr);
    picture.show(0.25f, false);
    testing_support::Picture quarter;
    ASSERT_TRUE(testing_support::Capture(quarter));
    picture.show(0.75f, false);
    testing_support::Picture most;
    ASSERT_TRUE(testing_support::Capture(most));
    ASSERT_TRUE(render::Screenshot::save(testing_support::ShotPath("loading_picture")));

    EXPECT_GT(most.distinctColours(5), 8) << "the logo, the name and the bar, not a blank page";
    const int q = GoldAlongTheBar(quarter), m = GoldAlongTheBar(most);
    EXPECT_GT(q, 40);
    EXPECT_GT(m, q * 2) << "three quarters fill more of the bar than one";
}

} // namespace
