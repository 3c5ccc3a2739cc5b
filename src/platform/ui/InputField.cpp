/*
 * Edits one line of UTF-8 text and draws it with its selection and caret. A single shared
 * reference says which field has the focus; activate and deactivate move it and switch text input
 * on and off with it. Changes by setText, insert and backspace end in changed(), which tells the
 * listeners. Typing goes on at the end of the text, and the selection covers either all of it or
 * nothing.
 */
#include "platform/ui/InputField.h"

#include "platform/engine/Time.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

#include <cmath>

namespace ui
{
namespace
{
engine::Ref<InputField>& FocusedRef()
{
    static engine::Ref<InputField> f;
    return f;
}
} // namespace

InputField* InputField::Focused()
{
    // A field that is disabled or inactive counts as no focus here, though isFocused() looks only
    // at the reference.
    InputField* f = FocusedRef().get();
    return f && f->isActiveAndEnabled() ? f : nullptr;
}

bool InputField::isFocused() const
{
    return FocusedRef().get() == this;
}

void InputField::setTextWithoutNotify(std::string_view utf8)
{
    std::string clean = Utf8Clean(utf8);
    // The limit counts characters, so the cut doesn't split a multi-byte letter.
    if (characterLimit > 0) clean = Utf8Truncate(clean, static_cast<size_t>(characterLimit));
    text_ = std::move(clean);
}

void InputField::setText(std::string_view utf8)
{
    const std::string before = text_;
    setTextWithoutNotify(utf8);
    if (text_ != before) changed();
}

void InputField::changed()
{
    // The handlers and the value are copied first, so a handler may edit the list or set the text
    // again without upsetting this loop.
    const auto copy = onValueChanged;
    const std::string value = text_;
    for (const auto& h : copy)
        if (h) h(value);
}

void InputField::activate()
{
    if (!isInteractable()) return;
    // The old field must finish before the reference moves, because deactivate() does nothing for
    // an unfocused field. It also switches text input off, so the switch to on comes last.
    if (InputField* other = Focused(); other && other != this) other->deactivate();
    FocusedRef() = this;
    selected_ = selectAllOnFocus && !text_.empty();
    Input::SetTextInput(true);
}

void InputField::deactivate()
{
    if (!isFocused()) return;
    // Focus is dropped before the handlers run, so a handler that calls deactivate() again returns
    // at once instead of looping.
    FocusedRef() = nullptr;
    selected_ = false;
    Input::SetTextInput(false);
    const auto copy = onEndEdit;
    const std::string value = text_;
    for (const auto& h : copy)
        if (h) h(value);
}

void InputField::insert(std::string_view utf8)
{
    std::string add = Utf8Clean(utf8);
    if (acceptsCharacter)
    {
        std::string kept, refused;
        // Sorts character by character: the allowed ones go on to be inserted, the rest are
        // reported together in one call.
        for (const char32_t c : Utf8Decode(add))
            (acceptsCharacter(c) ? kept : refused) += Utf8Encode(c);
        add = std::move(kept);
        if (!refused.empty())
        {
            const auto copy = onRefused;
            for (const auto& h : copy)
                if (h) h(refused);
        }
    }
    // Input that was refused entirely leaves the selection as it was.
    if (add.empty()) return;
    std::string next = selected_ ? std::string() : text_;
    selected_ = false;
    if (characterLimit > 0)
    {
        const size_t have = Utf8Length(next);
        // With a limit of 10 and 8 characters present, room is 2 and "abc" is cut to "ab". A
        // selected text counts as already gone, so the whole limit is free.
        const size_t room = have >= static_cast<size_t>(characterLimit) ? 0 : characterLimit - have;
        add = Utf8Truncate(add, room);
    }
    next += add;
    // Equal when the field is full or the same text is typed over the selection; listeners then
    // hear nothing.
    if (next != text_)
    {
        text_ = std::move(next);
        changed();
    }
}

void InputField::backspace()
{
    if (text_.empty()) return;
    if (selected_)
        text_.clear();
    else
        Utf8PopBack(text_);
    selected_ = false;
    changed();
}

void InputField::submit()
{
    deactivate();
}

void InputField::pointerUp(const Pointer& p, bool overThis)
{
    // Read before the base class handles the release, which may end the hold.
    const bool held = heldBy(p.id);
    Selectable::pointerUp(p, overThis);
    if (held && overThis) activate();
}

void InputField::OnDisable()
{
    Selectable::OnDisable();
    deactivate();
}

void InputField::OnDestroy()
{
    // Unlike OnDisable, this gives up the focus without calling onEndEdit.
    if (isFocused())
    {
        FocusedRef() = nullptr;
        Input::SetTextInput(false);
    }
}

void InputField::paint(Painter& p, const Rect& r) const
{
    const Color box = drawColor();
    p.rect(r, box, cornerRadius);
    const bool focused = isFocused();
    if (focused) p.rectOutline(r, Color(0.25f, 0.68f, 1.0f, box.a), cornerRadius, 5.0f);
    // The side margin follows the height up to a cap: 80 high gives 24, 100 high gives 28.
    const float pad = std::min(r.size().y * 0.3f, 28.0f);
    const Rect inner{{r.min.x + pad, r.min.y}, {r.max.x - pad, r.max.y}};
    const bool empty = text_.empty();
    std::string_view shown = empty ? std::string_view(placeholder) : std::string_view(text_);
    // a name longer than the box shows its end, where the typing happens
    while (!shown.empty() && MeasureText(shown, fontSize).x > inner.size().x)
    {
        size_t n = 1;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so a two-byte Cyrillic letter is
        // dropped whole.
        while (n < shown.size() && (static_cast<unsigned char>(shown[n]) & 0xC0) == 0x80)
            ++n;
        shown.remove_prefix(n);
    }
    const TextLayout l = LayoutText(shown, inner, fontSize, false, Align::MiddleLeft, false);
    const Color tc = (empty ? placeholderColor : textColor) * Color(1, 1, 1, box.a);
    if (!empty && selected_ && focused && !l.lines.empty())
    {
        const TextLine& line = l.lines.front();
        // With y up, a font size of 40 puts the highlight from 42 below the line's top to 2 above
        // it.
        p.rect({{line.topLeft.x - 4.0f, line.topLeft.y - fontSize * 1.05f},
                {line.topLeft.x + line.width + 4.0f, line.topLeft.y + fontSize * 0.05f}},
               Color(0.25f, 0.68f, 1.0f, 0.35f * box.a), 6.0f);
    }
    // The placeholder disappears as soon as the field has the focus, leaving just the caret.
    if (!(empty && focused))
        for (const TextLine& line : l.lines)
            p.text(line.text, line.topLeft, fontSize, false, tc);
    // the caret blinks at the end of the text, twice a second
    if (focused && std::fmod(engine::Time::unscaledTime(), 1.0f) < 0.6f)
    {
        // Uses the width of the shortened text, so the caret stays with the visible end; in an
        // empty field it stands at the left margin.
        const float x =
            inner.min.x + (empty ? 0.0f : (l.lines.empty() ? 0.0f : l.lines.front().width + 3.0f));
        const float cy = r.center().y;
        p.rect({{x, cy - fontSize * 0.55f}, {x + 4.0f, cy + fontSize * 0.55f}},
               textColor * Color(1, 1, 1, box.a));
    }
}

} // namespace ui
