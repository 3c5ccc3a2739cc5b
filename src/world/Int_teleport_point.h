// One side of a house's door: the player walking into it on foot comes out at the paired point on
// the other side (in the room, or on the doorstep), behind a short black fade. A car does not
// pass through.
#pragma once

#include "platform/engine/Component.h"

class Int_teleport_point : public engine::Component
{
public:
    using GameObjectRef = engine::Ref<engine::GameObject>;

    GameObjectRef game_controller_object;   // carries Game_controller (its main_game_player)
    GameObjectRef garage_controller_object; // carries Garage_controller (its fade)
    GameObjectRef teleport_point;           // where the player comes out, and facing which way
    GameObjectRef main_player;              // the character in play, taken at start

    void Teleport(); // the player to the point, with the fade; buttons may call it too

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(physics::Collider& other) override;
};
