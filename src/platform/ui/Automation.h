// What scripts and tests use to drive the interface by object path or name. Each action goes
// through the same hit test and pointer handling as a finger on the screen, so a button that is
// hidden, covered by another panel or not interactable refuses the way it would refuse a player.
// Actions take effect at once (a real touch lands at the next input phase).
#pragma once

#include <string>
#include <string_view>

namespace ui
{

class Button;
class Slider;
class InputField;
class Text;

template <class T> struct Found
{
    T* widget = nullptr;
    std::string reason; // why widget is null: "no object ...", "... is hidden", "... is not a button"
    explicit operator bool() const { return widget != nullptr; }
};

struct Outcome
{
    bool ok = true;
    std::string reason; // why the action did not happen
    explicit operator bool() const { return ok; }
};

Found<Button> FindButton(std::string_view pathOrName); // an active object path or name
Found<Slider> FindSlider(std::string_view pathOrName);
Found<InputField> FindInputField(std::string_view pathOrName);
Found<Text> FindText(std::string_view pathOrName);

Outcome Click(Button& button); // press and release at its centre
Outcome Press(Button& button); // held until Release (pedals, horn)
Outcome Release(Button& button);
Outcome TypeInto(InputField& field, std::string_view utf8, bool submit = true); // tap, type, Enter
Outcome SetSlider(Slider& slider, float value); // tap the track where value lies

} // namespace ui
