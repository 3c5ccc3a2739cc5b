#include "world/moneta.h"

#include "garage/Garage_controller.h"
#include "state/SavedKeys.h"

#include "platform/anim/Animator.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/kit/TrafficDriver.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

using engine::PlayerPrefs;

namespace
{
// A car with a traffic driver (switched on or not) is a town car, never the player's.
bool IsTraffic(const physics::Collider& c)
{
    if (c.gameObject().getComponent<kit::TrafficDriver>()) return true;
    const physics::Rigidbody* body = c.attachedRigidbody();
    return body && body->gameObject().getComponent<kit::TrafficDriver>();
}
} // namespace

void moneta::Awake()
{
    HideAll();
    random_chance = static_cast<float>(engine::Random::Range(1, 99)); // 1..98
    // 20 in 98 rolls make no pickup; the spawn point sees it gone and schedules the next one
    if (random_chance <= 20.0f) engine::Destroy(&gameObject());
    if (random_chance >= 98.0f) crystal_change = true;                       // 1 in 98
    if (random_chance > 20.0f && random_chance < 98.0f) money_change = true; // 77 in 98

    cam = engine::Find("Main Camera");
    MainGarage = engine::Find("Garage_controller");
    if (!myAnim) myAnim = gameObject().getComponentInChildren<anim::Animator>(true);
    if (myAnim)
    {
        myAnim->setEnabled(false);
        spinRest_ = myAnim->transform().localPosition();
    }
    HideAll(); // invisible until the first distance check
    shown_ = false;

    RegisterRoutine("Check_cam_distance", &moneta::Check_cam_distance);
    StartRoutine("Check_cam_distance");
}

void moneta::HideAll()
{
    engine::SetActive(goldpartmodel, false);
    engine::SetActive(moneymodel, false);
    engine::SetActive(moneyLight, false);
    engine::SetActive(goldpartLight, false);
}

bool moneta::garageOpen()
{
    if (!MainGarage) MainGarage = engine::Find("Garage_controller");
    if (!MainGarage) return false;
    const auto* garage = MainGarage->getComponent<Garage_controller>();
    return garage && garage->garage_active;
}

engine::Routine moneta::Check_cam_distance()
{
    for (;;)
    {
        co_await engine::WaitSeconds(1.0f);
        if (garageOpen()) continue; // the garage screen is up: pickups keep what they show
        if (!cam) cam = engine::Find("Main Camera");
        if (!cam) continue;
        const float d = engine::Distance(transform().position(), cam->transform().position());
        const bool near = d < kShowDistance;
        if (myAnim)
        {
            // from hidden, the spin starts again at its rest pose, so that the bob never wanders
            if (near && !shown_)
            {
                myAnim->transform().setLocalPosition(spinRest_);
                myAnim->Play("Spin");
            }
            myAnim->setEnabled(near);
        }
        engine::SetActive(moneymodel, near && money_change);
        engine::SetActive(moneyLight, near && money_change);
        engine::SetActive(goldpartmodel, near && crystal_change);
        engine::SetActive(goldpartLight, near && crystal_change);
        shown_ = near;
    }
}

void moneta::OnTriggerEnter(physics::Collider& other)
{
    const engine::GameObject& who = other.gameObject();
    if (!who.compareTag("Player") && !who.compareTag("Vehicle")) return;
    // traffic and buses drive over the street coins too: only the player's own car collects them
    if (who.compareTag("Vehicle") && IsTraffic(other)) return;

    if (money_change)
    {
        Garage_controller::moneys += engine::Random::Range(30, 65); // 30..64
        PlayerPrefs::SetInt(keys::moneys_save, Garage_controller::moneys);
    }
    if (crystal_change)
    {
        Garage_controller::gold_parts += 1;
        PlayerPrefs::SetInt(keys::goldparts_save, Garage_controller::gold_parts);
    }
    if (ring_sound_destroy)
        engine::Instantiate(ring_sound_destroy, transform().position(), transform().rotation());
    engine::Destroy(&gameObject());
}
