// A small scene for the prompt display: the display with its own audio source, the window with a
// title and a body on a canvas, and a garage controller whose language the test sets. The texts
// are the game's own, read from content/prompts/prompts.json.
#pragma once

#include "scenes/town/TownData.h"
#include "scenes/wiring/Prompts.h"
#include "support/TestApp.h"

#include "garage/Garage_controller.h"
#include "ui/UIGame_promt.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/Clips.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Factory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace prompts_test
{

inline void ClearRequests()
{
    UIGame_promt::prompt_active = false;
    UIGame_promt::prompt_stopactive = false;
    UIGame_promt::close_window_promt = false;
    UIGame_promt::prompt_nomber = 0;
}

// Raises prompt n as nearly every part of the game does: replacing whatever is on screen.
inline void Raise(int n)
{
    UIGame_promt::prompt_active = true;
    UIGame_promt::prompt_stopactive = true;
    UIGame_promt::prompt_nomber = n;
}

// Raises prompt n as the start-prompt zone does: it waits for an open prompt to close.
inline void RaiseWaiting(int n)
{
    UIGame_promt::prompt_active = true;
    UIGame_promt::prompt_nomber = n;
}

struct PromptScene
{
    testing_support::TestApp app;
    UIGame_promt* display = nullptr;
    Garage_controller* garage = nullptr;
    engine::GameObject* window = nullptr;
    int frame = 0; // frames run since the display's start-up

    // beforeStart runs after the scene is made and before the display's first frame
    explicit PromptScene(float language = 0.0f, const std::function<void()>& beforeStart = {})
        : app({}, "prompts")
    {
        ClearRequests();
        engine::Scene& s = app.scene();
        s.beginBatch();
        engine::GameObject* g = s.createObject("Garage_controller");
        garage = g->addComponent<Garage_controller>();
        engine::GameObject* canvas = ui::CreateCanvas(s, "HUD");
        window = &ui::CreatePanel(*canvas, "UI_game_prompt", {0.5f, 1}, {0, -36}, {820, 250})->gameObject();
        engine::GameObject* holder = s.createObject("UIGame_promt");
        holder->addComponent<audio::AudioSource>()->setPlayOnAwake(false);
        display = holder->addComponent<UIGame_promt>();
        display->garage_controller = g;
        display->prompt_window = window;
        display->prompt_name_text =
            ui::CreateText(*window, "prompt_name_text", "", {0, 1}, {0, 0}, {700, 70});
        display->prompt_content_text =
            ui::CreateText(*window, "prompt_content_text", "", {0, 0}, {0, 0}, {760, 150});
        display->promptNotification = audio::Clips::get("prompt_bell");
        std::string error;
        EXPECT_TRUE(wiring::LoadPromptTexts(town::ContentDir() + "/prompts/prompts.json", *display, error))
            << error;
        s.endBatch();
        garage->language_nomber = language;
        if (beforeStart) beforeStart();
        app.frames(1);                      // the start-ups
        garage->language_nomber = language; // whatever the garage loaded, the test's language
        engine::Debug::Clear();
    }
    ~PromptScene() { ClearRequests(); }

    // runs the game up to t seconds after the start-up
    void until(float t)
    {
        const int to = static_cast<int>(t * 60.0f + 0.5f);
        if (to > frame) app.frames(to - frame);
        frame = std::max(frame, to);
    }
    bool shown() const { return window->activeSelf(); }
    std::string title() const { return display->prompt_name_text->text; }
    std::string body() const { return display->prompt_content_text->text; }
    int openings() const // how many times the bell rang and the window opened
    {
        int n = 0;
        for (const std::string& l : engine::Debug::Lines())
            n += l.rfind("prompt ", 0) == 0 && l.find(" shown: ") != std::string::npos;
        return n;
    }
};

} // namespace prompts_test
