// The sun (directional, shining along its forward axis, with a shadow map at high quality) and
// point lights (the few nearest the camera light the scene).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace render
{

using engine::Color;

enum class LightType
{
    Directional,
    Point
};

class Light : public engine::Component
{
public:
    static constexpr int kMaxPointLights = 4;

    LightType type() const { return type_; }
    void setType(LightType t) { type_ = t; }
    Color color() const { return color_; }
    void setColor(const Color& c) { color_ = c; }
    float intensity() const { return intensity_; }
    void setIntensity(float i) { intensity_ = i; }
    float range() const { return range_; }
    void setRange(float metres) { range_ = metres; } // point lights fade to nothing here
    bool shadows() const { return shadows_; }
    void setShadows(bool on) { shadows_ = on; } // the sun only

    void Awake() override;
    void OnDestroy() override;

private:
    LightType type_ = LightType::Directional;
    Color color_{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity_ = 1.0f;
    float range_ = 10.0f;
    bool shadows_ = true;
    bool registered_ = false;
};

} // namespace render
