// A street prop (a bin, a sign, a fence piece, a bench) that stands as plain scenery until a car
// or a person runs into it: then, once only, it becomes a loose body, plays its crash on a sound
// object of its own, may leave debris, and is removed a while later, when the player has seen it
// tumble. Until then it carries no body, so an untouched prop costs no simulation.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

namespace audio
{
class AudioSource;
}
namespace physics
{
struct Collision;
}

class Rigidbody_forObjects_and_destroy : public engine::Component
{
public:
    static constexpr float kCarSoundReach = 70.0f;  // metres a crash by a car carries
    static constexpr float kPersonSoundNear = 5.0f; // a bump by a person is full within this

    bool vehicle_s = false;   // cars (tag "Vehicle") knock it loose
    bool humans_s = false;    // people (tags "Player", "Human") knock it loose
    float destroytime = 5.0f; // seconds from the knock until it is removed
    float mass_object = 1.0f;
    audio::Clip DestroySound;                     // the crash; none: a silent knock
    engine::Ref<audio::AudioSource> DestroyAudio; // the crash's source, made at the knock
    bool prefab_instantiate = false;              // leave debris at the knock
    engine::Template prefab_;                     // the debris

    void Awake() override;
    void OnCollisionEnter(const physics::Collision& collision) override;
    void Destroystart();

private:
    audio::AudioSource* knockLoose(const physics::Collision& collision);
    void sound(audio::AudioSource& source);
};
