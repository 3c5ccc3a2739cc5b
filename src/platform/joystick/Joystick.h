// The movement stick on the left of the screen: a base ring and a knob drawn with interface
// widgets. A finger that lands anywhere in the stick's area takes it (the base jumps under the
// thumb); the knob follows the finger up to `radius`. The keyboard (WASD, arrows), a gamepad's
// left stick and scripts move the same axes, so a desktop player needs no mouse.
#pragma once

#include "platform/ui/Selectable.h"

#include <functional>

namespace joystick
{

using engine::Vector2;

class Joystick : public ui::Selectable
{
public:
    float radius = 110.0f;  // knob travel from the base centre, canvas units
    float deadZone = 0.08f; // a thumb resting on the base gives 0
    bool floating = true;   // the base moves to where the finger lands
    bool readKeys = true;   // WASD, arrows and the gamepad's left stick move it while no finger does
    engine::Ref<engine::GameObject> base; // the ring (a child of the area)
    engine::Ref<engine::GameObject> knob; // the knob (a child of the base)
    std::function<void(Vector2)> onMove;  // the axes changed

    float horizontal() const { return axes_.x; } // -1 left .. 1 right
    float vertical() const { return axes_.y; }   // -1 down .. 1 up
    Vector2 axes() const { return axes_; }       // length at most 1
    bool held() const { return isPressed(); }    // a finger holds the stick
    void release();                              // as if the finger were lifted: axes to 0 at once

    static Joystick* main();              // the first active stick of the active scene, or null
    static Vector2 Axes();                // the main stick's axes; without one: script, keys and gamepad
    static void inject(float x, float y); // a scripted thumb (x right, y up); (0, 0) lets go
    static Vector2 injected();
    static Vector2 KeyAxes(); // WASD/arrows plus the gamepad's left stick, length at most 1

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void pointerDown(const ui::Pointer& p) override;
    void pointerDrag(const ui::Pointer& p) override;
    void pointerUp(const ui::Pointer& p, bool overThis) override;
    void cancelPress() override;

private:
    void follow(Vector2 screenPoint); // finger to axes
    void recompute();                 // axes from finger, script or keys; knob placed
    void placeKnob();
    void rememberRest();
    bool restKnown_ = false;
    Vector2 restPosition_{0.0f}; // the base's anchored position at rest
    Vector2 finger_{0.0f};       // the holding finger's deflection
    Vector2 axes_{0.0f};
};

} // namespace joystick
