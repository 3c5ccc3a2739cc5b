// Thins out the streets: a pedestrian or traffic car far from the player and out of every
// camera's sight is removed. It looks every 1.5 s, never while the kit has no player, and never
// while the body is on screen, so nothing vanishes in view.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace render
{
class MeshRenderer;
}

class DestroyGameObject : public engine::Component
{
public:
    static constexpr float kCheckInterval = 1.5f; // seconds between looks

    float clearDistance = 150.0f;             // metres from the player beyond which it may go
    engine::Ref<engine::GameObject> myRoot;   // what is removed; null: this object
    engine::Ref<render::MeshRenderer> myBody; // whose sight is tested; null: any renderer under myRoot
    // What the kit counts it as. The kit's live counts follow its objects, so removing the root is
    // what lowers them; these only say which count drops.
    bool human = false;
    bool vehicle = false;

    void Awake() override;
    void Start() override;
    bool check(); // one look; true when it removed the root

private:
    engine::Routine check_dist();
};
