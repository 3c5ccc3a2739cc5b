// Town wiring of the player's car and the two characters, and what the later steps ask of them.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/kit/PlayerInputControl.h"

#include <vector>

namespace engine
{
class GameObject;
class Scene;
} // namespace engine

namespace wiring
{

inline const engine::Vector3 kCarStart{780.1f, 20.3f, 810.6f};     // the car's parking place
inline constexpr float kCarStartYaw = 90.0f;                       // facing +x
inline const engine::Vector3 kPlayerStart{648.2f, 22.9f, 1019.7f}; // the new-game start
inline constexpr float kPlayerStartYaw = 0.0f;                     // facing +z

void PlacePlayerAndCar(engine::Scene& scene);                      // step 100
engine::GameObject* PlayerCar(engine::Scene& scene);               // "main_game_car"
engine::GameObject* ActiveCharacter(engine::Scene& scene);         // the character in play now
std::vector<engine::GameObject*> Characters(engine::Scene& scene); // man, woman

// A plain walk for a character whose locomotion is not wired: the stick's move sets the body's
// horizontal speed and heading; a jump lifts it off the ground.
class WalkStandIn : public engine::Component, public kit::ICharacterMover
{
public:
    float walkSpeed = 4.2f; // m/s at a full stick
    void Move(engine::Vector3 move, bool crouch, bool jump) override;
};
void AddWalkStandIns(engine::Scene& scene); // step 450: only where no mover is on the character

} // namespace wiring
