/*
 * Knocks a standing prop loose on its first contact with a permitted tag and removes it
 * destroytime seconds later. OnCollisionEnter tells a car from a person; both cases call
 * knockLoose for the body, the timed removal and a child sound source, adjust how that source
 * carries, then call sound for the clip and the debris. The added Rigidbody makes later contacts
 * return early.
 */
#include "world/Rigidbody_forObjects_and_destroy.h"

#include "world/PropBump.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

void Rigidbody_forObjects_and_destroy::Awake()
{
    Expose("Destroystart", &Rigidbody_forObjects_and_destroy::Destroystart);
}

void Rigidbody_forObjects_and_destroy::OnCollisionEnter(const physics::Collision& collision)
{
    if (!collision.gameObject || gameObject().getComponent<physics::Rigidbody>()) return; // loose already
    const engine::GameObject& other = *collision.gameObject;
    if (vehicle_s && other.compareTag("Vehicle"))
    {
        audio::AudioSource* source = knockLoose(collision);
        // a car's crash carries down the street and fades along its own curve
        source->setRolloffMode(audio::Rolloff::Custom);
        // Volume drops steeply at first, to 0.7 by 0.08 and 0.3 by 0.25, then trails off to
        // nothing at 1.
        source->setCustomRolloff({{0.0f, 1.0f}, {0.08f, 0.7f}, {0.25f, 0.3f}, {0.6f, 0.08f}, {1.0f, 0.0f}});
        source->setMaxDistance(kCarSoundReach);
        source->setSpatialBlend(1.0f);
        sound(*source);
    }
    else if (humans_s && (other.compareTag("Player") || other.compareTag("Human")))
    {
        audio::AudioSource* source = knockLoose(collision);
        source->setMinDistance(kPersonSoundNear);
        sound(*source);
    }
}

audio::AudioSource* Rigidbody_forObjects_and_destroy::knockLoose(const physics::Collision& collision)
{
    auto* body = gameObject().addComponent<physics::Rigidbody>();
    // The mass must be set before CarryOnThroughProp, which works out the shared speed from it.
    body->setMass(mass_object);
    CarryOnThroughProp(collision, *body); // a bin does not stop a car dead
    Invoke("Destroystart", destroytime);
    engine::GameObject* holder = scene().createObject("DestroySound1", &transform());
    holder->transform().setPosition(transform().position());
    holder->transform().setRotation(transform().rotation());
    auto* source = holder->addComponent<audio::AudioSource>();
    // The source has no clip yet; sound assigns one and starts it after the caller has set the
    // reach.
    source->setPlayOnAwake(false);
    DestroyAudio = source;
    return source;
}

void Rigidbody_forObjects_and_destroy::sound(audio::AudioSource& source)
{
    source.setClip(DestroySound);
    source.setLoop(false);
    // Without a clip the knock is silent, but the debris and the removal still follow.
    if (DestroySound) source.play();
    if (prefab_instantiate && prefab_)
    {
        scene().instantiate(prefab_, transform().position(), transform().rotation());
        prefab_instantiate = false;
    }
}

void Rigidbody_forObjects_and_destroy::Destroystart()
{
    engine::Destroy(&gameObject()); // the sound object is its child and goes with it
}
