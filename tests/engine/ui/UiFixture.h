// A headless application with the interface service, and a HUD built with the factory.
#pragma once

#include "support/TestApp.h"
#include "platform/ui/Factory.h"
#include "platform/ui/Input.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiService.h"

#include <gtest/gtest.h>

struct UiTest : ::testing::Test
{
    std::unique_ptr<testing_support::TestApp> app;

    void start(std::function<void(engine::Scene&)> build)
    {
        app = std::make_unique<testing_support::TestApp>(std::move(build), "ui");
        ui::StartService();
    }
    void TearDown() override
    {
        app.reset();
        ui::Screen::SetDrawableSource({});
    }
    void frame(int n = 1) { app->frames(n); }
    // a finger tapping a point: down in one frame, up in the next
    void tap(engine::Vector2 p, long long finger = 7)
    {
        ui::Input::injectTouch(finger, ui::TouchPhase::Began, p);
        ui::Input::injectTouch(finger, ui::TouchPhase::Ended, p);
        frame(2);
    }
};
