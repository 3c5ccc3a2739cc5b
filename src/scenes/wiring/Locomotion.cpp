#include "scenes/wiring/Locomotion.h"

#include "player/ThirdPersonCharacterMain.h"
#include "scenes/town/TownWiring.h"
#include "world/Base_lights.h"

#include "platform/audio/Clips.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/kit/PlayerInputControl.h"
#include "platform/render/Environment.h"

namespace wiring
{
namespace
{

// Street: the town's daylight as the content set it. Indoors the ambient light falls to about
// half, so the warm room lights that switch on near the player carry the room.
constexpr float kInteriorAmbient = 0.45f;
// Step-cycle distance between footsteps: at a full run (a cycle of 1 a second) nearly three steps
// a second, walking half as many.
constexpr float kStepInterval = 0.35f;
// The ground probe reaches 0.2 below the soles: a character set down exactly on a floor, or
// stepping off a kerb, stays on the ground instead of counting as airborne (which would nudge it).
constexpr float kGroundCheckDistance = 0.3f;

engine::GameObject* WireLights(town::TownParts& t)
{
    engine::GameObject* holder = t.scene.createObject("Lights_controller", &t.controllers->transform());
    auto* lights = holder->addComponent<Base_lights>();
    lights->garage_controller = t.garageController;
    lights->Global_light_street = render::Environment::of(t.scene).ambientIntensity;
    lights->Global_light_interitor = kInteriorAmbient;
    lights->TimeChange = 1.0f;
    return holder;
}

} // namespace

bool WireLocomotion(town::TownParts& t)
{
    engine::GameObject* lights = WireLights(t);
    for (engine::GameObject* character : t.characters())
    {
        auto* c = character->addComponent<ThirdPersonCharacterMain>();
        c->m_FootstepSounds = audio::Clips::numbered("step_stone");
        c->m_GroundstepSounds = audio::Clips::numbered("step_grass");
        c->m_FloorstepSounds = audio::Clips::numbered("step_floor");
        c->m_StepInterval = kStepInterval;
        c->m_GroundCheckDistance = kGroundCheckDistance;
        c->footsSoundActive = true;
        c->Lights_controller = lights;
        // the kit's input control drives the character it sits on
        if (auto* input = character->getComponent<kit::PlayerInputControl>()) input->mover = c;
    }
    return true;
}

} // namespace wiring
