/*
 * Turns the cutscene and subtitle JSON into objects ready to play. WireCutscenes checks the HUD's
 * slots, loads the lines into the monologue manager, then sets up the cutscene manager and runs
 * BuildCutscene for each entry, which makes a switched-off root with a camera, stripped-down
 * actors and a timeline of shots and events. The readers share one Context and report bad content
 * by throwing engine::JsonError: a bad entry costs only that cutscene, an unreadable file costs
 * them all. Actors have to be made before the events are read, because events refer to them by
 * index.
 */
#include "scenes/wiring/Cutscenes.h"

#include "scenes/templates/Templates.h"
#include "scenes/town/TownData.h"
#include "scenes/town/TownGround.h"
#include "scenes/town/TownWiring.h"

#include "missions/CutsceneManager.h"
#include "missions/CutsceneTimeline.h"
#include "missions/MonologManager.h"

#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Json.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Factory.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <map>
#include <set>

namespace wiring
{
namespace
{
using engine::JsonValue;
using engine::Vector3;
const char* kStep = "the cutscenes";

std::string CutscenePath()
{
    return town::ContentDir() + "/cutscenes/cutscenes.json";
}
std::string MonologPath()
{
    return town::ContentDir() + "/cutscenes/monologs.json";
}

// What a cutscene file reads against: the town's places, the objects it may borrow, the calls'
// receivers, and how its actors are made.
struct Context
{
    // Held by reference: a Context lives only as long as the WireCutscenes call that fills it, so
    // nothing built from it may keep it.
    engine::Scene& scene;
    const town::TownData& data;
    engine::GameObject* mainCamera = nullptr;
    bool woman = false; // the character in play is the woman: "hero" actors are her double
    // The receivers of Call events, copied into each event as its target. WireCutscenes fills the
    // struct by position, so the order of the fields matters.
    engine::Ref<engine::Component> cutscenes, monologs;
};

// Exactly three numbers; a longer list is refused as well as a shorter one, and the throw keeps
// the reads below in range.
Vector3 Vec(const JsonValue& v)
{
    if (v.size() != 3) v.fail("three numbers are wanted");
    // The index is spelled size_t{0} because a plain 0 is also a null pointer constant and could
    // match the overload that takes a key.
    return {v.at(size_t{0}).number(), v.at(size_t{1}).number(), v.at(size_t{2}).number()};
}

// A point: [x, y, z]; or {"place": name, "offset": [dx, dy, dz]} from one of the town's places, or
// {"pos": [x, y, z]}; either with "ground": true stands on the land there (y then lifts above it).
Vector3 Point(const Context& c, const JsonValue& v)
{
    // The plain array form is final: "ground" belongs to the object forms only.
    if (v.isArray()) return Vec(v);
    Vector3 p{0.0f};
    if (v.has("pos"))
        p = Vec(v.at("pos"));
    else
    {
        // Kept as a JsonValue, not just a string, so that the failure is reported at this very
        // entry of the file.
        const JsonValue name = v.at("place");
        const auto it = c.data.places.find(name.string());
        if (it == c.data.places.end()) name.fail("the town has no place '" + name.string() + "'");
        p = it->second.position + (v.has("offset") ? Vec(v.at("offset")) : Vector3(0.0f));
    }
    if (v.has("ground") && v.at("ground").boolean())
    {
        // With "ground" the y is no longer a height but a lift above the land: {"pos": [10, 2, 5],
        // "ground": true} where the land is 7 high gives y = 9. For a place, only the offset's y
        // counts, and the place's own height is dropped.
        const float lift = v.has("pos") ? Vec(v.at("pos")).y : v.has("offset") ? Vec(v.at("offset")).y : 0.0f;
        p.y = town::TerrainHeight(c.data, p.x, p.z) + lift;
    }
    return p;
}

// Only the look and the motion stay on a double: no body, collider, ragdoll, agent, voice or
// driver, so it never touches the town's physics, paths or sounds. The parts switched off here go at
// the end of the first frame; switched off, they never wake meanwhile.
void KeepOnlyTheLook(engine::Scene& scene, engine::GameObject& root)
{
    std::vector<engine::GameObject*> all{&root};
    // The list grows while it is walked, children after parents, until the whole tree is in it.
    // The index is needed here: push_back may move the storage and would break an iterator.
    for (size_t i = 0; i < all.size(); ++i)
        for (engine::Transform* child : all[i]->transform().children())
            all.push_back(&child->gameObject());
    for (engine::GameObject* o : all)
        for (const auto& c : o->components())
        {
            engine::Component* p = c.get();
            if (dynamic_cast<render::MeshRenderer*>(p) || dynamic_cast<anim::Animator*>(p) ||
                dynamic_cast<anim::HumanoidRig*>(p) || dynamic_cast<render::Light*>(p))
                continue;
            // Layout rather than behaviour, so it stays with whatever it lays out.
            if (dynamic_cast<ui::RectTransform*>(p)) continue;
            p->setEnabled(false);
            // The removal waits for the end of the frame, so the component list being walked here
            // does not change underfoot.
            scene.destroy(p);
        }
    // The timeline places and walks the actor; root motion from the clips would move it a second
    // time.
    if (auto* animator = root.getComponent<anim::Animator>()) animator->setApplyRootMotion(false);
}

// Picks the template for an actor's "template" word. Only "hero" depends on the character in play;
// "man" and "woman" stay the same whoever is played.
engine::Template ActorTemplate(const Context& c, const JsonValue& v)
{
    const std::string kind = v.string();
    if (kind == "hero") return c.woman ? templates::WomanTemplate() : templates::ManTemplate();
    if (kind == "man") return templates::ManTemplate();
    if (kind == "woman") return templates::WomanTemplate();
    if (kind == "bus") return templates::BusTemplate(1);
    if (kind == "train") return templates::TrainTemplate();
    if (kind == "car")
        return templates::TrafficCarTemplate(templates::TrafficShape::Hatchback, {0.8f, 0.1f, 0.1f, 1});
    // A starts-with test: searching backwards from position 0 can only match at the very start.
    if (kind.rfind("pedestrian:", 0) == 0)
    {
        // 11 is the length of "pedestrian:", so "pedestrian:abc" leaves "abc" to compare with the
        // look names.
        const std::string look = kind.substr(11);
        for (int i = 0; i < templates::kPedestrianLookCount; ++i)
            if (look == templates::PedestrianLookName(i)) return templates::PedestrianTemplate(i);
    }
    // An unknown pedestrian look falls through to here too. fail throws, so no return is needed
    // after it.
    v.fail("no such actor: '" + kind + "' (hero, man, woman, bus, train, car or pedestrian:<look>)");
}

render::Camera* OwnCamera(engine::Scene& scene, engine::GameObject& root, engine::GameObject* mainCamera)
{
    engine::GameObject* o = scene.createObject("Cutscene_camera", &root.transform());
    auto* camera = o->addComponent<render::Camera>();
    // Takes the main camera's mask and clip planes so that a cutscene shows the same layers over
    // the same distances. Without a main camera the new camera keeps its defaults.
    if (render::Camera* main = mainCamera ? mainCamera->getComponent<render::Camera>() : nullptr)
    {
        camera->setCullingMask(main->cullingMask());
        camera->setNearClip(main->nearClip());
        camera->setFarClip(main->farClip());
    }
    camera->setDepth(5.0f); // over the main camera while the cutscene shows
    camera->setEnabled(false);
    return camera;
}

// Reads the shots into the timeline. A shot either borrows a camera of the town or describes a
// move of the cutscene's own; when "camera" is given, the keys of a move are not read.
void ReadShots(const Context& c, const JsonValue& list, CutsceneTimeline& timeline)
{
    for (const JsonValue& s : list.items())
    {
        CutsceneTimeline::Shot shot;
        shot.at = s.at("at").number(0.0f, 3600.0f);
        if (s.has("camera"))
        {
            const JsonValue name = s.at("camera");
            engine::GameObject* o = c.scene.findAny(name.string());
            render::Camera* cam = o ? o->getComponent<render::Camera>() : nullptr;
            if (!cam) name.fail("the town has no camera '" + name.string() + "'");
            shot.camera = cam;
        }
        else
        {
            shot.from = Point(c, s.at("from"));
            shot.fromLook = Point(c, s.at("look"));
            // A missing end repeats the start, so a shot with only "from" and "look" holds still;
            // giving just "to_look" turns the view without moving the camera.
            shot.to = s.has("to") ? Point(c, s.at("to")) : shot.from;
            shot.toLook = s.has("to_look") ? Point(c, s.at("to_look")) : shot.fromLook;
            shot.seconds = s.has("seconds") ? s.at("seconds").number(0.0f, 3600.0f) : 0.0f;
            shot.fov = s.has("fov") ? s.at("fov").number(10.0f, 120.0f) : 50.0f;
        }
        timeline.shots.push_back(shot);
    }
    // The file may list shots in any order. Those with equal times keep their written order: times
    // 4, 0, 4 become 0, then the first 4, then the second.
    std::stable_sort(timeline.shots.begin(), timeline.shots.end(),
                     [](const auto& a, const auto& b) { return a.at < b.at; });
}

// Reads the steps into the timeline. `actors` maps an id to its index in timeline.actors, so it
// has to be complete before this runs.
void ReadEvents(const Context& c, const JsonValue& list, CutsceneTimeline& timeline,
                const std::map<std::string, int>& actors)
{
    using K = CutsceneTimeline::Kind;
    for (const JsonValue& v : list.items())
    {
        CutsceneTimeline::Event e;
        e.at = v.at("at").number(0.0f, 3600.0f);
        const JsonValue what = v.at("do");
        const std::string op = what.string();
        // Called only by the steps that move or change an actor; the others leave e.actor at its
        // default and need no "actor" key.
        auto actor = [&]
        {
            const JsonValue id = v.at("actor");
            const auto it = actors.find(id.string());
            if (it == actors.end()) id.fail("no actor '" + id.string() + "' in this cutscene");
            e.actor = it->second;
        };
        // Makes a step that calls a receiver by operation name. The name is a plain string, so
        // renaming the operation on the manager means changing it here as well.
        auto call =
            [&](const engine::Ref<engine::Component>& target, std::string operation, std::string argument)
        {
            e.kind = K::Call;
            e.target = target;
            e.operation = std::move(operation);
            e.argument = std::move(argument);
        };
        if (op == "walk")
        {
            actor();
            e.kind = K::Walk;
            // Worked out now, at loading: a target with "ground" takes the land's height at this
            // moment.
            e.to = Point(c, v.at("to"));
            e.seconds = v.at("seconds").number(0.0f, 600.0f);
            e.value = v.numberOr("forward", 0.5f);
        }
        else if (op == "place")
        {
            actor();
            e.kind = K::Place;
            e.to = Point(c, v.at("to"));
            // Without "yaw" the step stores 0, not the heading the actor has by then.
            e.yaw = v.numberOr("yaw", 0.0f);
        }
        else if (op == "turn")
        {
            actor();
            e.kind = K::Turn;
            e.yaw = v.at("yaw").number();
        }
        else if (op == "bool")
        {
            actor();
            e.kind = K::Bool;
            e.name = v.at("name").string();
            e.flag = v.at("value").boolean();
        }
        else if (op == "float")
        {
            actor();
            e.kind = K::Float;
            e.name = v.at("name").string();
            e.value = v.at("value").number();
        }
        else if (op == "show" || op == "hide")
        {
            actor();
            e.kind = op == "show" ? K::Show : K::Hide;
        }
        else if (op == "monolog")
            call(c.monologs, "ShowMonolog", v.at("key").string());
        else if (op == "hide_monolog")
            call(c.monologs, "HideMonolog", {});
        else if (op == "end")
            call(c.cutscenes, "EndCutsceneBlackOutDisplay", {});
        else if (op == "death")
            call(c.cutscenes, "Death_event", {});
        else
            what.fail("no such step: '" + op +
                      "' (walk, place, turn, bool, float, show, hide, monolog, hide_monolog, end, death)");
        timeline.events.push_back(std::move(e));
    }
    // As with the shots, steps at the same time stay in file order: a "place" written before a
    // "walk", both at 2, still comes first.
    std::stable_sort(timeline.events.begin(), timeline.events.end(),
                     [](const auto& a, const auto& b) { return a.at < b.at; });
}

// One cutscene: its root (switched off, named by its key) under `parent`, with its camera, actors
// and timeline. Throws engine::JsonError naming the file and the key when the entry is unusable;
// then nothing of it stays in the town.
CutsceneStruct BuildCutscene(const Context& c, const JsonValue& v, engine::GameObject& parent,
                             engine::GameObject* player)
{
    // Read before the root is made, so an entry without a key throws with nothing to clear away.
    const std::string key = v.at("key").string();
    engine::GameObject* root = c.scene.createObject(key, &parent.transform());
    // Switched off before anything is added, so the timeline, camera and actors below do not wake
    // while the town loads.
    root->setActive(false);
    try
    {
        auto* timeline = root->addComponent<CutsceneTimeline>();
        timeline->camera = OwnCamera(c.scene, *root, c.mainCamera);
        if (v.has("hide_player") && v.at("hide_player").boolean()) timeline->hiddenPlayer = player;
        std::map<std::string, int> ids;
        if (v.has("actors"))
            for (const JsonValue& a : v.at("actors").items(64))
            {
                CutsceneTimeline::Actor actor;
                const JsonValue id = a.at("id");
                actor.id = id.string();
                // A repeated id would make the events' references ambiguous, as `ids` holds one
                // index for each name.
                if (ids.count(actor.id)) id.fail("the actor '" + actor.id + "' is listed twice");
                actor.position = Point(c, a.at("at"));
                actor.yaw = a.numberOr("yaw", 0.0f);
                // Actors are visible unless the file says "visible": false.
                actor.visible = !a.has("visible") || a.at("visible").boolean();
                engine::Template make = ActorTemplate(c, a.at("template"));
                engine::GameObject* o = c.scene.instantiate(
                    make, actor.position, engine::Euler(0.0f, actor.yaw, 0.0f), &root->transform());
                o->setName("Actor_" + actor.id);
                // Clears the template's tag, so that a search by tag does not find the double in
                // place of the real character or car.
                o->setTag("Untagged");
                KeepOnlyTheLook(c.scene, *o);
                actor.object = o;
                // The index is taken before the push, so the first actor gets 0 and the second 1.
                ids[actor.id] = static_cast<int>(timeline->actors.size());
                timeline->actors.push_back(std::move(actor));
            }
        ReadShots(c, v.at("shots"), *timeline);
        ReadEvents(c, v.at("events"), *timeline, ids);
        // Only the "end" step counts here; a cutscene whose last step is "death" is warned about
        // too. The warning does not reject it.
        const bool ends =
            std::any_of(timeline->events.begin(), timeline->events.end(),
                        [](const auto& e) { return e.operation == "EndCutsceneBlackOutDisplay"; });
        if (!ends)
            engine::Debug::LogWarning("cutscenes: \"" + key +
                                      "\" never ends by itself; only a skip closes it");
    }
    catch (...)
    {
        // Takes the camera and the actors made so far with it, whatever was thrown; the rethrow
        // lets WireCutscenes log the entry and go on with the next.
        c.scene.destroy(root);
        throw;
    }
    return {key, root};
}

// The subtitle panel: a dark band low in the middle with the two text elements on it, one for each
// language, over each other; only the one of the game's language is ever typed into.
void FillMonologPanel(engine::GameObject& panel, MonologManager& m)
{
    auto* band = panel.addComponent<ui::Image>();
    band->shape = ui::Image::Shape::RoundedRect;
    band->cornerRadius = 24.0f;
    band->color = {0.02f, 0.03f, 0.06f, 0.62f};
    band->raycastTarget = false;
    // The first pass makes the Russian text, the second the English one, at the same place and
    // size. Best fit may shrink a long line from 46 down to 28.
    for (int i = 0; i < 2; ++i)
    {
        ui::Text* t =
            ui::CreateText(panel, i == 0 ? "MonologText" : "MonologTextEN", "", {0.5f, 0.5f}, {0, 0},
                           {1420, 180}, 46, ui::Align::MiddleCenter, {1.0f, 0.98f, 0.92f, 1});
        t->shadow = true;
        t->bestFit = true;
        t->minSize = 28.0f;
        t->raycastTarget = false;
        (i == 0 ? m.MonologText : m.MonologTextEN) = t;
    }
    m.MonologPanel = &panel;
}

void FillSkipHint(engine::GameObject& hint)
{
    auto* back = hint.addComponent<ui::Image>();
    back->shape = ui::Image::Shape::RoundedRect;
    back->cornerRadius = 20.0f;
    back->color = {0.02f, 0.03f, 0.06f, 0.55f};
    back->raycastTarget = false;
    ui::Text* label = ui::CreateText(hint, "Skip_text", "", {0.5f, 0.5f}, {0, 6}, {420, 50}, 30,
                                     ui::Align::MiddleCenter, ui::theme::kTextDim);
    label->raycastTarget = false;
    ui::Image* bar = ui::CreatePanel(hint, "Skip_bar", {0, 0}, {20, 8}, {400, 8}, ui::theme::kAccent, 0);
    bar->raycastTarget = false;
    bar->shadow = false;
}
} // namespace

// Fills both language lists or neither.
bool LoadMonologLines(const std::string& path, MonologManager& manager, std::string& error)
{
    manager.monologs.clear();
    manager.monologsEN.clear();
    try
    {
        const JsonValue root = engine::ReadJsonFile(path, "monologs.json");
        // Gathered in local lists first: a bad line halfway through throws before the manager's
        // lists, cleared above, are touched.
        std::vector<MonologStruct> ru;
        std::vector<MonologStructEN> en;
        for (const JsonValue& line : root.at("lines").items(1000))
        {
            const std::string key = line.at("key").string(200);
            // Each line needs both languages, so the two lists have equal length and the same key
            // at the same index.
            ru.push_back({key, line.at("ru").string()});
            en.push_back({key, line.at("en").string()});
        }
        manager.monologs = std::move(ru);
        manager.monologsEN = std::move(en);
        return true;
    }
    catch (const engine::JsonError& e)
    {
        error = e.what();
        return false;
    }
}

std::vector<std::string> CutsceneKeys(const std::string& path, std::string& error)
{
    std::vector<std::string> keys;
    try
    {
        for (const JsonValue& v : engine::ReadJsonFile(path, "cutscenes.json").at("cutscenes").items(100))
            keys.push_back(v.at("key").string());
    }
    catch (const engine::JsonError& e)
    {
        // Keys read before the failure are still returned, so judge by `error` and not by an empty
        // list. It is written only on failure; pass it in empty.
        error = e.what();
    }
    return keys;
}

bool WireCutscenes(town::TownParts& t)
{
    engine::Scene& scene = t.scene;
    engine::GameObject* holder = town::Required(scene, "CutsceneManager", kStep, t.controllers);
    engine::GameObject* missions = town::Required(scene, "Mission_controller", kStep, t.controllers);
    // All the slots are checked before the first object is created, so leaving here leaves nothing
    // half built.
    if (!holder || !missions || !t.hud.cutsceneCanvas || !t.hud.monologPanel || !t.hud.blackoutImage ||
        !t.hud.skipHint || !t.hud.missionsUi || !t.hud.joystickArea)
    {
        if (!t.hud.cutsceneCanvas)
            engine::Debug::LogError("town: the cutscenes need the HUD's 'Cutscene_UI'");
        return false;
    }

    // the lines: the typer reads them when the town's first frame comes
    engine::GameObject* monologHolder = scene.createObject("MonologManager", &t.controllers->transform());
    auto* monologs = monologHolder->addComponent<MonologManager>();
    FillMonologPanel(*t.hud.monologPanel, *monologs);
    std::string error;
    // A failure here does not stop the wiring: the cutscenes are still built, without subtitles,
    // and the function returns false at the end.
    bool ok = LoadMonologLines(MonologPath(), *monologs, error);
    if (!ok)
        engine::Debug::LogError("cutscenes: the monologue lines cannot be used, the subtitles stay empty: " +
                                error);

    auto* black = t.hud.blackoutImage->addComponent<ui::Image>();
    black->color = {0.0f, 0.0f, 0.0f, 1.0f};
    black->raycastTarget = false; // the fades never swallow a touch: the skip reads the raw fingers
    FillSkipHint(*t.hud.skipHint);

    scene.beginBatch(); // the player wakes with its whole database in place
    auto* manager = holder->addComponent<CutsceneManager>();
    manager->GameUI = t.hud.canvas;
    manager->MissionsUIController = t.hud.missionsUi;
    manager->MissionController = missions;
    manager->blackout_image = t.hud.blackoutImage;
    manager->JoystickMovement = t.hud.joystickArea;
    manager->skip_hint = t.hud.skipHint;

    // The test of t.player comes first because two null pointers would compare equal and make the
    // hero a woman.
    Context c{scene, t.data, t.mainCamera, t.player && t.player == t.woman, manager, monologs};
    engine::GameObject* all = scene.createObject("Cutscenes");
    try
    {
        const JsonValue root = engine::ReadJsonFile(CutscenePath(), "cutscenes.json");
        // Two levels of try: the inner one drops a single bad cutscene and goes on, the outer one
        // handles a file that cannot be read or has no usable "cutscenes" list.
        for (const JsonValue& v : root.at("cutscenes").items(100))
            try
            {
                manager->cutscenes.push_back(BuildCutscene(c, v, *all, t.player));
            }
            catch (const engine::JsonError& e)
            {
                engine::Debug::LogError(
                    std::string("cutscenes: a cutscene cannot be used and is left out: ") + e.what());
                ok = false;
            }
    }
    catch (const engine::JsonError& e)
    {
        engine::Debug::LogError(std::string("cutscenes: the cutscenes cannot be used: ") + e.what());
        ok = false;
    }
    // Reached after either kind of JSON failure as well, so the batch is closed and the manager
    // wakes with the cutscenes that could be built.
    scene.endBatch();
    return ok;
}

} // namespace wiring
