/*
 * A saved key per zone kind ties the two callbacks together. Start removes the zone if its key
 * exists; otherwise the first contact with the player writes the key, raises the prompt and
 * destroys the object. An unknown kind has no key, so both callbacks leave it alone.
 */
#include "ui/Prompts_trigger_controller.h"

#include "core/Game_controller.h"
#include "state/SavedKeys.h"
#include "ui/UIGame_promt.h"

#include "platform/engine/Application.h"
#include "platform/engine/Prefs.h"
#include "platform/physics/Collider.h"

using engine::PlayerPrefs;

namespace
{
constexpr int kStartPrompt = 0;
constexpr int kNearCarPrompt = 1;
} // namespace

const char* Prompts_trigger_controller::SavedKey() const
{
    if (prompt_nomber == kStartZone) return keys::startPrompt_save;
    if (prompt_nomber == kNearCarZone) return keys::nearcarPrompt_save;
    return nullptr;
}

void Prompts_trigger_controller::Start()
{
    // this saved game has had the hint already
    if (const char* key = SavedKey(); key && PlayerPrefs::HasKey(key)) engine::Destroy(&gameObject());
}

void Prompts_trigger_controller::OnTriggerStay(physics::Collider& other)
{
    if (!other.gameObject().compareTag("Player")) return;
    const char* key = SavedKey();
    // Contact can be reported again after Destroy was requested, so an object already marked
    // destroyed is ignored.
    if (!key || gameObject().destroyed()) return;
    // The key may have appeared since Start; then the zone goes without raising anything.
    if (!PlayerPrefs::HasKey(key))
    {
        PlayerPrefs::SetInt(key, 1);
        if (prompt_nomber == kStartZone)
        {
            // the welcome waits its turn: a prompt already on screen is not cut short
            UIGame_promt::prompt_active = true;
            UIGame_promt::prompt_nomber = kStartPrompt;
        }
        else
        {
            UIGame_promt::Raise(kNearCarPrompt);
            // A missing object or component skips just this check; the prompt is already raised.
            engine::GameObject* g = GameController.get();
            if (Game_controller* town = g ? g->getComponent<Game_controller>() : nullptr)
                town->CheckCarPosEnable();
        }
    }
    engine::Destroy(&gameObject());
}
