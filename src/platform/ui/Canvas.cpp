/*
 * Works out where the objects of a canvas lie on the screen. LayoutAll takes the scene's outermost
 * visible canvases in order, and each one picks its scale, then walks its active children depth
 * first, since a child's place is computed from its parent's rectangle and transform. The walk
 * writes the results into the RectTransforms and rebuilds a flat list of nodes and graphics, so
 * both are only as fresh as the last layout.
 */
#include "platform/ui/Canvas.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Selectable.h"

#include <algorithm>
#include <cmath>

namespace ui
{
namespace
{
// Every live canvas, so that finding them does not scan the scene's components each frame.
std::vector<Canvas*>& Registry()
{
    static auto* all = new std::vector<Canvas*>; // outlives scenes torn down at exit
    return *all;
}
// Numbers canvases as they are made; Ordered uses it to settle equal sorting orders.
long long g_serial = 0;
} // namespace

Canvas::Canvas() : serial_(++g_serial)
{
    Registry().push_back(this);
}

Canvas::~Canvas()
{
    std::erase(Registry(), this);
}

namespace
{
float gPlayerScale = 1.0f;
}

void CanvasScaler::SetPlayerScale(float s)
{
    // The finite test comes first because std::clamp would let a NaN through. Infinity also gives
    // 1, not the maximum.
    gPlayerScale = std::isfinite(s) ? std::clamp(s, kMinPlayerScale, kMaxPlayerScale) : 1.0f;
}
float CanvasScaler::playerScale()
{
    return gPlayerScale;
}

// For example, if the scaled size comes to 1.5 on a 1280×720 screen with a minimum canvas of
// 800×600, Expand cuts it to 1.2, the smaller of 1.6 and 1.2.
float CanvasScaler::scaleFor(Vector2 screen) const
{
    const float s = baseScaleFor(screen) * (followsPlayerScale ? gPlayerScale : 1.0f);
    // a larger interface size never pushes an expanding layout off the screen
    return mode == Mode::Expand ? std::min(s, roomScaleFor(screen)) : s;
}

float CanvasScaler::roomScaleFor(Vector2 screen) const
{
    // The minimum size counts only if both sides are positive; otherwise the reference resolution
    // stands in.
    const Vector2 room = minCanvasSize.x > 0.0f && minCanvasSize.y > 0.0f ? minCanvasSize : referenceResolution;
    if (room.x <= 0.0f || room.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
    return std::min(screen.x / room.x, screen.y / room.y);
}

float CanvasScaler::baseScaleFor(Vector2 screen) const
{
    if (mode == Mode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f ||
        screen.y <= 0.0f)
        return 1.0f;
    // Blending in log space keeps a 2:1 and a 1:2 mismatch symmetric.
    if (mode == Mode::Expand)
    {
        // The smaller ratio lets the whole reference fit, and the other axis gains room: a
        // 1000×500 reference on a 2000×2000 screen gives scale 2 and a 1000×1000 canvas.
        const float fit = std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
        return std::min(fit, roomScaleFor(screen));
    }
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With m at 0 the width decides, at 1 the height. Ratios of 2 and 0.5 at m = 0.5 have logs 1
    // and -1, which blend to 0 and so to scale 1; a plain average would give 1.25.
    return std::exp2(logW + (logH - logW) * m);
}

bool Canvas::visible() const
{
    if (!isActiveAndEnabled()) return false;
    // An outer canvas counts here even when disabled, so an inner one does not appear on its own
    // in its place.
    for (engine::Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().getComponent<Canvas>()) return false; // drawn as part of the outer canvas
    return true;
}

void Canvas::layout()
{
    nodes_.clear();
    graphics_.clear();
    const Vector2 screen = Screen::size();
    const auto* scaler = gameObject().getComponent<CanvasScaler>();
    scale_ = scaler && scaler->enabled() ? scaler->scaleFor(screen) : 1.0f;
    canvasSize_ = screen / scale_;

    // The canvas object itself covers the screen; its own anchors and scale do not apply.
    const Rect root{{0.0f, 0.0f}, canvasSize_};
    const Affine toScreen = Affine::Scale({scale_, scale_});
    auto* rt = gameObject().getComponent<RectTransform>();
    if (rt)
    {
        rt->rect_ = root;
        rt->toScreen_ = toScreen;
    }
    addNode(gameObject(), rt, toScreen, root);
    for (engine::Transform* c : transform().children())
        if (c->gameObject().activeSelf()) visit(c->gameObject(), toScreen, root);
    for (Graphic* g : graphics_)
        if (auto* s = dynamic_cast<Selectable*>(g)) s->refreshTint();
}

void Canvas::addNode(engine::GameObject& o, RectTransform* rt, const Affine& toScreen, const Rect& rect)
{
    Node n{&o, rt, toScreen, toScreen.inverse(), rect};
    // The object's graphics are added before its children are visited, so they form one unbroken
    // run in graphics_ that a start and a count can describe.
    n.firstGraphic = static_cast<int>(graphics_.size());
    for (Graphic* g : o.getComponents<Graphic>())
        if (g->enabled())
        {
            graphics_.push_back(g);
            // Later graphics overwrite earlier ones: the last enabled one that accepts raycasts is
            // kept.
            if (g->raycastTarget) n.raycastTarget = g;
        }
    n.graphicCount = static_cast<int>(graphics_.size()) - n.firstGraphic;
    nodes_.push_back(n);
}

void Canvas::visit(engine::GameObject& o, const Affine& parentToScreen, const Rect& parentRect)
{
    // An enabled inner canvas is laid out like any other object, at the outer canvas's scale; its
    // own scaler is not consulted.
    for (const Canvas* inner : Registry())
        if (&inner->gameObject() == &o && !inner->enabled())
            return; // a disabled inner canvas hides its part of the tree

    const engine::Transform& t = o.transform();
    const engine::Vector3 s = t.localScale();
    const engine::Quaternion q = t.localRotation();
    const engine::Vector3 ax = q * engine::Vector3(1, 0, 0);
    const engine::Vector3 ay = q * engine::Vector3(0, 1, 0);
    const engine::Vector3 lp = t.localPosition();

    // An object without a RectTransform hands its parent's rectangle on to its children unchanged.
    Rect rect = parentRect;
    Vector2 origin{lp.x, lp.y};
    auto* rt = o.getComponent<RectTransform>();
    if (rt)
    {
        const Vector2 parentSize = parentRect.size();
        // A parent 800 wide with anchors 0.25 and 0.75 and a sizeDelta of 20 gives 800 × 0.5 + 20
        // = 420. With equal anchors the size is sizeDelta alone.
        const Vector2 size = parentSize * (rt->anchorMax - rt->anchorMin) + rt->sizeDelta;
        // Where the pivot lies in the parent's space.
        origin = parentRect.min + parentSize * (rt->anchorMin + (rt->anchorMax - rt->anchorMin) * rt->pivot) +
                 Vector2(lp.x, lp.y);
        // The rectangle is measured from the pivot, which is the local origin: 100×40 with a
        // centred pivot runs from (-50, -20) to (50, 20).
        rect.min = -size * rt->pivot;
        rect.max = size * (Vector2(1.0f) - rt->pivot);
    }
    // The rotated axes keep only x and y, so a turn out of the plane shortens them: 60 degrees
    // about the y axis halves the width.
    const Affine local{ax.x * s.x, ax.y * s.x, ay.x * s.y, ay.y * s.y, origin.x, origin.y};
    const Affine toScreen = parentToScreen * local;
    if (rt)
    {
        rt->rect_ = rect;
        rt->toScreen_ = toScreen;
    }
    addNode(o, rt, toScreen, rect);
    for (engine::Transform* c : t.children())
        if (c->gameObject().activeSelf()) visit(c->gameObject(), toScreen, rect);
}

std::vector<Canvas*> Canvas::Ordered(const engine::Scene& scene)
{
    std::vector<Canvas*> out;
    for (Canvas* c : Registry())
        if (&c->scene() == &scene && c->visible()) out.push_back(c);
    std::sort(out.begin(), out.end(),
              [](const Canvas* a, const Canvas* b) {
                  // std::sort does not keep equal elements in place, so the serial makes the order
                  // repeatable, with the older canvas first.
                  return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                            : a->serial_ < b->serial_;
              });
    return out;
}

void Canvas::LayoutAll(const engine::Scene& scene)
{
    for (Canvas* c : Ordered(scene))
        c->layout();
}

} // namespace ui
