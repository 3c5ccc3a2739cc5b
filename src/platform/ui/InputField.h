// A one-line text field: UTF-8 text with a character limit counted in characters, backspace
// editing, value-changed and end-edit events. Tapping it focuses it, which asks the device
// for text input (the on-screen keyboard on phones); Enter or a tap elsewhere ends the edit.
#pragma once

#include "platform/ui/Selectable.h"

#include <functional>
#include <string>
#include <vector>

namespace ui
{

class InputField : public Selectable
{
public:
    InputField() { color = {1.0f, 1.0f, 1.0f, 0.95f}; }
    int characterLimit = 0; // 0: no limit
    std::string placeholder;
    float fontSize = 40.0f;
    Color textColor{0.1f, 0.11f, 0.14f, 1.0f};
    Color placeholderColor{0.45f, 0.47f, 0.52f, 1.0f};
    float cornerRadius = 22.0f;
    bool selectAllOnFocus = true; // the first key replaces the old text, as on phones
    std::vector<std::function<void(const std::string&)>> onValueChanged;
    std::vector<std::function<void(const std::string&)>> onEndEdit;
    // What may be typed (null: anything); fonts::CanDraw keeps out what would later show as "?".
    std::function<bool(char32_t)> acceptsCharacter;
    std::vector<std::function<void(const std::string&)>> onRefused; // a typed character kept out (as UTF-8)

    const std::string& text() const { return text_; }
    void setText(std::string_view utf8); // cleaned and cut to the limit; notifies on change
    void setTextWithoutNotify(std::string_view utf8);
    bool isFocused() const;
    bool allSelected() const { return isFocused() && selected_; }
    void activate();   // focus and ask for the keyboard
    void deactivate(); // end the edit (onEndEdit) and drop the keyboard

    void
    insert(std::string_view utf8); // typed text at the end, within the limit; refused characters left out
    void backspace();              // removes the last character (or the selection)
    void submit();                 // Enter: ends the edit

    static InputField* Focused();

    void pointerUp(const Pointer& p, bool overThis) override;
    void paint(Painter& p, const Rect& rect) const override;

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void changed();
    std::string text_;
    bool selected_ = false;
};

} // namespace ui
