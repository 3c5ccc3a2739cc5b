// A UTF-8 label: size in canvas units, colour with alpha, alignment, word wrapping and an
// optional best fit that shrinks the size until the text fits its rect.
#pragma once

#include "platform/ui/Graphic.h"

#include <string>
#include <vector>

namespace ui
{

enum class Align
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextLine
{
    std::string_view text;
    Vector2 topLeft; // in the rect's space (y up)
    float width;
};

struct TextLayout
{
    float size = 0.0f; // the size used (best fit may lower it)
    std::vector<TextLine> lines;
    Vector2 extent{0.0f}; // width of the widest line, total height
};

class Text : public Graphic
{
public:
    Text() { raycastTarget = false; } // labels let touches through to their button
    std::string text;
    float fontSize = 36.0f;
    bool bold = false;
    Align alignment = Align::MiddleCenter;
    bool wrap = true;     // break lines at word boundaries to fit the width
    bool bestFit = false; // shrink from fontSize down to minSize until it fits
    float minSize = 12.0f;
    float lineSpacing = 1.0f;
    bool shadow = false; // a dark offset copy for labels over the 3D scene
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.55f};

    TextLayout layoutIn(const Rect& rect) const;        // what paint draws (text views into `text`)
    Vector2 preferredSize(float maxWidth = 0.0f) const; // 0: no wrapping
    void paint(Painter& p, const Rect& rect) const override;

private:
    // best fit searches sizes; the answer holds until the text, its size or its room change
    mutable std::string fitText_;
    mutable Vector2 fitRoom_{-1.0f};
    mutable float fitFrom_ = -1.0f, fitMin_ = -1.0f, fitSize_ = 0.0f;
    mutable bool fitBold_ = false, fitWrap_ = false;
};

Vector2 MeasureText(std::string_view utf8, float size, bool bold = false, float wrapWidth = 0.0f);
TextLayout LayoutText(std::string_view utf8, const Rect& rect, float size, bool bold, Align align, bool wrap,
                      float lineSpacing = 1.0f);

} // namespace ui
