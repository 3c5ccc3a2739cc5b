// The start menu as the game builds it (scene 1) in a headless test app, with the interface
// service for real taps, a chosen device language and saved keys written before it starts,
// and the menu's lists replaceable before its first frame.
#pragma once

#include "support/TestApp.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/ui/Automation.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiService.h"
#include "scenes/menu/MenuScene.h"
#include "state/SavedKeys.h"
#include "ui/Start_game.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace startmenu_test
{

using engine::GameObject;
using engine::PlayerPrefs;

struct MenuOptions
{
    std::string language = "en";                 // the device's
    std::function<void()> savedBefore = {};      // writes keys before the menu starts
    std::function<void(Start_game&)> lists = {}; // replaces the menu's lists
    uint64_t seed = 1;
};

class MenuFixture
{
public:
    explicit MenuFixture(MenuOptions o = {})
    {
        app_ = std::make_unique<testing_support::TestApp>([](engine::Scene&) {}, "startmenu", o.seed);
        engine::Device::SetLanguageOverride(o.language); // after the start, which clears it
        ui::StartService();
        if (o.savedBefore) o.savedBefore();
        engine::Application::RegisterScene(1, menu::BuildMenuScene);
        engine::Application::RegisterScene(2, [](engine::Scene&) {}); // the town, as far as the menu knows
        engine::Application::LoadSceneNow(1);
        menu = app_->scene().findAny("Start_game")->getComponent<Start_game>();
        source = menu->gameObject().getComponent<audio::AudioSource>();
        if (o.lists) o.lists(*menu);
        frames(1); // Start: language, advice, labels, names
    }
    ~MenuFixture() { engine::Device::SetLanguageOverride({}); }

    void frames(int n) { app_->frames(n); }
    void seconds(float s) { app_->seconds(s); }
    int sceneIndex() const { return engine::Application::activeScene()->buildIndex(); }

    GameObject* obj(const std::string& name) const
    {
        return engine::Application::activeScene()->findAny(name);
    }
    bool shown(const std::string& name) const { return obj(name) && obj(name)->activeInHierarchy(); }
    ui::Text* text(const std::string& name) const
    {
        GameObject* o = obj(name);
        return o ? o->getComponent<ui::Text>() : nullptr;
    }
    engine::Vector3 cameraAt() const { return menu->Main_camera->transform().position(); }
    engine::Vector3 pointAt(const std::string& name) const { return obj(name)->transform().position(); }

    // A tap as a player makes it: refused when the button is hidden, covered or inactive.
    ui::Outcome press(const std::string& button)
    {
        ui::Found<ui::Button> b = ui::FindButton(button);
        if (!b) return {false, b.reason};
        ui::Outcome out = ui::Click(*b.widget);
        frames(1);
        return out;
    }
    void typeName(const std::string& name)
    {
        if (name.empty()) return menu->name_field->setText(""); // the player erased the suggestion
        ui::Found<ui::InputField> f = ui::FindInputField("name_field");
        ASSERT_TRUE(f) << f.reason;
        ASSERT_TRUE(ui::TypeInto(*f.widget, name));
    }
    // From the main menu (no saved game) to the name entry with the camera arrived.
    void toNameEntry(int sexual)
    {
        ASSERT_TRUE(press("ButtonNewGameWarning"));
        ASSERT_TRUE(press("ButtonChoose_" + std::to_string(sexual)));
        seconds(3.0f);
    }

    Start_game* menu = nullptr;
    audio::AudioSource* source = nullptr;

private:
    std::unique_ptr<testing_support::TestApp> app_;
};

} // namespace startmenu_test
