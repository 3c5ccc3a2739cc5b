/*
 * Fills the town with people in three ways: walkers that the traffic spawner places from a list of
 * candidate points, groups set down on marked spots, and pairs that talk at two points. All three
 * draw on the same list of templates, in which a basic look is extended with movement, behaviour,
 * sounds and hand props. The candidate points come from the street plan alone; the spawner's
 * placeHuman callback later moves a point onto the walkable mesh or turns it down.
 */
#include "scenes/wiring/Pedestrians.h"

#include "scenes/templates/Templates.h"
#include "scenes/town/TownData.h"
#include "scenes/town/TownGround.h"
#include "scenes/town/TownWiring.h"
#include "world/AICharacterControl.h"
#include "world/AICharacters_talk.h"
#include "world/PeopleGroups.h"

#include "platform/audio/Clips.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/kit/ThirdPersonCharacter.h"
#include "platform/kit/TrafficSpawner.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/Navigation.h"

#include <string>

namespace wiring
{
namespace
{
constexpr float kSpawnSpacing = 8.0f; // metres between candidate points along a pavement or across a square
constexpr float kSnapReach = 3.0f;    // how far a candidate may lie from the walkable mesh
constexpr int kWalkableAreaMask = 1;

// Cuts the rectangle into equal cells and adds the centre of each. Rounding the count down keeps
// cells at least 8 m long unless the side itself is shorter, and the minimum of one gives a narrow
// strip a single middle row. A pavement 100 m by 4 m gets 12 cells of about 8.3 m by one, the
// first point about 4.2 m from the end and 2 m from the side.
void Grid(const town::Rect& r, float height, std::vector<engine::Vector3>& out)
{
    const int nx = std::max(1, static_cast<int>(r.width() / kSpawnSpacing));
    const int nz = std::max(1, static_cast<int>(r.depth() / kSpawnSpacing));
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j)
            out.emplace_back(r.x0 + (i + 0.5f) * r.width() / nx, height, r.z0 + (j + 0.5f) * r.depth() / nz);
}
} // namespace

// Returns a recipe, not a person: the work inside runs for every instance made. The base template
// is captured by value, so the result stays usable after this function returns. The ragdoll root
// and the right hand are looked up in the new instance, so each walker refers to its own bones.
engine::Template WalkingPedestrianTemplate(int look)
{
    engine::Template base = templates::PedestrianTemplate(look);
    return [base](engine::Scene& s)
    {
        engine::GameObject* p = base(s);
        p->addComponent<kit::ThirdPersonCharacter>();
        auto* ai = p->addComponent<AICharacterControl>();
        ai->playerRoot = p->findDescendant(templates::kRagdollRoot);
        ai->my_right_hand = p->findDescendant(templates::kRightHandBone);
        ai->deathSoundClips = audio::Clips::numbered("death_cry");
        ai->bootle_pref = templates::BottleTemplate();
        ai->phone_pref = templates::PhoneTemplate();
        ai->bootle_position = templates::kBottlePosition;
        ai->bootle_rotation = templates::kBottleRotation;
        ai->phone_position = templates::kPhonePosition;
        ai->phone_rotation = templates::kPhoneRotation;
        return p;
    };
}

// The position in the list is the look's number.
std::vector<engine::Template> WalkingPedestrianTemplates()
{
    std::vector<engine::Template> out;
    for (int i = 0; i < templates::kPedestrianLookCount; ++i)
        out.push_back(WalkingPedestrianTemplate(i));
    return out;
}

// Candidates lie at ground height and are not tested here, so some may be off the walkable mesh.
// The same place may be covered by more than one source, as overlaps are not removed.
std::vector<engine::Vector3> PedestrianSpawnPoints(const town::TownData& data)
{
    const town::StreetPlan plan = town::PlanStreets(data);
    const float g = data.groundHeight;
    std::vector<engine::Vector3> out;
    for (const town::Strip& p : plan.pavements)
        Grid(p.rect, g, out);
    // beside each crossing, where people wait to cross
    const float reach = data.roadWidth * 0.5f + data.pavementWidth + 1.8f;
    // Each junction gives four points, one along each axis, at half the road plus the pavement
    // plus 1.8 m from its centre: a 10 m road with a 3 m pavement gives 5 + 3 + 1.8 = 9.8 m. The
    // plan is flat, so its y becomes the world's z.
    for (const engine::Vector2& j : plan.junctions)
        for (const engine::Vector2 d :
             {engine::Vector2(1, 0), engine::Vector2(-1, 0), engine::Vector2(0, 1), engine::Vector2(0, -1)})
            out.emplace_back(j.x + d.x * reach, g, j.y + d.y * reach);
    for (const town::Area& a : data.areas)
        if (a.kind == "plaza" || a.kind == "path") Grid(a.rect, g, out);
    return out;
}

// Stops with false at the first object it cannot find; what was wired before that stays in place.
// The spawner comes first, so the walkers are set up even if the groups or pairs are not.
bool WirePedestrians(town::TownParts& t)
{
    const std::vector<engine::Template> people = WalkingPedestrianTemplates();

    engine::GameObject* trafficObj = town::Required(t.scene, "TrafficManager", "the pedestrians");
    auto* spawner = trafficObj ? trafficObj->getComponent<kit::TrafficSpawner>() : nullptr;
    if (!spawner)
    {
        engine::Debug::LogError("town: the pedestrians need the kit's spawner on 'TrafficManager'");
        return false;
    }
    spawner->humanTemplates = people;
    spawner->humanCount = kTownPedestrians;
    spawner->humanSpawnPoints = PedestrianSpawnPoints(t.data);
    engine::Scene* scene = &t.scene;
    // Changes the point only on success; with no walkable mesh within 3 m it returns false and
    // leaves the point as it was. It keeps a pointer to the scene, so it must not be called after
    // the scene is gone.
    spawner->placeHuman = [scene](engine::Vector3& p)
    {
        nav::NavMeshHit hit;
        if (!scene->system<nav::Navigation>().samplePosition(p, kSnapReach, kWalkableAreaMask, hit))
            return false;
        p = hit.position;
        return true;
    };

    // The player on foot is someone the walkers step around, not into; seated in the car the
    // character is switched off, and so is this.
    for (engine::GameObject* c : t.characters())
        if (c)
        {
            auto* berth = c->addComponent<nav::NavMeshObstacle>();
            berth->setRadius(kPlayerBerth);
        }

    engine::GameObject* groupsObj = town::Required(t.scene, "PeopleGroups", "the pedestrians");
    engine::GameObject* pairsObj = town::Required(t.scene, "Talking_pairs", "the pedestrians");
    if (!groupsObj || !pairsObj) return false;

    // the groups stand switched off until the choice switches one on
    auto* groups = groupsObj->addComponent<PeopleGroups>();
    // Counts people across all the groups, not per group, so the looks carry on in turn from one
    // group to the next and start again when the list runs out. With ten looks, the eleventh
    // person gets the first one.
    int made = 0;
    for (const town::PeopleGroup& g : t.data.peopleGroups)
    {
        engine::GameObject* group = town::Required(t.scene, g.name.c_str(), "the pedestrians", groupsObj);
        if (!group) return false;
        // Switched off before its people are made, so they are created under an inactive parent.
        group->setActive(false);
        for (size_t i = 0; i < g.spots.size(); ++i)
        {
            // Spots are numbered from 0 and sought within their own group, so the same names can
            // recur in other groups. A gap in the numbering ends the wiring.
            const std::string spot = "Pedestrian_spot_" + std::to_string(i);
            engine::GameObject* at = town::Required(t.scene, spot.c_str(), "the pedestrians", group);
            if (!at) return false;
            t.scene.instantiate(people[static_cast<size_t>(made++) % people.size()],
                                at->transform().position(), at->transform().rotation(), &group->transform());
        }
        groups->Groups.emplace_back(group);
    }

    for (const town::TalkPair& p : t.data.talkPairs)
    {
        engine::GameObject* pair = town::Required(t.scene, p.name.c_str(), "the pedestrians", pairsObj);
        if (!pair) return false;
        auto* talk = pair->addComponent<AICharacters_talk>();
        // A pair gets the whole list of looks and two places to stand; no person is made here.
        talk->humansPrefabs = people;
        talk->AI_1_point = town::Required(t.scene, "AI_1_point", "the pedestrians", pair);
        talk->AI_2_point = town::Required(t.scene, "AI_2_point", "the pedestrians", pair);
        if (!talk->AI_1_point || !talk->AI_2_point) return false;
    }
    return true;
}

} // namespace wiring
