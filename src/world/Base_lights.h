// The town's ambient light and master volume between the street and the interiors: a glide of
// TimeChange seconds from one level to the other, started by the character's footsteps when the
// floor under them changes between an interior floor and anything else. Indoors the ambient light
// is dimmer, so the room lights do the lighting, and the town's sounds fall to a quarter.
#pragma once

#include "platform/engine/Component.h"

class Base_lights : public engine::Component
{
public:
    engine::Ref<engine::GameObject> garage_controller; // carries Garage_controller (its sound_volume)
    float Global_light_street = 0.95f;                 // ambient light intensity outdoors
    float Global_light_interitor = 0.45f;              // ambient light intensity indoors
    float TimeChange = 1.0f;                           // seconds a glide takes
    float globaltime = 0.0f;                           // seconds into the current glide
    bool to_street_light = false;                      // a glide towards the street level is running
    bool to_interior_light = false;                    // a glide towards the interior level is running

    void To_Street_Light();   // starts a glide from the interior level to the street level
    void To_Interior_Light(); // starts a glide from the street level to the interior level

    void Awake() override;
    void Update() override;

private:
    bool Glide(float from, float to, float volumeShare); // one frame of a glide; true when it has ended
};
