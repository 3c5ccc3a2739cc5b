// The game values the kit reads and writes, handed in by the scene builder (the kit never
// includes game code). Each pointer points at one of the game's shared values; an unset one
// reads as 0 / false and writes go nowhere, so the kit runs in a bare test scene too.
// The town's scene builder sets it once the town is built, e.g.
//
//   kit::GameLink link;
//   link.accelFwd = &GameControl::accelFwd;                 // … and the other shared values
//   link.controlMode = [] { return kit::ControlMode(GameControl::manager->controlMode); };
//   link.showGetInButton = [button = engine::Ref(getIn)](bool on) { if (button) button->setActive(on); };
//   kit::GameLink::set(link);
//
// Callbacks hold Refs, not raw pointers: the link outlives a scene until the next one sets it.
#pragma once

#include <functional>

namespace kit
{

enum class ControlMode
{
    Simple = 1, // keyboard: the car and the character read the keys themselves
    Touch = 2   // on-screen controls: the car reads the shared pedal values
};

struct GameLink
{
    // Read by the player's car every physics step in touch mode.
    const float* accelFwd = nullptr; // throttle while not 0
    const float* accelBack =
        nullptr; // throttle while accelFwd is 0 (the pedal gives -1: brake, then reverse)
    const float* steerAmount = nullptr; // steering target, -1 left .. 1 right
    const bool* shift = nullptr;        // shift held
    const bool* brake = nullptr;        // hand brake held
    // Read by the get-in handling, the cameras and the in-car display.
    const bool* driving = nullptr;            // the player is in the car
    const bool* outcatPossible = nullptr;     // leaving the car is allowed here; unset: allowed
    bool* jump = nullptr;                     // the jump button was pressed; the character control clears it
    std::function<ControlMode()> controlMode; // unset: simple
    std::function<float()> language;          // 1 Russian, otherwise English; unset: English
    // Written by the player's trigger handling.
    std::function<void(int)> setZone;          // opencar_trigger_control: 0 none, 1..5 car parts, 6 handle
    std::function<bool()> partMoving;          // a car part is moving (zones 1..5 are not taken meanwhile)
    std::function<void(bool)> showGetInButton; // the get-in button at the handle

    // Safe reads.
    float accelFwdValue() const { return accelFwd ? *accelFwd : 0.0f; }
    float accelBackValue() const { return accelBack ? *accelBack : 0.0f; }
    float steerValue() const { return steerAmount ? *steerAmount : 0.0f; }
    bool shiftHeld() const { return shift && *shift; }
    bool brakeHeld() const { return brake && *brake; }
    bool isDriving() const { return driving && *driving; }
    bool leavingAllowed() const { return !outcatPossible || *outcatPossible; }
    ControlMode mode() const { return controlMode ? controlMode() : ControlMode::Simple; }
    bool russian() const { return language && language() == 1.0f; }
    bool takeJump(); // true once per press; clears the shared value
    void zone(int value) const
    {
        if (setZone) setZone(value);
    }
    bool anyPartMoving() const { return partMoving && partMoving(); }
    void getInButton(bool shown) const
    {
        if (showGetInButton) showGetInButton(shown);
    }

    static GameLink& current(); // the link of this run; back to the empty link when the application starts
    static void set(GameLink link);
};

} // namespace kit
