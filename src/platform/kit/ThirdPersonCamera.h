// The camera behind the player on foot: it orbits the follow target at two angles the game can
// set (horizontal heading and vertical pitch, degrees), turns when the player drags on the
// free part of the screen (touches that did not start on a control, and the mouse) or moves a
// gamepad's right stick, and comes in closer rather than pass through a wall, a roof or a ceiling.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <cstdint>

namespace kit
{

class ThirdPersonCamera : public engine::Component
{
public:
    float horizontalAngle = 0.0f; // degrees: 0 looks along +z, 90 along +x
    float verticalAngle = 15.0f;  // degrees: above the horizon, looking down at the target
    float distance = 4.3f;        // metres from the pivot
    float pivotHeight = 1.55f;    // above the target's position (its feet)
    float minVertical = -30.0f;
    float maxVertical = 75.0f;
    float dragDegreesPerScreen = 240.0f; // a drag across the whole screen width turns this much
    float padDegreesPerSecond = 140.0f;
    // The player's look settings, for every camera: a multiplier on the turn, and up for down.
    static float lookSensitivity; // 1
    static bool lookInverted;     // false
    float followRate = 14.0f; // how closely the pivot follows the target (1/s)
    float wallMargin = 0.25f; // radius of the camera's probe
    uint32_t obstacleMask = 0xffffffffu & ~(1u << 2);
    static constexpr float kCeilingProbeFrom =
        0.9f; // metres above the target's feet: below any ceiling it walks under

    void setTarget(engine::GameObject* t); // the character to follow (swapped at run time by the town)
    engine::GameObject* target() const { return target_.get(); }
    void setOrbit(float horizontal, float vertical); // the missions' "camera h/v"
    void snap();                                     // jump into place at the next frame

    void OnEnable() override;
    void LateUpdate() override;

private:
    void readDrag(float dt);
    engine::Ref<engine::GameObject> target_;
    engine::Vector3 pivot_{0.0f};
    bool snap_ = true;
    int dragFinger_ = -1000; // the finger that turns the camera
};

} // namespace kit
