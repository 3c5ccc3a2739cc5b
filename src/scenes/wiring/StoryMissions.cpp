/*
 * Turns the missions file into mission objects in the town. LoadStoryMissions reads and checks the
 * JSON into plain StoryMission values; StoryMissionTemplate wraps one of them in a template that,
 * when run, picks the script and checkpoint classes and calls Build. Build makes a root object and
 * hangs checkpoints, people and vehicles under it, with the mission script added last. Positions
 * in the file are world positions and are stored relative to the origin given to the template, so
 * they come out right when the root stands unturned at that origin.
 */
#include "scenes/wiring/StoryMissions.h"

#include "scenes/templates/CarParts.h"
#include "scenes/templates/Templates.h"
#include "scenes/town/TownContext.h"
#include "scenes/town/TownData.h"
#include "scenes/town/TownShapes.h"
#include "scenes/wiring/Minimap.h"

#include "missions/Miss_check_rotate.h"
#include "missions/mission_01.h"
#include "missions/mission_02.h"
#include "missions/mission_03.h"
#include "missions/mission_check_round.h"

#include "platform/anim/Controllers.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Json.h"
#include "platform/kit/TrafficDriver.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <memory>

namespace wiring
{
namespace
{
using engine::GameObject;
using engine::JsonValue;
using engine::Vector3;

const Vector3 kCheckpointSize{3.0f, 3.0f, 3.0f};             // the zone that fires, standing on the floor
const engine::Color kCheckpointColour{1.0f, 0.78f, 0.1f, 1}; // gold, like the mission start zones
const engine::Color kArrowColour{1.0f, 0.8f, 0.15f, 1};

// Reads a position written as [x, y, z], each coordinate asked for within 100000 either way.
Vector3 Point(const JsonValue& v)
{
    return {v.at(0).number(-100000, 100000), v.at(1).number(-100000, 100000),
            v.at(2).number(-100000, 100000)};
}

std::vector<std::string> Texts(const JsonValue& v)
{
    std::vector<std::string> out;
    for (const JsonValue& t : v.items(50))
        out.push_back(t.string());
    return out;
}

// An absent key reads as false, so the content needs to name a flag just where it is set.
bool Flag(const JsonValue& v, const char* key)
{
    return v.has(key) && v.at(key).boolean();
}

// The mission's people and vehicles and the edge arrows live as long as the mission: the arrows
// hang under the minimap, outside the mission's tree, so they go with it here.
class Mission_minimap_arrows : public engine::Component
{
public:
    // Held as references rather than bare pointers, so an arrow that has already gone reads as
    // null and is skipped when the mission ends.
    std::vector<engine::Ref<GameObject>> arrows;
    void OnDestroy() override
    {
        // When the whole scene is coming down the arrows are left to it, and nothing is destroyed
        // from here.
        if (scene().tearingDown()) return;
        for (const auto& a : arrows)
            if (GameObject* o = a.get()) scene().destroy(o);
    }
};

// `local` is the floor point relative to the mission's root, while worldFloorY is the same floor's
// height in the world, needed for the minimap icon alone. The zone's own origin lies half its
// height above the floor, so a 3 m box reaches down exactly to it.
GameObject* BuildCheckpoint(engine::Scene& s, GameObject& root, const std::string& name, const Vector3& local,
                            float worldFloorY)
{
    GameObject* zone = s.createObject(name, &root.transform());
    zone->transform().setLocalPosition(local + Vector3(0, kCheckpointSize.y * 0.5f, 0));
    auto* box = zone->addComponent<physics::BoxCollider>();
    box->setSize(kCheckpointSize);
    box->setTrigger(true);

    // a glowing ring on the floor and a gold diamond spinning at head height over it
    static const templates::MaterialPtr glow =
        templates::Mat("checkpoint_glow", kCheckpointColour, 0.4f, {0.9f, 0.65f, 0.05f, 1});
    static const templates::MaterialPtr core =
        templates::Mat("checkpoint_core", {1.0f, 0.95f, 0.7f, 1}, 0.6f, {0.7f, 0.6f, 0.3f, 1});
    // The floor as seen from the zone's centre: -1.5. The marker below, at floorY + 2.3, is
    // therefore at 0.8 in the zone and 2.3 m above the ground.
    const float floorY = -kCheckpointSize.y * 0.5f;
    for (auto [radius, height, y] : {std::tuple{1.45f, 0.03f, 0.02f}, std::tuple{1.2f, 0.035f, 0.03f}})
    {
        // The wide disc takes the glow and the narrow one the paler core, told apart by radius.
        // The narrow one lies 0.01 higher and is slightly thicker, so their top faces do not
        // coincide and flicker.
        GameObject* ring = render::CreateMeshChild(
            s, *zone, "Check_ring", render::Mesh::Cylinder(radius, height, 32, kCheckpointColour),
            radius > 1.3f ? glow : core, {0, floorY + y, 0});
        if (auto* r = ring->getComponent<render::MeshRenderer>()) r->setCastShadows(false);
    }
    // The spin sits on an empty parent, which leaves the diamond's own transform free for its
    // stretch.
    GameObject* marker = s.createObject("Check_marker", &zone->transform());
    marker->transform().setLocalPosition({0, floorY + 2.3f, 0});
    marker->addComponent<Miss_check_rotate>();
    // Four sides and two bands reduce the sphere to a diamond; the scale below makes it 0.63 from
    // middle to tip and 0.34 from middle to side.
    GameObject* diamond = render::CreateMeshChild(s, *marker, "Check_diamond",
                                                  render::Mesh::Sphere(0.42f, 4, 2, kCheckpointColour), glow);
    diamond->transform().setLocalScale({0.8f, 1.5f, 0.8f});

    // on the minimap, where the zone lies and shown with it: a gold disc in a white ring with a
    // dark diamond, the arrow at the minimap's edge taking over once it is out of the minimap's view
    render::Mesh icon;
    // The layers are stacked 0.1 apart so that, from above, each covers the middle of the one
    // beneath: the gold disc of 4.8 leaves a white rim 1.2 wide.
    icon.append(*render::Mesh::Cylinder(6.0f, 0.05f, 24, {1, 1, 1, 1}));
    icon.append(*render::Mesh::Cylinder(4.8f, 0.05f, 24, kCheckpointColour),
                engine::TRS(Vector3(0, 0.1f, 0), engine::Euler(0, 0, 0), Vector3(1)));
    const engine::Color dark{0.1f, 0.1f, 0.12f, 1};
    town::AddQuad(icon, {0, 0.2f, -2.6f}, {2.6f, 0.2f, 0}, {0, 0.2f, 2.6f}, {-2.6f, 0.2f, 0}, dark, {0, -1, 0});
    GameObject* mark = AddMinimapIcon(s, "Minimap_checkpoint_icon", zone, icon);
    // the zone stands on its floor; the icon floats at the minimap icons' height, as the car's does
    const float zoneY = worldFloorY + kCheckpointSize.y * 0.5f;
    // Subtracting the zone's world height cancels it out. With the floor at 10 the zone is at
    // 11.5, the local height is kMinimapIconY - 11.2, and the icon ends at kMinimapIconY + 0.3 in
    // the world, as it would over any other floor.
    mark->transform().setLocalPosition({0, town::kMinimapIconY + 0.3f - zoneY, 0});
    return zone;
}

// Makes one person from the pedestrian template, then places him under the root, gives him what he
// holds and hides him last if asked. Without a right-hand bone he gets neither broom nor parcel.
GameObject* BuildPerson(engine::Scene& s, GameObject& root, const StoryPerson& p, const Vector3& origin)
{
    // A look that matches no name falls back to the first one; missions read by LoadStoryMissions
    // never get that far, as it refuses unknown looks.
    int look = 0;
    for (int i = 0; i < templates::kPedestrianLookCount; ++i)
        if (p.look == templates::PedestrianLookName(i)) look = i;
    GameObject* person = templates::PedestrianTemplate(look)(s);
    person->setName(p.name);
    person->transform().setParent(&root.transform(), false);
    person->transform().setLocalPosition(p.position - origin);
    person->transform().setLocalEulerAngles({0, p.yaw, 0});
    // a scripted townsman stands where the story puts him; he does not go for walks
    if (auto* agent = person->getComponent<nav::NavMeshAgent>()) s.destroy(agent);
    GameObject* hand = person->findDescendant(templates::kRightHandBone);
    if (hand && !p.broom.empty())
    {
        // the broom: a long handle held near its top, the bristles on the ground before him
        static const templates::MaterialPtr handle = templates::Mat("broom_handle", {0.55f, 0.38f, 0.2f, 1});
        static const templates::MaterialPtr bristles =
            templates::Mat("broom_bristles", {0.78f, 0.66f, 0.36f, 1});
        // p.broom is both the switch and the object's name. The handle is centred 0.55 below the
        // hand and 1.45 long, so it runs from 0.175 above the hand to 1.275 below, and the head,
        // from 1.2 to 1.5 below, overlaps its end.
        GameObject* broom = s.createObject(p.broom, &hand->transform());
        broom->transform().setLocalEulerAngles({-20, 0, 0});
        render::CreateMeshChild(s, *broom, "Broom_handle", render::Mesh::Cylinder(0.02f, 1.45f, 10), handle,
                                {0, -0.55f, 0});
        render::CreateMeshChild(s, *broom, "Broom_head", render::Mesh::Box({0.32f, 0.3f, 0.08f}), bristles,
                                {0, -1.35f, 0});
    }
    if (hand && p.parcel)
    {
        static const templates::MaterialPtr card = templates::Mat("parcel", {0.66f, 0.48f, 0.3f, 1});
        render::CreateMeshChild(s, *hand, "Parcel", render::Mesh::Box({0.3f, 0.22f, 0.24f}), card,
                                {0, -0.12f, 0.1f});
    }
    if (p.hidden) person->setActive(false);
    return person;
}

// A bus number of 0 means the dark sedan; any other number is passed on to choose the bus.
GameObject* BuildVehicle(engine::Scene& s, GameObject& root, const StoryVehicle& v, const Vector3& origin)
{
    GameObject* car =
        v.bus ? templates::BusTemplate(v.bus)(s)
              : templates::TrafficCarTemplate(templates::TrafficShape::Sedan, {0.08f, 0.08f, 0.09f, 1})(s);
    car->setName(v.name);
    car->transform().setParent(&root.transform(), false);
    car->transform().setLocalPosition(v.position - origin);
    car->transform().setLocalEulerAngles({0, v.yaw, 0});
    if (auto* driver = car->getComponent<kit::TrafficDriver>())
    {
        // parked until the story sends it off along its way
        driver->setEnabled(false);
        // The route is handed over while the driver is switched off; an empty one is not passed on
        // at all.
        if (!v.route.empty()) driver->setRoute(v.route);
    }
    if (v.hidden) car->setActive(false);
    return car;
}

// Script and Check must be the classes of one mission: each Check gets the root as its Mission,
// and the Script gets the zones as its CheckRounds, in the order of the file.
template <class Script, class Check>
GameObject* Build(engine::Scene& s, const StoryMission& m, const Vector3& origin)
{
    GameObject* root = s.createObject(m.script);
    std::vector<engine::Ref<GameObject>> rounds;
    std::vector<engine::Ref<GameObject>> arrows;
    for (size_t i = 0; i < m.checkpoints.size(); ++i)
    {
        // The zone and its edge arrow share this name, such as mission_01_check_round_0 for the
        // first.
        const std::string name = m.script + "_check_round_" + std::to_string(i);
        GameObject* zone =
            BuildCheckpoint(s, *root, name, m.checkpoints[i].floor - origin, m.checkpoints[i].floor.y);
        auto* check = zone->addComponent<Check>();
        check->Mission = root;
        check->trigger_value = m.checkpoints[i].trigger;
        rounds.emplace_back(zone);
        // A checkpoint may end up without an arrow, so the places in `arrows` need not match those
        // in `rounds`.
        if (GameObject* arrow = AddEdgeMarker(s, name, zone, kArrowColour)) arrows.emplace_back(arrow);
    }
    for (const StoryPerson& p : m.people)
        BuildPerson(s, *root, p, origin);
    for (const StoryVehicle& v : m.vehicles)
        BuildVehicle(s, *root, v, origin);
    root->addComponent<Mission_minimap_arrows>()->arrows = std::move(arrows);

    // the script last: it wakes with its whole mission around it
    auto* script = root->addComponent<Script>();
    script->Mission_nomber = m.number;
    script->Money_rewards = m.money;
    script->Diamond_rewards = m.gold;
    for (const std::string& pose : m.poses)
        script->Animators_different.push_back(anim::PoseController(pose));
    script->CheckRounds = std::move(rounds);
    // The texts are copied, not moved, because the mission belongs to the template, which may be
    // run again.
    script->Name_ru = m.nameRu;
    script->Mission_targets_ru = m.targetsRu;
    script->Name_en = m.nameEn;
    script->Mission_targets_en = m.targetsEn;
    return root;
}
} // namespace

std::string StoryMissionsPath()
{
    return town::ContentDir() + "/missions/missions.json";
}

// All or nothing: a JsonError in any mission discards those already read, puts its message in
// `error` and gives no list. A file with an empty missions list is still a success.
std::optional<std::vector<StoryMission>> LoadStoryMissions(const std::string& path, std::string& error)
{
    try
    {
        std::vector<StoryMission> out;
        for (const JsonValue& v : engine::ReadJsonFile(path, "missions.json").at("missions").items(98))
        {
            StoryMission m;
            m.script = v.at("script").string(40);
            // These names must agree with the choice in StoryMissionTemplate, which builds
            // mission_03 for whatever is not one of the first two.
            if (m.script != "mission_01" && m.script != "mission_02" && m.script != "mission_03")
                v.at("script").fail("no such mission script (mission_01, mission_02 or mission_03)");
            m.number = v.at("number").integer(0, 1000);
            m.money = v.at("money").integer(0, 1000000);
            m.gold = v.at("gold").integer(0, 1000);
            m.nameEn = v.at("name_en").string(200);
            m.nameRu = v.at("name_ru").string(200);
            m.targetsEn = Texts(v.at("targets_en"));
            m.targetsRu = Texts(v.at("targets_ru"));
            // The two languages must have equal numbers of tasks, so that a task's index means the
            // same in both.
            if (m.targetsEn.size() != m.targetsRu.size())
                v.at("targets_ru").fail("as many task texts are wanted as in targets_en");
            if (v.has("poses"))
                for (const JsonValue& p : v.at("poses").items(10))
                    m.poses.push_back(p.string(60));
            for (const JsonValue& c : v.at("checkpoints").items(20))
                m.checkpoints.push_back({c.at("trigger").integer(1, 99), Point(c.at("pos"))});
            if (v.has("people"))
                for (const JsonValue& p : v.at("people").items(20))
                {
                    StoryPerson person;
                    person.name = p.at("name").string(60);
                    person.look = p.at("look").string(60);
                    bool known = false;
                    for (int i = 0; i < templates::kPedestrianLookCount; ++i)
                        known |= person.look == templates::PedestrianLookName(i);
                    // Checked here, where the faulty entry is still at hand, because BuildPerson
                    // would quietly use the first look instead.
                    if (!known) p.at("look").fail("no such look: '" + person.look + "'");
                    person.position = Point(p.at("pos"));
                    person.yaw = p.numberOr("yaw", 0.0f);
                    person.broom = p.stringOr("broom", "");
                    person.hidden = Flag(p, "hidden");
                    person.parcel = Flag(p, "parcel");
                    m.people.push_back(std::move(person));
                }
            if (v.has("vehicles"))
                for (const JsonValue& c : v.at("vehicles").items(10))
                {
                    StoryVehicle vehicle;
                    vehicle.name = c.at("name").string(60);
                    // An absent bus becomes 0, which BuildVehicle takes as the sedan; a written
                    // one has to be 1 or 2.
                    vehicle.bus = c.has("bus") ? c.at("bus").integer(1, 2) : 0;
                    vehicle.position = Point(c.at("pos"));
                    vehicle.yaw = c.numberOr("yaw", 0.0f);
                    vehicle.hidden = Flag(c, "hidden");
                    if (c.has("route"))
                        for (const JsonValue& r : c.at("route").items(50))
                            vehicle.route.push_back({r.at(0).number(-100000, 100000), vehicle.position.y,
                                                     r.at(1).number(-100000, 100000)});
                    m.vehicles.push_back(std::move(vehicle));
                }
            out.push_back(std::move(m));
        }
        return out;
    }
    catch (const engine::JsonError& e)
    {
        error = e.what();
        return std::nullopt;
    }
}

// The mission is moved into the template, which then owns it, so the loaded list need not outlive
// this call.
engine::Template StoryMissionTemplate(StoryMission mission, Vector3 origin)
{
    return [m = std::move(mission), origin](engine::Scene& s) -> GameObject*
    {
        if (m.script == "mission_01") return Build<mission_01, mission_01_check_round>(s, m, origin);
        if (m.script == "mission_02") return Build<mission_02, mission_02_check_round>(s, m, origin);
        return Build<mission_03, mission_03_check_round>(s, m, origin);
    };
}

} // namespace wiring
