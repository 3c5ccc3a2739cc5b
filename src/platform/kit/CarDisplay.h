// The in-car display: the car's speed as a whole number with " км/ч" or " km/h" (by the game's
// language), and the get-out control, offered only while leaving is allowed here and the car
// is slower than 20 km/h. The panel shows only while the player drives.
#pragma once

#include "platform/engine/Component.h"

#include <string>

namespace ui
{
class Text;
}

namespace kit
{

class CarController;

class CarDisplay : public engine::Component
{
public:
    static constexpr float kGetOutBelowKmh = 20.0f;

    engine::Ref<CarController> car; // null: the car the car camera follows
    engine::Ref<ui::Text> speedText;
    engine::Ref<engine::GameObject> getOutButton;
    engine::Ref<engine::GameObject> panel; // shown exactly while driving; null: left alone

    static std::string SpeedLabel(float kmh, bool russian); // "57 км/ч", "57 km/h"
    static bool GetOutOffered(float kmh, bool leavingAllowed);

    void Update() override;
};

} // namespace kit
