// The garage hall's motorised up-and-over door, on the trigger zone in front of it. While the
// player stands in the zone a button offers to open or close the door; the leaves slide up or down
// at 0.8 m/s with the motor humming, and a closing door holds still while a car is under it. The
// main leaf is hidden once the door is fully up (it has gone into the ceiling); a second leaf,
// where there is one, vanishes halfway up.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace audio
{
class AudioSource;
}
namespace ui
{
class Text;
}

class GarageDoors : public engine::Component
{
public:
    static constexpr float kSpeed = 0.8f;        // metres a second, both ways
    static constexpr float kSnapDistance = 0.1f; // a leaf this close to its end lands on it

    engine::Ref<engine::GameObject> garage_door;             // the main leaf; carries a GarageDoorsCollider
    engine::Ref<engine::GameObject> garage_door_second;      // a second leaf, may be absent
    engine::Ref<engine::GameObject> garage_door_second_mesh; // the second leaf's visible part
    float garage_up_offset = 2.4f;                           // how far the leaves rise, metres
    engine::Ref<engine::GameObject> button_door;             // the on-screen open/close button
    engine::Ref<ui::Text> button_door_text;                  // its label
    audio::Clip garageautomoving_sound;                      // the motor
    engine::Ref<engine::GameObject> garage_controller;       // "Garage_controller", found at start
    bool door_opened = false;
    engine::Vector3 garagedoor_startpos{0.0f}, garagedoor_finishpos{0.0f};
    engine::Vector3 garagedoor_second_startpos{0.0f}, garagedoor_second_finishpos{0.0f};
    bool open_door_action = false;
    bool close_door_action = false;
    bool second_gate = false;
    float second_door_half_dist = 0.0f;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerStay(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;

    void ButtonOpenGarage(); // bound to button_door

private:
    bool carUnderDoor() const;
    void label();
    audio::AudioSource* source_ = nullptr;
    bool waiting_ = false; // a closing door holds for a car: the motor is paused meanwhile
};
