// The train's sounds, on the object that carries them inside the train: every 0.4 s they slide
// along the train to the point abeam of the camera, so that a long train sounds close wherever the
// player stands, but never more than 8 m ahead of the train's origin nor 150 m behind it. While
// the garage screen is open they stay where they were.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

class Train_movesound_to_player : public engine::Component
{
public:
    static constexpr float kPeriod = 0.4f; // seconds between moves
    static constexpr float kAhead = 8.0f;  // local z limits along the train
    static constexpr float kBehind = -150.0f;

    engine::Ref<engine::GameObject> cam;        // "Main Camera"
    engine::Ref<engine::GameObject> MainGarage; // "Garage_controller": its garage_active holds the sound

    void Awake() override;
    void Start() override;

private:
    engine::Routine SoundPosition();
    bool garageOpen() const;
};
