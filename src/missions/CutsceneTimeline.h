// What one cutscene does, moment by moment: the camera's shots and moves, its actors (doubles of
// the characters, townsfolk, the bus, the train) walking, standing and gesturing by their animator
// parameters, and the calls it makes at its moments: the lines of the subtitle panel
// (ShowMonolog, HideMonolog) and the cutscene player's EndCutsceneBlackOutDisplay and Death_event.
// It sits on the cutscene's root object and starts from its first moment each time the cutscene is
// switched on; switched off, it puts back what it borrowed (the town's cameras, the hidden player).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

#include <string>
#include <vector>

namespace render
{
class Camera;
class MeshRenderer;
} // namespace render

class CutsceneTimeline : public engine::Component
{
public:
    using Vector3 = engine::Vector3;

    // A camera shot from its moment on: a still picture, or a move from one pose to another over
    // `seconds` (eased at both ends). A shot may instead show one of the town's own cameras (the
    // death cameras, which the town controller places where the player fell).
    struct Shot
    {
        float at = 0.0f;
        float seconds = 0.0f; // 0: it stays at `from`
        Vector3 from{0.0f}, fromLook{0.0f, 0.0f, 1.0f};
        Vector3 to{0.0f}, toLook{0.0f, 0.0f, 1.0f};
        float fov = 50.0f;
        engine::Ref<render::Camera> camera; // set: this camera shows instead of the cutscene's own
    };

    struct Actor
    {
        std::string id;
        engine::Ref<engine::GameObject> object;
        Vector3 position{0.0f}; // where it stands when the cutscene begins
        float yaw = 0.0f;
        bool visible = true; // shown from the beginning
    };

    enum class Kind
    {
        Walk,  // moves to `to` in `seconds`, turned along its way, the animator's "Forward" at `value`
        Place, // stands at `to`, turned to `yaw`
        Turn,  // turns to `yaw` where it stands
        Bool,  // sets the animator bool `name`
        Float, // sets the animator float `name`
        Show,
        Hide,
        Call // calls `operation` (with `argument`) on `target`
    };
    struct Event
    {
        float at = 0.0f;
        Kind kind = Kind::Call;
        int actor = -1; // into actors
        Vector3 to{0.0f};
        float yaw = 0.0f;
        float seconds = 0.0f;
        float value = 0.0f;
        bool flag = false;
        std::string name; // the animator parameter
        engine::Ref<engine::Component> target;
        std::string operation, argument;
    };

    engine::Ref<render::Camera> camera; // the cutscene's own camera, a child of its root
    std::vector<Shot> shots;            // in time order
    std::vector<Actor> actors;
    std::vector<Event> events;                    // in time order; same-time events in list order
    engine::Ref<engine::GameObject> hiddenPlayer; // the character in play, unseen while its double acts

    float time() const { return time_; }
    // A skip: what the rest of the cutscene would still have reported to the cutscene player
    // (the death) is reported now; its pictures and lines are left out.
    void ReportTheRest(const engine::Component& player);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    struct Move
    {
        int actor;
        Vector3 from, to;
        float start, seconds, forward;
    };
    void Advance(float dt);
    void Fire(const Event& e);
    void ShowCamera(render::Camera* shown);
    void ApplyShot();

    float time_ = 0.0f;
    size_t next_ = 0;
    std::vector<Move> moves_;
    std::vector<engine::Ref<render::MeshRenderer>> hidden_; // the player's renderers switched off
    std::vector<engine::Ref<render::Camera>> borrowed_;     // the town's cameras switched on
    engine::Ref<engine::Component> subtitles_;              // the typer showing this cutscene's line
};
