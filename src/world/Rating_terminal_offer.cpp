/*
 * Shows the rating panel while the player stands at the kiosk and acts on its two buttons. Awake
 * finds the garage object, hooks the buttons and hides the panel. Entering the trigger calls Open,
 * which words the texts before showing them; leaving, pressing either button or destroying the
 * kiosk calls Close. Once Button_rate has saved its key, entering no longer opens the panel, even
 * at a kiosk that is already standing.
 */
#include "world/Rating_terminal_offer.h"

#include "garage/Garage_controller.h"
#include "state/SavedKeys.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace
{
bool IsPlayer(const physics::Collider& c)
{
    return c.gameObject().compareTag("Player");
}
void Say(const engine::Ref<ui::Text>& t, const char* words)
{
    if (ui::Text* text = t.get()) text->text = words;
}
} // namespace

void Rating_terminal_offer::Awake()
{
    GarageControllerScene = engine::Find("Garage_controller");
    Expose("Button_rate", &Rating_terminal_offer::Button_rate);
    Expose("Button_later", &Rating_terminal_offer::Button_later);
    // The handlers live in the buttons, which may outlast this kiosk. They hold a Ref and resolve
    // it at each click instead of capturing a bare this, so a click that finds no kiosk does
    // nothing.
    engine::Ref<Rating_terminal_offer> self(this);
    auto hook = [self](const engine::Ref<ui::Button>& b, void (Rating_terminal_offer::*op)())
    {
        if (ui::Button* button = b.get())
            button->onClick.push_back(
                [self, op]
                {
                    if (Rating_terminal_offer* o = self.get()) (o->*op)();
                });
    };
    hook(button_rate, &Rating_terminal_offer::Button_rate);
    hook(button_later, &Rating_terminal_offer::Button_later);
    engine::SetActive(panel, false);
}

bool Rating_terminal_offer::russian()
{
    // An empty reference is looked up again, in case the garage object was not there at Awake. If
    // there is still none, the result is false and the panel is worded in English.
    if (!GarageControllerScene) GarageControllerScene = engine::Find("Garage_controller");
    engine::GameObject* g = GarageControllerScene.get();
    const auto* garage = g ? g->getComponent<Garage_controller>() : nullptr;
    return garage && garage->language_nomber == 1.0f;
}

void Rating_terminal_offer::OnTriggerEnter(physics::Collider& other)
{
    if (IsPlayer(other) && !engine::PlayerPrefs::HasKey(keys::no_rating_save)) Open();
}

void Rating_terminal_offer::OnTriggerExit(physics::Collider& other)
{
    if (IsPlayer(other)) Close();
}

void Rating_terminal_offer::OnDestroy()
{
    Close(); // a kiosk that goes takes its question with it
}

void Rating_terminal_offer::Open()
{
    const bool ru = russian();
    Say(text_rating_offer,
        ru ? "Нравится игра? Оцените её в магазине!" : "Enjoying the game? Rate it in the store!");
    Say(text_button_rate, ru ? "Оценить" : "Rate");
    Say(text_button_later, ru ? "Позже" : "Later");
    engine::SetActive(panel, true);
}

void Rating_terminal_offer::Close()
{
    engine::SetActive(panel, false);
}

void Rating_terminal_offer::PlayClick()
{
    if (audio::AudioSource* s = click.get()) s->play();
}

void Rating_terminal_offer::Button_rate()
{
    PlayClick();
    // The answer is saved before the page is opened, so it counts even when OpenURL fails; that
    // case only logs a warning, and the panel closes either way.
    engine::PlayerPrefs::SetInt(keys::no_rating_save, 1);
    if (!engine::Device::OpenURL(store_page_url))
        engine::Debug::LogWarning("rating terminal: could not open the store page " + store_page_url);
    Close();
}

void Rating_terminal_offer::Button_later()
{
    PlayClick();
    Close();
}
