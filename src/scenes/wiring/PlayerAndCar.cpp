// The player's car at its parking place and the two characters at the new-game start, from the
// town's content; the town controller places them again from the saved game when it starts.
#include "scenes/wiring/PlayerAndCar.h"

#include "scenes/templates/Templates.h"
#include "scenes/town/TownData.h"

#include "core/Game_controller.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace wiring
{
namespace
{
const char* kStep = "the player's car and characters";

// The point beside the driver's door rides with the car, keeping its offset from the car's place.
void AttachCarPoint(engine::GameObject& car, engine::GameObject& point)
{
    const engine::Vector3 local = point.transform().localPosition();
    point.transform().setParent(&car.transform(), false);
    point.transform().setLocalPosition(local);
}
} // namespace

std::optional<town::TownParts> PlaceCarAndCharacters(engine::Scene& scene, const town::TownData& data,
                                                     const town::HudSlots& hud)
{
    town::TownParts t{scene, data, hud};
    t.controllers = town::Required(scene, "Controllers", kStep);
    t.mainCamera = town::Required(scene, "Main Camera", kStep);
    t.garageController = town::Required(scene, "Garage_controller", kStep);
    engine::GameObject* point = town::Required(scene, "carpoint_player_spawn", kStep);
    const auto carPlace = data.places.find("car_start");
    const auto start = data.places.find("player_start");
    if (carPlace == data.places.end() || start == data.places.end())
        engine::Debug::LogError("town: the content has no 'car_start' or 'player_start' place");
    if (!t.controllers || !t.mainCamera || !t.garageController || !point || carPlace == data.places.end() ||
        start == data.places.end())
    {
        engine::Debug::LogError("town: without its car and characters nothing of the game is wired");
        return std::nullopt;
    }

    const town::Pose& car = carPlace->second;
    t.car = scene.instantiate(templates::PlayerCarTemplate(templates::CarPaint::Create()), car.position,
                              engine::Euler(0.0f, car.yaw, 0.0f));
    AttachCarPoint(*t.car, *point);

    const engine::Quaternion facing = engine::Euler(0.0f, start->second.yaw, 0.0f);
    t.man = scene.instantiate(templates::ManTemplate(), start->second.position, facing);
    t.woman = scene.instantiate(templates::WomanTemplate(), start->second.position, facing);
    t.player = Game_controller::CharacterInPlay(t.man, t.woman);
    t.man->setActive(t.player == t.man);
    t.woman->setActive(t.player == t.woman);
    return t;
}

} // namespace wiring
