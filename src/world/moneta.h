// A coin pickup at a spawn point. At creation it rolls once what it is: nothing (it removes
// itself), money or, rarely, a gold part. Touched by the player on foot or by the player's car,
// it pays into the wallet, saves the new total at once, leaves the ring effect behind and goes.
// Once a second it shows its model, light and idle spin only while the camera is within 100 m.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"

namespace anim
{
class Animator;
}

class moneta : public engine::Component
{
public:
    using GameObjectRef = engine::Ref<engine::GameObject>;

    static constexpr float kShowDistance = 100.0f; // shown strictly nearer than this, in metres

    // ---- from the template -------------------------------------------------------------------
    GameObjectRef moneymodel;            // the coin's model
    GameObjectRef goldpartmodel;         // the gold part's model
    GameObjectRef moneyLight;            // the coin's glow
    GameObjectRef goldpartLight;         // the gold part's glow
    engine::Template ring_sound_destroy; // the pick-up effect (carries money_ring_destroy)
    engine::Ref<anim::Animator> myAnim;  // the idle spin; on only near the camera

    // ---- set here ----------------------------------------------------------------------------
    float random_chance = 0.0f;  // the roll at creation, a whole number 1..98
    bool crystal_change = false; // this pickup is a gold part (roll 98)
    bool money_change = false;   // this pickup is money (roll 21..97)
    GameObjectRef cam;           // "Main Camera"
    GameObjectRef MainGarage;    // "Garage_controller": its garage_active freezes the visibility

    void Awake() override;
    void OnTriggerEnter(physics::Collider& other) override;

private:
    engine::Routine Check_cam_distance();
    void HideAll();
    bool garageOpen();

    bool shown_ = false;             // models shown by the last distance check
    engine::Vector3 spinRest_{0.0f}; // where the spinning part stands before it bobs
};
