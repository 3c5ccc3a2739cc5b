// The player's trigger handling around cars and the sea. Standing in a car's handle trigger
// (tag "HandleTrigger") sets the zone value to 6 and shows the get-in button; the boot, bonnet
// and door triggers ("OpenCar_BaggageTrigger", "OpenCar_BonnetTrigger", "OpenCar_FRDoorTrigger",
// "OpenCar_BRDoorTrigger", "OpenCar_BLDoorTrigger") set 1..5 while no car part is moving;
// leaving any of them sets 0 and leaving the handle hides the button. "sea_zone" plays the sea.
// When the shared driving value turns true at the handle the player is seated: the character
// is hidden and rides along, the car takes the player's controls and the car camera takes over.
// When it turns false the player steps out beside the car, where the handle is.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <string_view>
#include <vector>

namespace audio
{
class AudioSource;
}

namespace kit
{

class CarController;

class GetInHandler : public engine::Component
{
public:
    engine::Ref<audio::AudioSource> seaSound;   // the player's sea sound
    engine::Vector3 seat{-0.36f, 0.35f, -0.1f}; // where the player rides, in the car's frame

    static int ZoneForTag(std::string_view tag); // 1..6 for the car zones, 0 for anything else

    bool atHandle() const { return handleCar_ && handleCount_ > 0; }
    CarController* handleCar() const { return handleCar_.get(); } // the car whose handle the player stands at
    CarController* seatedIn() const { return seated_.get(); }     // the car the player drives, or null
    bool seatIn(CarController& car); // seat now (the driving value's rising edge calls it)
    void stepOut();                  // out beside the car now

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;

private:
    void follow();
    engine::Vector3 exitPoint(CarController& car) const;
    engine::Ref<CarController> handleCar_;
    engine::Ref<engine::GameObject> handleTrigger_;
    int handleCount_ = 0; // handle triggers the player stands in (the same car may have one per side)
    engine::Ref<CarController> seated_;
    engine::Ref<engine::GameObject> seatedHandle_;
    std::vector<engine::Ref<engine::Component>> hidden_; // what seating switched off, to switch on again
    bool lastDriving_ = false;
};

} // namespace kit
