// Town wiring step 100: the player's car at its parking place and the two characters at the
// new-game start. The town controller places them again from the saved game and keeps the
// chosen character; until it exists the man plays unless the saved choice is the woman.
#include "scenes/wiring/PlayerAndCar.h"

#include "scenes/templates/Templates.h"
#include "scenes/town/TownScene.h"
#include "scenes/town/TownWiring.h"

#include "state/SavedKeys.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/kit/PlayerInputControl.h"
#include "platform/physics/Rigidbody.h"

#include <cmath>

namespace wiring
{

engine::GameObject* PlayerCar(engine::Scene& scene)
{
    return scene.findAny(templates::kPlayerCarName);
}

engine::GameObject* ActiveCharacter(engine::Scene& scene)
{
    for (const char* name : {templates::kManName, templates::kWomanName})
        if (engine::GameObject* o = scene.findAny(name); o && o->activeSelf()) return o;
    return scene.findAny(templates::kManName);
}

std::vector<engine::GameObject*> Characters(engine::Scene& scene)
{
    std::vector<engine::GameObject*> out;
    for (const char* name : {templates::kManName, templates::kWomanName})
        if (engine::GameObject* o = scene.findAny(name)) out.push_back(o);
    return out;
}

void PlacePlayerAndCar(engine::Scene& scene)
{
    engine::GameObject* car = scene.instantiate(templates::PlayerCarTemplate(templates::CarPaint::Create()),
                                                kCarStart, engine::Euler(0.0f, kCarStartYaw, 0.0f));
    town::AttachCarPoints(scene, car);

    const engine::Quaternion facing = engine::Euler(0.0f, kPlayerStartYaw, 0.0f);
    scene.instantiate(templates::ManTemplate(), kPlayerStart, facing);
    engine::GameObject* woman = scene.instantiate(templates::WomanTemplate(), kPlayerStart, facing);
    const bool womanChosen = engine::PlayerPrefs::GetInt(keys::sexual_character) == 2;
    if (engine::GameObject* man = scene.findAny(templates::kManName)) man->setActive(!womanChosen);
    woman->setActive(womanChosen);
}

void WalkStandIn::Move(engine::Vector3 move, bool, bool jump)
{
    auto* body = gameObject().getComponent<physics::Rigidbody>();
    if (!body) return;
    if (engine::Magnitude(move) > 1.0f) move = engine::Normalized(move);
    engine::Vector3 v = body->velocity();
    v.x = move.x * walkSpeed;
    v.z = move.z * walkSpeed;
    if (jump && std::fabs(v.y) < 0.1f) v.y = 5.0f;
    body->setVelocity(v);
    if (engine::Magnitude(move) > 0.05f)
        transform().setRotation(engine::Euler(0.0f, std::atan2(move.x, move.z) * engine::kRad2Deg, 0.0f));
}

void AddWalkStandIns(engine::Scene& scene)
{
    for (engine::GameObject* c : Characters(scene))
    {
        bool hasMover = false;
        for (const auto& comp : c->components())
            hasMover = hasMover || dynamic_cast<kit::ICharacterMover*>(comp.get()) != nullptr;
        if (!hasMover) c->addComponent<WalkStandIn>();
    }
}

} // namespace wiring

KEL_TOWN_WIRING(100, "player's car and characters", wiring::PlacePlayerAndCar);
// After the character's locomotion step: a character that still has nobody to carry it gets the
// plain walk, so the town stays playable on foot.
KEL_TOWN_WIRING(450, "walking stand-in", wiring::AddWalkStandIns);
