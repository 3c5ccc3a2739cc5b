/*
 * Each frame looks up the action's binding and writes the name of its first key or button for the
 * device used last, hiding the plate when there is no name.
 */
#include "ui/Key_hint.h"

#include "platform/joystick/Bindings.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"

void Key_hint::Update()
{
    const joystick::Binding* b = joystick::Bindings::find(action);
    std::string text;
    if (b)
    {
        switch (ui::Input::lastDevice())
        {
        case ui::InputDevice::Keyboard:
            if (!b->keys.empty()) text = joystick::Bindings::KeyName(b->keys.front());
            break;
        case ui::InputDevice::Pad:
            // A trigger is named only when the action has no pad button.
            if (!b->pads.empty())
                text = joystick::Bindings::PadName(b->pads.front());
            else if (!b->triggers.empty())
                text = joystick::Bindings::TriggerName(b->triggers.front());
            break;
        case ui::InputDevice::Touch:
            break;
        }
    }
    if (label) label->text = text;
    if (plate && plate->activeSelf() != !text.empty()) plate->setActive(!text.empty());
}
