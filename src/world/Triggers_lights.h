// A room's lights: off until the player comes in, off again when the player leaves, so only the
// room the player stands in costs a light.
#pragma once

#include "platform/engine/Component.h"

class Triggers_lights : public engine::Component
{
public:
    engine::Ref<engine::GameObject> lights;            // the room's light
    engine::Ref<engine::GameObject> additional_object; // what shines with it (a lamp's glow); may be absent

    void Start() override;
    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;

private:
    void Switch(bool on);
};
