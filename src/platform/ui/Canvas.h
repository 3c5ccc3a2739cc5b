// The root of an interface tree. Its rect is the whole screen in canvas units; a CanvasScaler
// on the same object sets how canvas units map to pixels. Disabling the canvas hides it and
// stops its hit testing. Canvases draw in sorting order; within one, parents draw before
// children and children in sibling order, so later siblings lie on top.
#pragma once

#include "platform/engine/Component.h"
#include "platform/ui/Geometry.h"

#include <vector>

namespace engine
{
class Scene;
class GameObject;
} // namespace engine

namespace ui
{

class Graphic;
class RectTransform;

class CanvasScaler : public engine::Component
{
public:
    enum class Mode
    {
        ConstantPixelSize,   // one canvas unit is scaleFactor pixels
        ScaleWithScreenSize, // canvas units follow the reference resolution
        Expand               // the whole reference resolution fits the screen; the longer side gains room
    };
    Mode mode = Mode::ScaleWithScreenSize;
    Vector2 referenceResolution{1920.0f, 1080.0f};
    float matchWidthOrHeight = 0.5f; // 0 follows the width, 1 the height, between blends (log scale)
    float scaleFactor = 1.0f;        // for ConstantPixelSize
    // In Expand, the canvas never gets smaller than this (in canvas units) whatever enlarges the
    // scale, the player's interface size included: a layout made for this room stays whole.
    // 0 on either side: the reference resolution.
    Vector2 minCanvasSize{0.0f, 0.0f};
    bool followsPlayerScale = true; // false: laid out at its own size whatever the player's setting

    // Pixels per canvas unit on that screen, times the player's scale: the one place the factor
    // is settled for a canvas.
    float scaleFor(Vector2 screen) const;

    // The player's interface size, a multiplier on every scaler's factor (1: as laid out).
    static constexpr float kMinPlayerScale = 0.75f;
    static constexpr float kMaxPlayerScale = 1.5f;
    static void SetPlayerScale(float s); // clamped to the range above
    static float playerScale();

private:
    float baseScaleFor(Vector2 screen) const;
    float roomScaleFor(Vector2 screen) const; // the largest factor that keeps minCanvasSize whole
};

class Canvas : public engine::Component
{
public:
    Canvas();
    ~Canvas() override;
    int sortingOrder = 0; // higher draws on top and is hit first

    struct Node
    {
        engine::GameObject* object;
        RectTransform* rect; // null for objects without one (they take the parent's rect)
        Affine toScreen;     // own space to screen pixels
        Affine fromScreen;   // and back
        Rect localRect;
        int firstGraphic = 0; // into graphics(): the enabled graphics on the object, in component order
        int graphicCount = 0;
        Graphic* raycastTarget = nullptr; // the last of them that takes touches
    };

    void layout();                                            // every rect below, against the current screen
    const std::vector<Node>& nodes() const { return nodes_; } // draw order, as of the last layout
    const std::vector<Graphic*>& graphics() const { return graphics_; }
    float scale() const { return scale_; } // pixels per canvas unit
    Vector2 canvasSize() const { return canvasSize_; }
    bool visible() const; // active, enabled, and not under another canvas

    static std::vector<Canvas*> Ordered(const engine::Scene& scene); // visible canvases, back to front
    static void LayoutAll(const engine::Scene& scene);

private:
    void visit(engine::GameObject& o, const Affine& parentToScreen, const Rect& parentRect);
    void addNode(engine::GameObject& o, RectTransform* rt, const Affine& toScreen, const Rect& rect);
    std::vector<Node> nodes_;
    std::vector<Graphic*> graphics_;
    long long serial_ = 0; // creation order, which breaks sorting-order ties
    float scale_ = 1.0f;
    Vector2 canvasSize_{1920.0f, 1080.0f};
};

} // namespace ui
