// Tests under a display: the application with a real window, the frame read back as a picture,
// and the few pixel checks the screenshot tests share. Header-only, so that a room's window tests
// need nothing beyond the render room and the engine.
#pragma once

#include "BuildPaths.h"
#include "platform/engine/Application.h"
#include "platform/engine/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testing_support
{

// A windowed run of that size with one seed and a quiet log, its saves in dataDir.
inline engine::AppConfig WindowConfig(const std::string& dataDir, int width, int height)
{
    engine::AppConfig c = engine::AppConfig::Headless(dataDir);
    c.headless = false; // the test run as ever, only with a window
    c.windowWidth = width;
    c.windowHeight = height;
    return c;
}

// Where a picture is saved for a person to look at: <build folder>/<name>.png.
inline std::string ShotPath(const std::string& name)
{
    return std::string(KEL_BINARY_DIR) + "/" + name + ".png";
}

// One frame as RGBA rows from the top.
struct Picture
{
    int w = 0, h = 0;
    std::vector<uint8_t> px;

    const uint8_t* at(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }

    // The pixel (from the top left) where a world point appears to the main camera.
    std::pair<int, int> pixelOf(const engine::Vector3& world) const
    {
        const engine::Vector3 v = render::Camera::main()->worldToViewportPoint(world);
        return {static_cast<int>(v.x * w), static_cast<int>((1.0f - v.y) * h)};
    }

    // Colours told apart at 16 levels a channel, sampling every step-th pixel each way: a blank
    // or flat frame has a handful, a scene has dozens.
    int distinctColours(int step = 3) const
    {
        std::vector<bool> seen(4096);
        int n = 0;
        for (int y = 0; y < h; y += step)
            for (int x = 0; x < w; x += step)
            {
                const uint8_t* p = at(x, y);
                const int key = (p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4);
                if (!seen[key]) ++n, seen[key] = true;
            }
        return n;
    }

    // Calls f for each pixel of the (2·half+1)² patch around (cx, cy) that lies on the picture.
    template <class F> void eachAround(int cx, int cy, int half, F&& f) const
    {
        for (int y = cy - half; y <= cy + half; ++y)
            for (int x = cx - half; x <= cx + half; ++x)
                if (x >= 0 && y >= 0 && x < w && y < h) f(at(x, y));
    }

    // Pixels in the box from (cx - r, cy - r) up to but not including (cx + r, cy + r) for which
    // the test holds.
    int count(int cx, int cy, int r, const std::function<bool(const uint8_t*)>& test) const
    {
        int n = 0;
        for (int y = std::max(0, cy - r); y < std::min(h, cy + r); ++y)
            for (int x = std::max(0, cx - r); x < std::min(w, cx + r); ++x)
                n += test(at(x, y));
        return n;
    }

    // Mean brightness 0..255 of the 7×7 patch around a pixel.
    float luma(int cx, int cy) const
    {
        float sum = 0.0f;
        int n = 0;
        eachAround(cx, cy, 3,
                   [&](const uint8_t* p)
                   {
                       sum += 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2];
                       ++n;
                   });
        return n ? sum / n : 0.0f;
    }
};

// The last finished frame; false headless.
inline bool Capture(Picture& p)
{
    return render::Screenshot::capture(p.w, p.h, p.px);
}

// A fixture with the application started in a window. openWindow skips the test when there is no
// display and fails it when there is one but no window opens; either way window stays null and the
// caller returns at once.
class WindowTest : public testing::Test
{
protected:
    std::string dir; // the run's data folder, removed afterwards
    std::shared_ptr<render::Window> window;

    void openWindow(const std::string& label, int width, int height)
    {
        dir = FreshDir(label);
        const engine::AppConfig c = WindowConfig(dir, width, height);
        engine::Application::Start(c);
        window = render::Window::Open(c);
        if (!window)
        {
            if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
            FAIL() << "a display is there but no window opened";
        }
    }
    void TearDown() override
    {
        engine::Application::Shutdown();
        window.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine::Application::Frame(1.0f / 60.0f);
    }
    engine::Scene& scene() { return *engine::Application::activeScene(); }
};

} // namespace testing_support
