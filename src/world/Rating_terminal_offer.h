// What the rating terminal offers: a player walking up to the kiosk is asked, in the game's
// language, to rate the game. "Rate" opens the game's store page and remembers the answer
// ("no_rating_save"), so the kiosk is not placed again; "Later" closes the panel, which also
// closes when the player walks away, and opens again on the next visit.
#pragma once

#include "platform/engine/Component.h"

#include <string>

namespace audio
{
class AudioSource;
}
namespace ui
{
class Button;
class Text;
} // namespace ui

class Rating_terminal_offer : public engine::Component
{
public:
    using GameObjectRef = engine::Ref<engine::GameObject>;
    using TextRef = engine::Ref<ui::Text>;

    GameObjectRef GarageControllerScene;   // "Garage_controller": its language words the panel
    GameObjectRef panel;                   // the offer on the HUD, hidden until the player comes
    TextRef text_rating_offer;             // the question
    TextRef text_button_rate;              // "Оценить" / "Rate"
    TextRef text_button_later;             // "Позже" / "Later"
    engine::Ref<ui::Button> button_rate;   // opens the store page
    engine::Ref<ui::Button> button_later;  // closes the panel
    engine::Ref<audio::AudioSource> click; // the buttons' click
    std::string store_page_url;            // the game's page in the store (the scene's setting)

    void Awake() override;
    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;
    void OnDestroy() override;

    void Button_rate();
    void Button_later();

private:
    bool russian();
    void Open();
    void Close();
    void PlayClick();
};
