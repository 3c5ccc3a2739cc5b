/*
 * Opens and closes the map by freezing and restoring the game's time scale, and converts between
 * town and picture coordinates in both directions. OpenMap draws the picture on first use, saves
 * the running time scale and places the marks; CloseMap puts the saved scale back. The waypoint
 * lives in hasWaypoint_ and waypointAt_, and the methods that change them call showWaypoint
 * afterwards, so the town object, the minimap icon and the map's pin stay in step. onPicture and
 * TapAt apply inverse formulas and must change together.
 */
#include "ui/Town_map.h"

#include "platform/joystick/Bindings.h"

#include "garage/Garage_controller.h"
#include "state/SavedKeys.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <cstdio>

using engine::PlayerPrefs;

namespace
{
void Show(engine::GameObject* o, bool shown)
{
    if (o && o->activeSelf() != shown) o->setActive(shown);
}

// "x z" with both numbers finite; anything else is no waypoint
bool ParseWaypoint(const std::string& text, float& x, float& z)
{
    // The %c catches any non-blank character left over: "12.5 -40.0" converts 2 values and passes,
    // "12.5 -40.0 x" converts 3 and "12.5" only 1, so both are refused. The finite test is needed
    // because %f also accepts "nan" and "inf".
    char tail = 0;
    return std::sscanf(text.c_str(), "%f %f %c", &x, &z, &tail) == 2 && std::isfinite(x) && std::isfinite(z);
}

float Heading(const engine::Transform& t)
{
    // Measured from +z toward +x, hence x first: a forward of (0, 0, 1) gives 0 and (1, 0, 0)
    // gives 90.
    const engine::Vector3 f = t.forward();
    return std::atan2(f.x, f.z) * engine::kRad2Deg;
}
} // namespace

void Town_map_picture::pointerUp(const ui::Pointer& p, bool overThis)
{
    // Read before the base class handles the release, so the tap is judged by the state the press
    // left.
    const bool tapped = overThis && heldBy(p.id) && isInteractable();
    Selectable::pointerUp(p, overThis);
    if (tapped && onTap) onTap(p.position);
}

void Town_map::Awake()
{
    Expose("OpenMap", &Town_map::OpenMap);
    Expose("CloseMap", &Town_map::CloseMap);
    Expose("ToggleMap", &Town_map::ToggleMap);
    Expose("ClearWaypoint", &Town_map::ClearWaypoint);
}

void Town_map::Start()
{
    Show(map_panel.get(), false);
    if (PlayerPrefs::HasKey(keys::map_waypoint_save))
    {
        const std::string saved = PlayerPrefs::GetString(keys::map_waypoint_save);
        float x = 0, z = 0;
        // The edges count as inside. A point beyond them would put the pin off the picture, since
        // onPicture does not clamp.
        if (ParseWaypoint(saved, x, z) && x >= bounds.x0 && x <= bounds.x1 && z >= bounds.z0 &&
            z <= bounds.z1)
        {
            hasWaypoint_ = true;
            waypointAt_ = {x, z};
        }
        else // kept as it is: the map says so and goes on without a waypoint until a new one is set
            engine::Debug::LogWarning("town map: the saved waypoint '" + saved +
                                      "' is not a place in the town; no waypoint is shown");
    }
    // Needed without a waypoint too: this call hides the three waypoint objects at start-up.
    showWaypoint();
}

void Town_map::OnDestroy()
{
    if (open_) engine::Time::setTimeScale(timeScaleBefore_); // the town unloads with the map open
}

void Town_map::Update()
{
    if (ui::Input::textInputActive()) return;
    // A binding for "map" replaces both defaults; M and Back are read only when none is found.
    const bool toggle =
        (joystick::Bindings::find("map")
             ? joystick::Bindings::pressedThisFrame("map")
             : ui::Input::getKeyDown(ui::Key::M) || ui::Input::gamepadButtonDown(ui::PadButton::Back));
    if (toggle)
        ToggleMap();
    else if (open_ && ui::Input::getKeyDown(ui::Key::Escape))
        CloseMap();
}

void Town_map::ToggleMap()
{
    if (open_)
        CloseMap();
    else
        OpenMap();
}

void Town_map::OpenMap()
{
    // A second opening would save the frozen scale of 0 as timeScaleBefore_, and CloseMap would
    // then leave the game standing still.
    if (open_) return;
    if (!texture_ && drawMap)
    {
        texture_ = drawMap();
        if (ui::Image* picture = map_picture.get())
        {
            // The map owns the texture and the picture's callback holds it weakly, so the callback
            // does not prolong its life and yields 0 once it is gone.
            std::weak_ptr<render::Texture> weak = texture_;
            picture->textureSource = [weak]() -> unsigned
            {
                auto t = weak.lock();
                return t ? t->glId() : 0u;
            };
        }
    }
    open_ = true;
    timeScaleBefore_ = engine::Time::timeScale();
    engine::Time::setTimeScale(0.0f); // nothing moves while the player reads the map
    word();
    Show(map_panel.get(), true);
    placeMarks();
}

void Town_map::CloseMap()
{
    // Without this, closing a closed map would overwrite the current time scale with an old saved
    // one.
    if (!open_) return;
    open_ = false;
    Show(map_panel.get(), false);
    engine::Time::setTimeScale(timeScaleBefore_);
}

void Town_map::word()
{
    const Garage_controller* g =
        garage_controller ? garage_controller->getComponent<Garage_controller>() : nullptr;
    const bool russian = g && g->language_nomber == 1.0f;
    if (ui::Text* t = title_text.get()) t->text = russian ? "Карта города" : "Town map";
    if (ui::Text* t = hint_text.get())
        t->text = russian ? "Коснитесь карты, чтобы поставить метку" : "Tap the map to set a waypoint";
}

ui::Vector2 Town_map::onPicture(float x, float z) const
{
    const ui::Image* picture = map_picture.get();
    if (!picture) return {0, 0};
    const auto* rt = picture->gameObject().getComponent<ui::RectTransform>();
    const ui::Vector2 size = rt ? rt->sizeDelta : ui::Vector2(0.0f);
    // With x0 = -200, x1 = 200 and a width of 800, x = 100 gives u = 0.75, which is 200 units
    // right of the middle. Both spans must be non-zero.
    const float u = (x - bounds.x0) / (bounds.x1 - bounds.x0), v = (z - bounds.z0) / (bounds.z1 - bounds.z0);
    return {(u - 0.5f) * size.x, (v - 0.5f) * size.y};
}

void Town_map::placeMarks()
{
    auto place = [](engine::GameObject* mark, ui::Vector2 at, float heading)
    {
        if (!mark) return;
        if (auto* rt = mark->getComponent<ui::RectTransform>()) rt->setAnchoredPosition(at);
        mark->transform().setLocalEulerAngles({0.0f, 0.0f, -heading}); // the picture turns counter-clockwise
    };
    engine::GameObject* player = engine::FindWithTag("Player");
    engine::GameObject* theCar = car.get();
    // A missing player counts as driving, so the player's mark then stands on the car and the
    // car's own mark is hidden.
    const bool driving = !player || (theCar && player->transform().isChildOf(&theCar->transform()));
    engine::GameObject* me = driving ? theCar : player;
    Show(player_mark.get(), me != nullptr);
    if (me)
    {
        const engine::Vector3 p = me->transform().position();
        place(player_mark.get(), onPicture(p.x, p.z), Heading(me->transform()));
    }
    Show(car_mark.get(), theCar && !driving);
    if (theCar)
    {
        const engine::Vector3 c = theCar->transform().position();
        place(car_mark.get(), onPicture(c.x, c.z), 0.0f);
    }
    for (Mark& m : saved_marks)
        Show(m.mark.get(), PlayerPrefs::HasKey(m.key));
    showWaypoint();
}

void Town_map::showWaypoint()
{
    Show(waypoint.get(), hasWaypoint_);
    Show(waypoint_icon.get(), hasWaypoint_);
    Show(waypoint_mark.get(), hasWaypoint_);
    if (!hasWaypoint_) return;
    const float x = waypointAt_.x, z = waypointAt_.y;
    if (engine::GameObject* w = waypoint.get())
        w->transform().setPosition({x, groundHeight ? groundHeight(x, z) : 0.0f, z});
    if (engine::GameObject* icon = waypoint_icon.get())
        icon->transform().setPosition({x, waypoint_icon_y, z});
    if (engine::GameObject* mark = waypoint_mark.get())
        if (auto* rt = mark->getComponent<ui::RectTransform>()) rt->setAnchoredPosition(onPicture(x, z));
}

void Town_map::SetWaypoint(float x, float z)
{
    hasWaypoint_ = true;
    waypointAt_ = {x, z};
    char text[64];
    // One decimal is saved while memory keeps the exact point: (12.34, -5) is written as "12.3
    // -5.0", the form ParseWaypoint reads back.
    std::snprintf(text, sizeof text, "%.1f %.1f", x, z);
    PlayerPrefs::SetString(keys::map_waypoint_save, text);
    showWaypoint();
}

void Town_map::ClearWaypoint()
{
    hasWaypoint_ = false;
    PlayerPrefs::DeleteKey(keys::map_waypoint_save);
    showWaypoint();
}

void Town_map::TapAt(ui::Vector2 screenPoint)
{
    ui::Image* picture = map_picture.get();
    const auto* rt = picture ? picture->gameObject().getComponent<ui::RectTransform>() : nullptr;
    if (!rt) return;
    const ui::Rect r = rt->rect();
    const ui::Vector2 size = r.size();
    const ui::Vector2 local = rt->screenToLocal(screenPoint);
    if (size.x <= 0 || size.y <= 0) return;
    const ui::Vector2 fromMiddle = local - r.center();
    // Tested before the edge check below, so a pin at the border can also be cleared from just
    // outside the picture.
    if (hasWaypoint_)
    {
        const ui::Vector2 pin = onPicture(waypointAt_.x, waypointAt_.y);
        if (glm::length(fromMiddle - pin) <= kClearRadius)
        {
            ClearWaypoint();
            return;
        }
    }
    const float u = (local.x - r.min.x) / size.x, v = (local.y - r.min.y) / size.y;
    if (u < 0 || u > 1 || v < 0 || v > 1) return;
    // Undoes onPicture: u = 0.75 over bounds from -200 to 200 gives x = 100.
    SetWaypoint(bounds.x0 + u * (bounds.x1 - bounds.x0), bounds.z0 + v * (bounds.z1 - bounds.z0));
}
