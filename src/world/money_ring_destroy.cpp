/*
 * Plays the clip if there is an audio source, then schedules its own removal through the name
 * exposed at the top of Awake; without a source the object still goes.
 */
#include "world/money_ring_destroy.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"

void money_ring_destroy::Awake()
{
    Expose("Destroystart", &money_ring_destroy::Destroystart);
    if (auto* source = gameObject().getComponent<audio::AudioSource>())
    {
        source->setClip(money_ring);
        source->play();
    }
    Invoke("Destroystart", kLifetime);
}

void money_ring_destroy::Destroystart()
{
    engine::Destroy(&gameObject());
}
