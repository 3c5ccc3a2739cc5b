#include "world/Drop_object.h"

#include "garage/Garage_controller.h"
#include "state/SavedKeys.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/physics/Collider.h"

const char* Drop_object::UnlockKey(int identifier)
{
    static const char* const kKeys[6] = {keys::unlock_wheel3_save,   keys::unlock_wheel4_save,
                                         keys::unlock_wheel5_save,   keys::unlock_spoiler2_save,
                                         keys::unlock_spoiler3_save, keys::unlock_wheel6_save};
    return identifier >= 1 && identifier <= 6 ? kKeys[identifier - 1] : nullptr;
}

void Drop_object::Awake()
{
    GarageControllerScene = engine::Find("Garage_controller");
}

void Drop_object::Start()
{
    // The town controller clears the five named drops already found at the town's start; the
    // sixth wheel set has no name on its list, so its drop would be found again at every load
    // and show "Unlocked !" once more. A part already unlocked leaves its drop away.
    if (const char* key = UnlockKey(idetificator); key && engine::PlayerPrefs::HasKey(key))
        engine::Destroy(&gameObject());
}

void Drop_object::OnTriggerEnter(physics::Collider& other)
{
    const engine::GameObject& who = other.gameObject();
    if (taken_ || gameObject().destroyed() || (!who.compareTag("Player") && !who.compareTag("Vehicle")))
        return;
    taken_ = true;
    if (engine::GameObject* g = GarageControllerScene.get())
        if (auto* garage = g->getComponent<Garage_controller>()) garage->GiveDropToMe(idetificator);
    if (ring_sound_destroy)
        engine::Instantiate(ring_sound_destroy, transform().position(), transform().rotation());
    engine::Destroy(&gameObject());
}
