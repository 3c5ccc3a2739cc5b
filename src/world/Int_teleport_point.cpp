/*
 * Moves the player to the paired point when they touch this trigger on foot, or when Teleport is
 * called by its exposed name. Start takes the character from Game_controller, and Teleport then
 * writes the new pose straight to its transform. After that it clears the body's speed, brings the
 * follow camera along and starts the garage's fade.
 */
#include "world/Int_teleport_point.h"

#include "core/Game_controller.h"
#include "garage/Garage_controller.h"
#include "state/Shared.h"

#include "platform/engine/GameObject.h"
#include "platform/kit/ThirdPersonCamera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

void Int_teleport_point::Awake()
{
    Expose("Teleport", &Int_teleport_point::Teleport);
}

void Int_teleport_point::Start()
{
    if (engine::GameObject* g = game_controller_object.get())
        if (auto* controller = g->getComponent<Game_controller>()) main_player = controller->main_game_player;
}

void Int_teleport_point::OnTriggerEnter(physics::Collider& other)
{
    if (!other.gameObject().compareTag("Player") || shared::GameControl::driving) return;
    Teleport();
}

void Int_teleport_point::Teleport()
{
    engine::GameObject* player = main_player.get();
    engine::GameObject* point = teleport_point.get();
    // With the player or the point missing the call ends here, so the screen never fades without a
    // move.
    if (!player || !point) return;
    player->transform().setPositionAndRotation(point->transform().position(), point->transform().rotation());
    // through a door the player arrives standing: whatever speed there was would carry on indoors
    if (auto* body = player->getComponent<physics::Rigidbody>(); body && !body->isKinematic())
    {
        body->setVelocity(engine::Vector3(0.0f));
        body->setAngularVelocity(engine::Vector3(0.0f));
    }
    // the camera comes through the door behind the player instead of flying there through the ground
    if (engine::GameObject* g = game_controller_object.get())
        if (auto* controller = g->getComponent<Game_controller>())
            if (engine::GameObject* cam = controller->main_camera.get())
                if (auto* third = cam->getComponent<kit::ThirdPersonCamera>();
                    third && third->target() == player)
                {
                    // The yaw comes from the point, matching the way the player now faces, while
                    // the vertical angle is handed back unchanged. The orbit is set first so that
                    // snap works from the new angle.
                    third->setOrbit(point->transform().eulerAngles().y, third->verticalAngle);
                    third->snap();
                }
    if (engine::GameObject* g = garage_controller_object.get())
        if (auto* garage = g->getComponent<Garage_controller>()) garage->BlackOutDisplay();
}
