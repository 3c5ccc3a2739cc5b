/*
 * Turns queued input events into a steady snapshot for one frame. The inject functions only filter
 * and append to a queue; BeginFrame clears the one-frame flags, applies the queue in order and
 * copies the fingers into the touch list that the getters read. All of this sits in one shared
 * State, so an injected event stays invisible until the next BeginFrame. A touch event that comes
 * too soon for its finger goes back into the queue. Edits stand apart: they pile up across frames
 * until TakeEdits collects them.
 */
#include "platform/ui/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace ui
{
namespace
{
constexpr int kKeys = 512;
constexpr int kPads = 8;

// One queued event of any kind. The fields are shared between kinds, so what raw and code mean
// depends on kind.
struct RawEvent
{
    enum Kind
    {
        Touch,
        Key,
        Text,
        Axis,
        Button,
        Connect,
        FocusLost
    } kind = Touch;
    long long raw = 0; // finger; key; pad
    int code = 0;      // touch phase; axis; button; key repeat
    bool down = false;
    engine::Vector2 position{0.0f};
    float value = 0.0f;
    std::string text;
};

// A finger that is down, or that lifted this frame. It pairs the caller's raw id with the small
// public id, and frameStart is where this frame's movement is measured from.
struct Finger
{
    long long raw;
    Touch touch;
    engine::Vector2 frameStart;
};

// held lasts until the release, while pressed marks only the frame in which the button went down.
struct Pad
{
    bool connected = false;
    std::array<float, static_cast<int>(PadAxis::Count)> axes{};
    std::array<bool, static_cast<int>(PadButton::Count)> held{};
    std::array<bool, static_cast<int>(PadButton::Count)> pressed{};
};

struct State
{
    std::vector<RawEvent> queue;
    // fingers is the working list that events change; touches is the copy of it handed to readers,
    // rebuilt at the end of BeginFrame.
    std::vector<Finger> fingers;
    std::vector<Touch> touches;
    std::array<bool, kKeys> held{}, down{}, up{};
    std::string text;
    std::vector<Input::Edit> edits;
    std::array<Pad, kPads> pads;
    bool textInput = false;
    InputDevice lastDevice = InputDevice::Touch;
    bool focusLost = false;
    // 0 can stand for "no key" because ValidKey turns key 0 away.
    int firstKeyDown = 0;
};

State& S()
{
    static State s;
    return s;
}

// Accepts 1 to 511, which keeps the key arrays from being indexed out of range.
bool ValidKey(Key k)
{
    return static_cast<int>(k) > 0 && static_cast<int>(k) < kKeys;
}

// Returns the lowest id not in use: with 0 and 2 down, the next finger gets 1. A finger that ended
// this frame still holds its id until the next BeginFrame.
int FreeFingerId(const State& s)
{
    for (int id = 0;; ++id)
        if (std::none_of(s.fingers.begin(), s.fingers.end(),
                         [&](const Finger& f) { return f.touch.fingerId == id; }))
            return id;
}

Finger* FindRaw(State& s, long long raw)
{
    for (Finger& f : s.fingers)
        if (f.raw == raw) return &f;
    return nullptr;
}

// Applies one touch event; false when it must wait for the next frame (a finger changes
// phase at most once a frame, so a tap that begins and ends between two frames shows Began
// in one frame and Ended in the next).
bool ApplyTouch(State& s, const RawEvent& e)
{
    const auto phase = static_cast<TouchPhase>(e.code);
    Finger* f = FindRaw(s, e.raw);
    const bool ending = phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
    // The finger has already ended this frame, so a new touch with the same raw id waits until the
    // old one is erased.
    if (f && (f->touch.phase == TouchPhase::Ended || f->touch.phase == TouchPhase::Canceled)) return false;
    if (phase == TouchPhase::Began && !f)
    {
        Finger n{e.raw, {}, e.position};
        n.touch.fingerId = FreeFingerId(s);
        n.touch.phase = TouchPhase::Began;
        n.touch.position = e.position;
        s.fingers.push_back(n);
        return true;
    }
    if (!f) return true; // a move or lift of a finger we never saw go down
    // Began must be seen for a whole frame before the finger may end.
    if (ending && f->touch.phase == TouchPhase::Began) return false;
    f->touch.position = e.position;
    // Measured from the start of the frame, not from the last event, so several moves in one frame
    // add up: 10 to 14 to 20 gives 10.
    f->touch.deltaPosition = e.position - f->frameStart;
    if (ending)
        f->touch.phase = phase;
    else if (f->touch.phase != TouchPhase::Began)
        f->touch.phase =
            f->touch.deltaPosition == engine::Vector2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
    return true;
}
} // namespace

int Input::touchCount()
{
    return static_cast<int>(S().touches.size());
}
const Touch& Input::touch(int index)
{
    // at() throws std::out_of_range for an index outside 0 to touchCount() - 1.
    return S().touches.at(static_cast<size_t>(index));
}
const std::vector<Touch>& Input::touches()
{
    return S().touches;
}

const Touch* Input::findTouch(int fingerId)
{
    // The pointer returned refers into the frame's list, so don't keep it past the next
    // BeginFrame.
    for (const Touch& t : S().touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool Input::touchOverUI(int fingerId)
{
    const Touch* t = findTouch(fingerId);
    return t && t->overUI;
}

bool Input::isKeyDown(Key k)
{
    return ValidKey(k) && S().held[static_cast<int>(k)];
}
bool Input::getKeyDown(Key k)
{
    return ValidKey(k) && S().down[static_cast<int>(k)];
}
bool Input::getKeyUp(Key k)
{
    return ValidKey(k) && S().up[static_cast<int>(k)];
}
std::string_view Input::textThisFrame()
{
    // A view of the stored string, which the next BeginFrame clears; copy it to keep it longer.
    return S().text;
}

int Input::gamepadCount()
{
    return static_cast<int>(
        std::count_if(S().pads.begin(), S().pads.end(), [](const Pad& p) { return p.connected; }));
}

float Input::gamepadAxis(PadAxis axis, int pad)
{
    // A pad that is out of range or not connected reads as a centred stick.
    if (pad < 0 || pad >= kPads || axis >= PadAxis::Count || !S().pads[pad].connected) return 0.0f;
    return S().pads[pad].axes[static_cast<int>(axis)];
}

bool Input::gamepadButton(PadButton b, int pad)
{
    if (pad < 0 || pad >= kPads || b >= PadButton::Count || static_cast<int>(b) < 0) return false;
    return S().pads[pad].connected && S().pads[pad].held[static_cast<int>(b)];
}

bool Input::gamepadButtonDown(PadButton b, int pad)
{
    if (pad < 0 || pad >= kPads || b >= PadButton::Count || static_cast<int>(b) < 0) return false;
    return S().pads[pad].connected && S().pads[pad].pressed[static_cast<int>(b)];
}

bool Input::textInputActive()
{
    return S().textInput;
}

void Input::injectTouch(long long rawId, TouchPhase phase, engine::Vector2 p)
{
    // Whether a finger moved or rested is worked out in ApplyTouch from its position, so both
    // arrive as Moved.
    if (phase == TouchPhase::Stationary) phase = TouchPhase::Moved;
    // A NaN or infinite position would spread into the deltas of later frames.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    RawEvent e;
    e.kind = RawEvent::Touch;
    e.raw = rawId;
    e.code = static_cast<int>(phase);
    e.position = p;
    S().queue.push_back(std::move(e));
}

void Input::injectKey(Key k, bool down, bool repeat)
{
    if (!ValidKey(k)) return;
    RawEvent e;
    e.kind = RawEvent::Key;
    e.raw = static_cast<int>(k);
    e.down = down;
    e.code = repeat ? 1 : 0;
    S().queue.push_back(std::move(e));
}

void Input::injectText(std::string_view utf8)
{
    if (utf8.empty()) return;
    RawEvent e;
    e.kind = RawEvent::Text;
    e.text = std::string(utf8);
    S().queue.push_back(std::move(e));
}

void Input::injectGamepadAxis(int pad, PadAxis axis, float value)
{
    if (pad < 0 || pad >= kPads || axis >= PadAxis::Count || !std::isfinite(value)) return;
    RawEvent e;
    e.kind = RawEvent::Axis;
    e.raw = pad;
    e.code = static_cast<int>(axis);
    e.value = value;
    S().queue.push_back(std::move(e));
}

void Input::injectGamepadButton(int pad, PadButton b, bool down)
{
    if (pad < 0 || pad >= kPads || b >= PadButton::Count || static_cast<int>(b) < 0) return;
    RawEvent e;
    e.kind = RawEvent::Button;
    e.raw = pad;
    e.code = static_cast<int>(b);
    e.down = down;
    S().queue.push_back(std::move(e));
}

void Input::setGamepadConnected(int pad, bool connected)
{
    if (pad < 0 || pad >= kPads) return;
    RawEvent e;
    e.kind = RawEvent::Connect;
    e.raw = pad;
    e.down = connected;
    S().queue.push_back(std::move(e));
}

// Call once a frame, before anything reads input: a second call would wipe the presses and
// releases that the first one set.
void Input::BeginFrame()
{
    State& s = S();
    // Fingers that ended were visible for one frame and go now. remove_if keeps the others in the
    // order they began.
    s.fingers.erase(std::remove_if(s.fingers.begin(), s.fingers.end(),
                                   [](const Finger& f) {
                                       return f.touch.phase == TouchPhase::Ended ||
                                              f.touch.phase == TouchPhase::Canceled;
                                   }),
                    s.fingers.end());
    // The surviving fingers start out at rest; a move applied below turns them to Moved.
    for (Finger& f : s.fingers)
    {
        f.touch.phase = TouchPhase::Stationary;
        f.touch.deltaPosition = {0.0f, 0.0f};
        f.frameStart = f.touch.position;
    }
    s.down.fill(false);
    s.up.fill(false);
    s.focusLost = false;
    s.firstKeyDown = 0;
    s.text.clear();
    for (Pad& p : s.pads)
        p.pressed.fill(false);

    // For Began, Ended, Began of one finger in a single queue, the first frame applies the first
    // Began, the second frame the Ended and the third frame the last Began.
    std::vector<RawEvent> later;
    std::set<long long> waiting; // fingers whose next events wait for the next frame
    for (RawEvent& e : s.queue)
    {
        switch (e.kind)
        {
        case RawEvent::Touch:
            // Once one event of a finger waits, its later ones must wait too, or they would
            // overtake it. Other fingers carry on.
            if (waiting.count(e.raw) || !ApplyTouch(s, e))
            {
                waiting.insert(e.raw);
                later.push_back(std::move(e));
            }
            else if (e.code == static_cast<int>(TouchPhase::Began))
                s.lastDevice = InputDevice::Touch;
            break;
        case RawEvent::Key:
        {
            const int k = static_cast<int>(e.raw);
            // Checked before the auto-repeat test below, so holding Backspace keeps deleting,
            // while Enter counts once per press.
            if (e.down && (k == static_cast<int>(Key::Backspace))) s.edits.push_back({Edit::Backspace, {}});
            if (e.down && e.code == 0 && (k == static_cast<int>(Key::Return) || k == 88 /* keypad Enter */))
                s.edits.push_back({Edit::Enter, {}});
            if (e.code == 1) break; // auto-repeat edits text but is not a new press
            if (e.down && !s.held[k])
            {
                s.down[k] = true;
                s.lastDevice = InputDevice::Keyboard;
                if (s.firstKeyDown == 0) s.firstKeyDown = k;
            }
            // A key pressed and released between two frames reports both down and up in this
            // frame, with held false.
            if (!e.down && s.held[k]) s.up[k] = true;
            s.held[k] = e.down;
            break;
        }
        case RawEvent::Text:
            s.text += e.text;
            s.edits.push_back({Edit::Text, e.text});
            break;
        case RawEvent::Axis:
        {
            Pad& p = s.pads[static_cast<size_t>(e.raw)];
            // Relies on the triggers coming after the sticks in PadAxis. A stick value of -1.5
            // becomes -1, a trigger value of -0.2 becomes 0.
            const bool trigger = e.code >= static_cast<int>(PadAxis::LeftTrigger);
            p.axes[static_cast<size_t>(e.code)] = std::clamp(e.value, trigger ? 0.0f : -1.0f, 1.0f);
            if (std::fabs(e.value) > 0.5f) s.lastDevice = InputDevice::Pad; // not a resting stick's drift
            break;
        }
        case RawEvent::Button:
        {
            Pad& p = s.pads[static_cast<size_t>(e.raw)];
            const auto b = static_cast<size_t>(e.code);
            if (e.down && !p.held[b])
            {
                p.pressed[b] = true;
                s.lastDevice = InputDevice::Pad;
            }
            p.held[b] = e.down;
            break;
        }
        case RawEvent::FocusLost:
            s.focusLost = true;
            break;
        case RawEvent::Connect:
        {
            Pad& p = s.pads[static_cast<size_t>(e.raw)];
            // Starts from an empty pad on connecting and disconnecting alike, so no button stays
            // held from before.
            p = Pad{};
            p.connected = e.down;
            break;
        }
        }
    }
    // Replaced only after the loop, which is still walking the old queue.
    s.queue = std::move(later);

    s.touches.clear();
    for (const Finger& f : s.fingers)
        s.touches.push_back(f.touch);
}

InputDevice Input::lastDevice()
{
    return S().lastDevice;
}
bool Input::focusLost()
{
    return S().focusLost;
}
Key Input::lastKeyPressed()
{
    return static_cast<Key>(S().firstKeyDown);
}
void Input::injectFocusLost()
{
    RawEvent e;
    e.kind = RawEvent::FocusLost;
    S().queue.push_back(std::move(e));
}

void Input::SetOverUI(int fingerId, bool over)
{
    // Both lists are written: touches so that this frame's readers see the flag, fingers so that
    // it carries over into the following frames.
    State& s = S();
    for (Finger& f : s.fingers)
        if (f.touch.fingerId == fingerId) f.touch.overUI = over;
    for (Touch& t : s.touches)
        if (t.fingerId == fingerId) t.overUI = over;
}

void Input::SetTextInput(bool active)
{
    S().textInput = active;
}

std::vector<Input::Edit> Input::TakeEdits()
{
    std::vector<Edit> out;
    // The swap empties the stored list, so each edit is handed out once.
    out.swap(S().edits);
    return out;
}

void Input::ResetAll()
{
    // Drops queued events and untaken edits too, and the last device is Touch again.
    S() = State{};
}

} // namespace ui
