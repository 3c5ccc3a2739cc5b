// The camera that follows the player's car: a chase view behind it (view 0) and extra views
// that the in-car camera button steps through (bonnet, far chase, high above). It is enabled
// exactly while the player drives; enabling it puts the camera straight into place.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <cstdint>

namespace kit
{

class CarCamera : public engine::Component
{
public:
    int viewIndex = 0;          // 0 chase, 1 bonnet, 2 far chase, 3 top; anything else shows the chase view
    float chaseDistance = 6.2f; // metres behind the car
    float chaseHeight = 2.1f;   // metres above the car's roof line pivot
    float farDistance = 11.5f;
    float farHeight = 4.2f;
    float topHeight = 24.0f;
    float followRate = 5.0f; // how quickly the chase view swings behind the car (1/s)
    uint32_t obstacleMask = 0xffffffffu & ~(1u << 2); // what blocks the view (never IgnoreRaycast)

    static constexpr int kExtraViews = 3;
    int extraViewCount() const { return kExtraViews; } // views beyond the chase view
    void nextView(); // the camera button: 0, 1, …, extraViewCount(), 0 …

    void setTarget(engine::GameObject* car); // the car followed
    engine::GameObject* target() const { return target_.get(); }

    void OnEnable() override;
    void LateUpdate() override;

private:
    void place(bool snap);
    engine::Ref<engine::GameObject> target_;
    float yaw_ = 0.0f; // the chase view's heading, lagging the car's
    bool snap_ = true;
};

} // namespace kit
