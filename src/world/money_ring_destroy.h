// The ring left where a pickup was collected: it plays its clip on its own audio source and
// removes itself a second later.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

class money_ring_destroy : public engine::Component
{
public:
    static constexpr float kLifetime = 1.0f; // seconds before "Destroystart"

    audio::Clip money_ring; // the ring's sound

    void Awake() override;
    void Destroystart();
};
