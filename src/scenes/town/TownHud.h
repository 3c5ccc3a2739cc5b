// The town's heads-up display: a canvas laid out as phone players expect. The round minimap sits
// in the top-left corner (the minimap camera's picture, "Minimap_mask", inside a ring frame,
// "Minimap_template"); the counters and the garage and pause buttons go top-right; the prompt
// window top-centre; the mission panel ("MissionsUI") under the minimap; the joystick bottom-left
// and the driving and action buttons bottom-right. Later parts fill the named areas.
#pragma once

#include "platform/ui/Graphic.h"

#include <functional>

namespace engine
{
class GameObject;
class Scene;
} // namespace engine

namespace town
{

// A texture drawn inside the circle of its rect, as strips, so no mask is needed.
class RoundTexture : public ui::Graphic
{
public:
    std::function<unsigned()> textureSource; // asked each frame (the minimap's render texture)
    int strips = 48;
    bool flipVertically = true; // render textures have their bottom row first
    void paint(ui::Painter& p, const ui::Rect& rect) const override;
};

engine::GameObject* BuildHud(engine::Scene& scene); // returns the canvas

} // namespace town
