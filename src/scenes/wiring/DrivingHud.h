// The control bridge (GameControl) on the car and the main camera, and the
// driving HUD that calls it. On foot the left thumb has the stick and the right one the jump,
// get-in and open/close buttons; in the car the left thumb steers with two arrows and the right
// one has the accelerator, the brake / reverse pedal, the hand brake and shift, with the camera
// and get-out buttons at the top right and the speed at the bottom centre. Every control is also
// pressed by its keys and gamepad buttons.
#pragma once

#include "platform/engine/Component.h"

#include <string>
#include <vector>

namespace engine
{
class GameObject;
class Scene;
} // namespace engine
namespace joystick
{
class Pedal;
}
namespace town
{
struct TownParts;
}
namespace ui
{
class Text;
}

namespace wiring
{

// Keeps the HUD in step with the bridge: the on-foot controls show exactly while the player is
// out of the car (the kit's in-car display shows the car's), labels follow the game's language,
// and a gamepad's left stick steers while the steering arrows are not held.
class DrivingHudSwitch : public engine::Component
{
public:
    struct Label
    {
        engine::Ref<ui::Text> text;
        std::string russian, english;
    };
    std::vector<engine::Ref<engine::GameObject>> footControls; // the on-foot group and the stick
    engine::Ref<joystick::Pedal> steerLeft, steerRight;
    std::vector<Label> labels;

    void Update() override;

private:
    bool padSteering_ = false;
};

bool WireDrivingHud(town::TownParts& t);

} // namespace wiring
