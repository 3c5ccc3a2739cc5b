/*
 * Assembles widgets from scene objects and components. Every widget starts as a CreateRect child
 * of its parent, then gets the component that draws or handles it; buttons also get child objects
 * for their icon and label. Sizes inside a widget are worked out once, from the size given at
 * creation, so resizing it later does not rescale its icon, corners or type.
 */
#include "platform/ui/Factory.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

#include <algorithm>

namespace ui
{

// Only the match is set on the scaler; it otherwise keeps its defaults, a 1920 x 1080 reference in
// ScaleWithScreenSize mode.
engine::GameObject* CreateCanvas(engine::Scene& scene, const std::string& name, int sortingOrder, float match)
{
    engine::GameObject* o = scene.createObject(name);
    o->addComponent<RectTransform>();
    o->addComponent<Canvas>()->sortingOrder = sortingOrder;
    o->addComponent<CanvasScaler>()->matchWidthOrHeight = match;
    return o;
}

// Does nothing on an object without a CanvasScaler. The reference resolution is copied as it is
// now, so change that before calling this.
void KeepWholeLayout(engine::GameObject& canvas)
{
    if (auto* scaler = canvas.getComponent<CanvasScaler>())
    {
        scaler->mode = CanvasScaler::Mode::Expand;
        scaler->minCanvasSize = scaler->referenceResolution;
    }
}

// The parent is given at creation, so the new object is in the tree before place sets its rect.
engine::GameObject* CreateRect(engine::GameObject& parent, const std::string& name, Vector2 anchor,
                               Vector2 position, Vector2 size)
{
    engine::GameObject* o = parent.scene().createObject(name, &parent.transform());
    o->addComponent<RectTransform>()->place(anchor, position, size);
    return o;
}

Image* CreatePanel(engine::GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                   Vector2 size, Color color, float cornerRadius)
{
    Image* img = CreateRect(parent, name, anchor, position, size)->addComponent<Image>();
    // A radius of zero or less means square corners.
    img->shape = cornerRadius > 0.0f ? Image::Shape::RoundedRect : Image::Shape::Rect;
    img->cornerRadius = cornerRadius;
    img->color = color;
    img->shadow = true;
    return img;
}

Image* CreateIcon(engine::GameObject& parent, const std::string& name, Icon icon, Vector2 anchor,
                  Vector2 position, Vector2 size, Color color)
{
    Image* img = CreateRect(parent, name, anchor, position, size)->addComponent<Image>();
    img->shape = Image::Shape::Icon;
    img->icon = icon;
    img->color = color;
    img->raycastTarget = false; // the button under it takes the touch
    return img;
}

Text* CreateText(engine::GameObject& parent, const std::string& name, const std::string& text, Vector2 anchor,
                 Vector2 position, Vector2 size, float fontSize, Align align, Color color)
{
    Text* t = CreateRect(parent, name, anchor, position, size)->addComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = align;
    t->color = color;
    return t;
}

Button* CreateButton(engine::GameObject& parent, const std::string& name, const std::string& label,
                     Vector2 anchor, Vector2 position, Vector2 size, Color color, Icon icon)
{
    engine::GameObject* o = CreateRect(parent, name, anchor, position, size);
    Image* bg = o->addComponent<Image>();
    bg->shape = Image::Shape::RoundedRect;
    // Half the height makes fully round ends on buttons up to 72 units tall; taller ones keep a
    // radius of 36, so a height of 60 gives 30 and 120 gives 36.
    bg->cornerRadius = std::min(size.y * 0.5f, 36.0f);
    bg->color = color;
    bg->shadow = true;
    Button* b = o->addComponent<Button>();
    // Background and Button sit on the same object, so a touch on the background finds this button
    // as its handler.
    b->targetGraphic = bg;
    // the icon sits at the left of a wide button, before its label; a button taller than it is
    // wide (a pedal) has it across its middle, sized by its width, so that it stays inside
    const float iconSize = std::min(size.y * 0.55f, size.x * 0.62f);
    const bool hasIcon = icon != Icon::None;
    // The icon is anchored and pivoted at the left middle, so x is the gap to its left edge. A 400
    // x 100 button gets a 55 unit icon 30 from the edge; a 100 x 200 pedal gets one of 62 at (100
    // - 62) / 2 = 19, which centres it.
    if (hasIcon)
        CreateIcon(*o, "Icon", icon, {0.0f, 0.5f},
                   {std::min(size.y * 0.3f, (size.x - iconSize) * 0.5f), 0.0f}, {iconSize, iconSize});
    // With an icon the label moves right by half the icon's width and gives up that width as well
    // as the usual margin: at 400 x 100 it shifts 27.5 and is 400 - 95 = 305 wide, in type of 42.
    Text* t = CreateText(*o, "Text", label, {0.5f, 0.5f}, {hasIcon ? iconSize * 0.5f : 0.0f, 0.0f},
                         {size.x - (hasIcon ? iconSize + size.y * 0.4f : size.y * 0.4f), size.y * 0.9f},
                         std::min(44.0f, size.y * 0.42f));
    t->bold = true;
    t->bestFit = true;
    t->wrap = false;
    t->minSize = 18.0f;
    return b;
}

// Equal sides make the slot square, so the shorter side that FillIconButton picks is the diameter.
Button* CreateIconButton(engine::GameObject& parent, const std::string& name, Icon icon, Vector2 anchor,
                         Vector2 position, float diameter, Color color)
{
    return FillIconButton(*CreateRect(parent, name, anchor, position, {diameter, diameter}), icon, color);
}

// The slot must already have a RectTransform, which is used without a check. Call this once per
// slot, since each call adds another Image, Button and icon child.
Button* FillIconButton(engine::GameObject& slot, Icon icon, Color color)
{
    engine::GameObject* o = &slot;
    const Vector2 size = o->getComponent<RectTransform>()->sizeDelta;
    // The shorter side rules, so the icon fits a slot that is not square: 120 x 90 gives an icon
    // of 90 * 0.56, about 50 units.
    const float diameter = std::min(size.x, size.y);
    Image* bg = o->addComponent<Image>();
    bg->shape = Image::Shape::Circle;
    bg->color = color;
    bg->outlineColor = {1.0f, 1.0f, 1.0f, 0.35f};
    bg->outlineWidth = 4.0f;
    bg->shadow = true;
    Button* b = o->addComponent<Button>();
    b->targetGraphic = bg;
    CreateIcon(*o, "Icon", icon, {0.5f, 0.5f}, {0.0f, 0.0f}, {diameter * 0.56f, diameter * 0.56f});
    return b;
}

Slider* CreateSlider(engine::GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                     Vector2 size, float value)
{
    Slider* s = CreateRect(parent, name, anchor, position, size)->addComponent<Slider>();
    // The starting value goes in by the setter that does not notify, as building the slider is not
    // a change by the player.
    s->setValueWithoutNotify(value);
    return s;
}

InputField* CreateInputField(engine::GameObject& parent, const std::string& name,
                             const std::string& placeholder, Vector2 anchor, Vector2 position, Vector2 size,
                             int characterLimit)
{
    InputField* f = CreateRect(parent, name, anchor, position, size)->addComponent<InputField>();
    f->placeholder = placeholder;
    f->characterLimit = characterLimit;
    // Type follows the field's height up to a cap: 80 units tall gives 36, and from about 98 on it
    // stays at 44.
    f->fontSize = std::min(44.0f, size.y * 0.45f);
    return f;
}

} // namespace ui
