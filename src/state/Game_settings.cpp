/*
 * Reads and writes the player's settings in the preference store and passes them on to the window,
 * sound, camera and interface. Getters check the stored value on each call and fall back to a
 * default, so no copy is kept here. Setters bring the value into range, store it and, apart from
 * quality and language, hand it to the system that uses it. Apply goes through the same getters on
 * a scene load, and fills the key bindings only while they are still empty.
 */
#include "state/Game_settings.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Device.h"
#include "platform/engine/Prefs.h"
#include "platform/joystick/Bindings.h"
#include "platform/kit/ThirdPersonCamera.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "state/SavedKeys.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using engine::PlayerPrefs;

namespace game_settings
{
namespace
{
// A missing key and a NaN or infinite value give the fallback, while a finite value out of range
// goes to the nearer end. For the master volume a stored 3 reads as 1, but a NaN reads as 0.7. The
// isfinite test is needed because clamp would let a NaN through.
float ReadFloat(const char* key, float fallback, float lo, float hi)
{
    if (!PlayerPrefs::HasKey(key)) return fallback;
    const float v = PlayerPrefs::GetFloat(key);
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback; // an edited store cannot break the game
}
// The same rule for values on their way in, so that a setter stores and applies the same number.
float Clean(float v, float fallback, float lo, float hi)
{
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}
// Phones in these languages play in Russian on a first start.
bool RussianDevice()
{
    const std::string code = engine::Device::Language();
    // Whole strings are compared, so this relies on a bare two-letter code; "ru-RU" would not
    // match.
    return code == "ru" || code == "be" || code == "ro" || code == "uk";
}
} // namespace

int Quality()
{
    const int q = PlayerPrefs::HasKey(keys::GameQuality) ? PlayerPrefs::GetInt(keys::GameQuality) : 1;
    // Anything but 2 counts as 1, so a stored 0 or 7 reads as high quality.
    return q == 2 ? 2 : 1;
}
void SetQuality(int quality)
{
    PlayerPrefs::SetInt(keys::GameQuality, quality == 2 ? 2 : 1);
}
float Language()
{
    // Testing for the key tells a chosen English, stored as 0, from no choice at all; only the
    // latter asks the device.
    if (PlayerPrefs::HasKey(keys::language))
        return PlayerPrefs::GetFloat(keys::language) == 1.0f ? 1.0f : 0.0f;
    return RussianDevice() ? 1.0f : 0.0f;
}
void SetLanguage(int language)
{
    PlayerPrefs::SetFloat(keys::language, language == 1 ? 1.0f : 0.0f);
}
float Volume()
{
    return ReadFloat(keys::GameSoundVolume, 0.7f, 0.0f, 1.0f);
}
void SetVolume(float v)
{
    v = Clean(v, 0.7f, 0.0f, 1.0f);
    PlayerPrefs::SetFloat(keys::GameSoundVolume, v);
    audio::Audio::setMasterVolume(v);
}

bool Fullscreen()
{
    return PlayerPrefs::GetInt(keys::desktop_fullscreen, 0) == 1;
}
void SetFullscreen(bool on)
{
    PlayerPrefs::SetInt(keys::desktop_fullscreen, on ? 1 : 0);
    // The window is switched only if its state differs, and with no window the choice is just
    // saved.
    if (render::Window* w = render::Window::current(); w && w->fullscreen() != on) w->setFullscreen(on);
}
int FrameCap()
{
    const int c = PlayerPrefs::GetInt(keys::desktop_frame_cap, 0);
    // An unlisted number such as 45 falls back to 0, vertical sync.
    return c == 30 || c == 60 || c == -1 ? c : 0;
}
void SetFrameCap(int cap)
{
    cap = cap == 30 || cap == 60 || cap == -1 ? cap : 0;
    PlayerPrefs::SetInt(keys::desktop_frame_cap, cap);
    // Vertical sync and the cap exclude each other: 0 turns sync on with no cap, 60 turns it off
    // and caps at 60, and -1 turns it off and passes 0, which leaves the rate unlimited.
    if (render::Window* w = render::Window::current()) w->setVsync(cap == 0);
    engine::Application::SetFrameCap(cap > 0 ? cap : 0);
}
float UiScale()
{
    return ReadFloat(keys::ui_scale, 1.0f, ui::CanvasScaler::kMinPlayerScale,
                     ui::CanvasScaler::kMaxPlayerScale);
}
void SetUiScale(float s)
{
    s = Clean(s, 1.0f, ui::CanvasScaler::kMinPlayerScale, ui::CanvasScaler::kMaxPlayerScale);
    PlayerPrefs::SetFloat(keys::ui_scale, s);
    ui::CanvasScaler::SetPlayerScale(s);
}
float LookSensitivity()
{
    // SetLookSensitivity repeats this default and range; change them together, or a saved value
    // will read back differently.
    return ReadFloat(keys::look_sensitivity, 1.0f, 0.25f, 3.0f);
}
void SetLookSensitivity(float s)
{
    s = Clean(s, 1.0f, 0.25f, 3.0f);
    PlayerPrefs::SetFloat(keys::look_sensitivity, s);
    kit::ThirdPersonCamera::lookSensitivity = s;
}
bool LookInverted()
{
    return PlayerPrefs::GetInt(keys::look_inverted, 0) == 1;
}
void SetLookInverted(bool on)
{
    PlayerPrefs::SetInt(keys::look_inverted, on ? 1 : 0);
    kit::ThirdPersonCamera::lookInverted = on;
}
float EffectsVolume()
{
    return ReadFloat(keys::effects_volume, 1.0f, 0.0f, 1.0f);
}
void SetEffectsVolume(float v)
{
    v = Clean(v, 1.0f, 0.0f, 1.0f);
    PlayerPrefs::SetFloat(keys::effects_volume, v);
    audio::AudioSource::setGroupVolume(audio::SoundGroup::Effects, v);
}
float EngineVolume()
{
    return ReadFloat(keys::engine_volume, 1.0f, 0.0f, 1.0f);
}
void SetEngineVolume(float v)
{
    v = Clean(v, 1.0f, 0.0f, 1.0f);
    PlayerPrefs::SetFloat(keys::engine_volume, v);
    audio::AudioSource::setGroupVolume(audio::SoundGroup::Engine, v);
}

// Values pass through the getters, so a bad stored one takes effect corrected, but the store
// itself is not rewritten.
void Apply()
{
    ui::CanvasScaler::SetPlayerScale(UiScale());
    kit::ThirdPersonCamera::lookSensitivity = LookSensitivity();
    kit::ThirdPersonCamera::lookInverted = LookInverted();
    audio::AudioSource::setGroupVolume(audio::SoundGroup::Effects, EffectsVolume());
    audio::AudioSource::setGroupVolume(audio::SoundGroup::Engine, EngineVolume());
    const int cap = FrameCap();
    engine::Application::SetFrameCap(cap > 0 ? cap : 0);
    if (render::Window* w = render::Window::current())
    {
        w->setVsync(cap == 0);
        // --fullscreen on the command line wins over a saved window
        if (Fullscreen() && !w->fullscreen()) w->setFullscreen(true);
    }
    // Bindings already filled by an earlier scene are left as they are.
    if (joystick::Bindings::all().empty()) LoadKeys();
}

void LoadKeys()
{
    using ui::Key;
    using ui::PadAxis;
    using ui::PadButton;
    // Defaults come before loadText, which puts the player's saved keys over them. Each row holds
    // the action, its keys, pad buttons and pad axes. One key may serve two actions: Space is both
    // jump and handbrake, W both walks and accelerates.
    joystick::Bindings::SetDefaults({
        {"move_forward", {Key::W, Key::Up}, {PadButton::DpadUp}, {}},
        {"move_back", {Key::S, Key::Down}, {PadButton::DpadDown}, {}},
        {"move_left", {Key::A, Key::Left}, {PadButton::DpadLeft}, {}},
        {"move_right", {Key::D, Key::Right}, {PadButton::DpadRight}, {}},
        {"jump", {Key::Space, Key::J}, {PadButton::A}, {}},
        {"get_in", {Key::E}, {PadButton::Y}, {}},
        {"open_door", {Key::F}, {PadButton::X}, {}},
        {"accelerate", {Key::W, Key::Up}, {}, {PadAxis::RightTrigger}},
        {"brake", {Key::S, Key::Down}, {}, {PadAxis::LeftTrigger}},
        {"steer_left", {Key::A, Key::Left}, {PadButton::DpadLeft}, {}},
        {"steer_right", {Key::D, Key::Right}, {PadButton::DpadRight}, {}},
        {"handbrake", {Key::Space}, {PadButton::A}, {}},
        {"shift", {Key::LeftShift, Key::RightShift}, {PadButton::RightShoulder}, {}},
        {"camera", {Key::C}, {PadButton::X}, {}},
        {"nitro", {Key::N}, {PadButton::B}, {}},
        {"horn", {Key::H}, {PadButton::LeftStick}, {}},
        {"finder", {Key::T}, {PadButton::RightStick}, {}},
        {"map", {Key::M}, {PadButton::Back}, {}},
        {"pause", {Key::Escape}, {PadButton::Start}, {}},
    });
    std::string skipped;
    joystick::Bindings::loadText(PlayerPrefs::GetString(keys::controls_keys), skipped);
    if (!skipped.empty())
        engine::Debug::LogWarning("controls: saved keys left at their defaults: " + skipped);
}

void SaveKeys()
{
    const std::string text = joystick::Bindings::saveText();
    // With nothing to save the key is removed, so no empty entry stays in the store.
    if (text.empty())
        PlayerPrefs::DeleteKey(keys::controls_keys);
    else
        PlayerPrefs::SetString(keys::controls_keys, text);
}

// An unknown action gives back the caller's own pointer, which lives only as long as the caller's
// string; the titles are literals and last for the whole run. action must not be null, as strcmp
// reads it.
const char* ActionTitle(const char* action, bool ru)
{
    struct Row
    {
        const char* action;
        const char* ru;
        const char* en;
    };
    // These rows match the actions in LoadKeys, in the same order; an action added only there
    // would show its raw name.
    static const Row rows[] = {
        {"move_forward", "Идти вперёд", "Walk forward"},
        {"move_back", "Идти назад", "Walk back"},
        {"move_left", "Идти влево", "Walk left"},
        {"move_right", "Идти вправо", "Walk right"},
        {"jump", "Прыжок", "Jump"},
        {"get_in", "Сесть в машину / выйти", "Get in / get out"},
        {"open_door", "Открыть дверь машины", "Open a car door"},
        {"accelerate", "Газ", "Accelerate"},
        {"brake", "Тормоз и задний ход", "Brake and reverse"},
        {"steer_left", "Руль влево", "Steer left"},
        {"steer_right", "Руль вправо", "Steer right"},
        {"handbrake", "Ручной тормоз", "Handbrake"},
        {"shift", "Повысить передачу", "Shift up"},
        {"camera", "Вид из машины", "Car camera"},
        {"nitro", "Нитро", "Nitro"},
        {"horn", "Сигнал", "Horn"},
        {"finder", "Найти машину", "Find my car"},
        {"map", "Карта города", "Town map"},
        {"pause", "Пауза", "Pause"},
    };
    for (const Row& r : rows)
        if (std::strcmp(r.action, action) == 0) return ru ? r.ru : r.en;
    return action;
}

} // namespace game_settings
