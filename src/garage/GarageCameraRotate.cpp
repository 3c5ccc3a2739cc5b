/*
 * Reads the first touch each frame and premultiplies the rig's world rotation by a yaw step, so
 * its tilt is kept.
 */
#include "garage/GarageCameraRotate.h"

#include "platform/engine/GameObject.h"

void GarageCameraRotate::Update()
{
    if (ui::Input::touchCount() == 0) return;
    touch = ui::Input::touch(0);
    if (touch.phase != ui::TouchPhase::Moved || touch.overUI) return;
    rotationY = engine::AngleAxis(-touch.deltaPosition.x * speedModifier, {0, 1, 0});
    transform().setRotation(rotationY * transform().rotation());
}
