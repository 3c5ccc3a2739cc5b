#include "platform/kit/PlayerInputControl.h"

#include "platform/kit/GameLink.h"

#include "platform/engine/GameObject.h"
#include "platform/joystick/Joystick.h"
#include "platform/render/Camera.h"
#include "platform/ui/Input.h"

#include <cmath>

namespace kit
{

ICharacterMover* PlayerInputControl::findMover()
{
    if (mover) return mover;
    for (const auto& c : gameObject().components())
        if (auto* m = dynamic_cast<ICharacterMover*>(c.get())) return m;
    return nullptr;
}

void PlayerInputControl::Start()
{
    if (!mover) mover = findMover();
}

void PlayerInputControl::Update()
{
    // keys go down in a frame; a physics step may or may not fall in it, so the press waits
    if (GameLink::current().mode() == ControlMode::Simple &&
        (ui::Input::getKeyDown(ui::Key::Space) || ui::Input::gamepadButtonDown(ui::PadButton::A)))
        jumpPending_ = true;
}

void PlayerInputControl::FixedUpdate()
{
    ICharacterMover* m = findMover();
    const engine::Vector2 stick = joystick::Joystick::Axes();
    engine::Vector3 forward{0, 0, 1}, right{1, 0, 0};
    const engine::GameObject* camObj = cameraObject.get();
    if (!camObj)
        if (render::Camera* c = render::Camera::main()) camObj = &c->gameObject();
    if (camObj)
    {
        // the camera's heading laid flat: looking down at the player still walks forward
        const engine::Vector3 f = camObj->transform().forward();
        const engine::Vector3 flat{f.x, 0.0f, f.z};
        if (engine::Magnitude(flat) > 1e-4f)
        {
            forward = engine::Normalized(flat);
            right = engine::Vector3(forward.z, 0.0f, -forward.x);
        }
    }
    move_ = forward * stick.y + right * stick.x;
    if (engine::Magnitude(move_) > 1.0f) move_ = engine::Normalized(move_);

    GameLink& link = GameLink::current();
    bool jump = link.takeJump();
    if (jumpPending_) jump = true, jumpPending_ = false;
    // the keys and the pad crouch in either mode: they press the same controls as the touch HUD
    const bool crouch = ui::Input::isKeyDown(ui::Key::C) || ui::Input::isKeyDown(ui::Key::LeftCtrl) ||
                        ui::Input::gamepadButton(ui::PadButton::B);
    if (m) m->Move(move_, crouch, jump);
}

} // namespace kit
