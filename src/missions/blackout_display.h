// A black full-screen image that fades itself out once, counted from its own creation, and then
// removes its object: put over a picture that should come up out of black.
#pragma once

#include "platform/engine/Component.h"

namespace ui
{
class Image;
}

class blackout_display : public engine::Component
{
public:
    static constexpr float kHold = 0.1f;     // black before the fade moves
    static constexpr float kRate = 0.6f;     // alpha per second
    static constexpr float kLifetime = 2.0f; // then the object goes

    engine::Ref<ui::Image> image; // the black image on this object
    float globaltime = 0.0f;      // seconds since creation

    void Awake() override;
    void Update() override;

private:
    bool leaving_ = false;
};
