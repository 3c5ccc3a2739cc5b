// The player's control on foot: the movement stick's direction, taken relative to the camera
// and laid flat on the ground, becomes the move vector handed once per physics step to the
// character's Move(move, crouch, jump). A press of the jump button (the shared jump value, or
// Space in simple mode) becomes one jump and is cleared.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace kit
{

// What the game's locomotion component offers the kit.
class ICharacterMover
{
public:
    virtual ~ICharacterMover() = default;
    virtual void Move(engine::Vector3 move, bool crouch, bool jump) = 0; // world space, length 0..1
};

class PlayerInputControl : public engine::Component
{
public:
    engine::Ref<engine::GameObject> cameraObject; // whose heading "forward" means; null: the main camera
    ICharacterMover* mover = nullptr;             // null: the first ICharacterMover on this object

    engine::Vector3 lastMove() const { return move_; } // what the last step handed over

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    ICharacterMover* findMover();
    engine::Vector3 move_{0.0f};
    bool jumpPending_ = false;
};

} // namespace kit
