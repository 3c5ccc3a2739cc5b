// One of the twenty secret packs hidden about the town. Whatever touches it collects it: the
// count goes up and is saved, the pack's own key records it for good. The first pack, the
// half-way pack and the last one each raise their prompt; half-way and the end pay 3000, and
// the end unlocks nitro.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Scene.h"

class secretpack : public engine::Component
{
public:
    static constexpr int kBonus = 3000;       // money for half the packs and for all of them
    static constexpr int kPromptFirst = 7;    // the first pack found
    static constexpr int kPromptHalf = 8;     // half of them
    static constexpr int kPromptComplete = 9; // all of them: nitro unlocked

    int pack_nomber = 0;                 // the pack's own number, unique among packs
    engine::Template ring_sound_destroy; // the pick-up effect

    void Awake() override;
    void OnTriggerEnter(physics::Collider& other) override;

private:
    bool taken_ = false; // several colliders of one body touch it in one step: it counts once
};
