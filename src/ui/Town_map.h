// The full-screen town map. The M key, the pad's Back button or a tap on the round minimap opens
// it; the same key, Escape or its close button shuts it, and the game stands still while it is
// open. It shows the town's drawing with the player, the car, the bought houses and the secret
// packs found so far. A tap on the map sets the one waypoint (a tap on the waypoint clears it);
// the minimap marks it and an edge arrow points at it while it is far. The waypoint is saved under
// "map_waypoint_save", so it is still there after a restart.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/Selectable.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace render
{
class Texture;
}
namespace ui
{
class Image;
class Text;
} // namespace ui

// The map's picture as a touch surface: a tap reports the screen point where the finger lifted.
class Town_map_picture : public ui::Selectable
{
public:
    std::function<void(ui::Vector2)> onTap;
    void pointerUp(const ui::Pointer& p, bool overThis) override;
};

class Town_map : public engine::Component
{
public:
    static constexpr float kClearRadius = 48.0f; // canvas units around the waypoint's pin that clear it

    struct Bounds // the part of the town the picture covers, north up
    {
        float x0 = 0, z0 = 0, x1 = 1, z1 = 1;
    };
    struct Mark // a mark on the map shown while its saved key exists (a bought house, a found pack)
    {
        std::string key;
        engine::Ref<engine::GameObject> mark;
    };

    engine::Ref<engine::GameObject> map_panel; // the full-screen map, hidden while playing
    engine::Ref<ui::Image> map_picture;        // the town's drawing; the marks are its children
    std::function<std::shared_ptr<render::Texture>()> drawMap; // draws the picture when first opened
    Bounds bounds;
    engine::Ref<engine::GameObject> player_mark, car_mark, waypoint_mark;
    std::vector<Mark> saved_marks;
    engine::Ref<engine::GameObject> car;      // the player's car
    engine::Ref<engine::GameObject> waypoint; // the waypoint's place in the town (the edge arrow's target)
    engine::Ref<engine::GameObject> waypoint_icon;   // its mark on the round minimap
    float waypoint_icon_y = 0.0f;                    // the minimap marks' height
    std::function<float(float, float)> groundHeight; // the street's height at x, z
    engine::Ref<ui::Text> title_text, hint_text;
    engine::Ref<engine::GameObject> garage_controller; // for the display language

    bool isOpen() const { return open_; }
    bool hasWaypoint() const { return hasWaypoint_; }
    engine::Vector2 waypointAt() const { return waypointAt_; } // x, z
    void SetWaypoint(float x, float z);
    void ClearWaypoint();
    void TapAt(ui::Vector2 screenPoint); // a tap on the picture: set, or clear when on the waypoint

    void OpenMap();
    void CloseMap();
    void ToggleMap();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    ui::Vector2 onPicture(float x, float z) const; // town to the picture's own units, from its middle
    void placeMarks();
    void showWaypoint();
    void word();
    bool open_ = false;
    bool hasWaypoint_ = false;
    engine::Vector2 waypointAt_{0.0f};
    float timeScaleBefore_ = 1.0f;
    std::shared_ptr<render::Texture> texture_;
};
