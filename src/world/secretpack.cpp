/*
 * Collects a pack on its first touch, saving both the running count and a key for this pack. On a
 * later load Awake finds that key and removes the pack, so the count cannot grow twice from one
 * number.
 */
#include "world/secretpack.h"

#include "garage/Garage_controller.h"
#include "state/SavedKeys.h"
#include "state/Shared.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"

using engine::PlayerPrefs;

void secretpack::Awake()
{
    if (PlayerPrefs::HasKey(keys::check_get_secretpack(pack_nomber))) engine::Destroy(&gameObject());
}

void secretpack::OnTriggerEnter(physics::Collider&)
{
    // taken_ stops a second touch, and destroyed() stops a pack that Awake has already given up.
    if (taken_ || gameObject().destroyed()) return;
    taken_ = true;
    Garage_controller::secretpack += 1;
    const int count = Garage_controller::secretpack;
    PlayerPrefs::SetInt(keys::secretpack_save, count);
    PlayerPrefs::SetInt(keys::check_get_secretpack(pack_nomber), 1);
    // tested in this order, the last match names the prompt shown
    if (count == 1) shared::UIGame_promt::Raise(kPromptFirst);
    // Integer division: a maximum of 20 pays at count 10, and 21 would too. Equality pays only as
    // the count reaches half.
    if (count == Garage_controller::secretpack_maxcount / 2)
    {
        shared::UIGame_promt::Raise(kPromptHalf);
        Garage_controller::moneys += kBonus;
    }
    if (count >= Garage_controller::secretpack_maxcount)
    {
        shared::UIGame_promt::Raise(kPromptComplete);
        PlayerPrefs::SetInt(keys::nitro_unlocked, 1);
        shared::Nitro::nitro_unlocked = true;
        Garage_controller::moneys += kBonus;
    }
    if (ring_sound_destroy)
        engine::Instantiate(ring_sound_destroy, transform().position(), transform().rotation());
    engine::Destroy(&gameObject());
}
