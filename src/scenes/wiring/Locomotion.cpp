// Wiring step 400: the two player characters get their locomotion with footsteps by surface, and
// the town gets "Lights_controller", the glide between street and interior light and volume.
#include "player/ThirdPersonCharacterMain.h"
#include "scenes/templates/Templates.h"
#include "scenes/town/TownWiring.h"
#include "world/Base_lights.h"

#include "platform/audio/Clips.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/kit/PlayerInputControl.h"
#include "platform/render/Environment.h"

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

engine::GameObject* WireLights(engine::Scene& scene)
{
    engine::GameObject* holder = scene.findAny("Lights_controller");
    if (!holder)
    {
        engine::GameObject* controllers = scene.findAny("Controllers");
        holder = scene.createObject("Lights_controller", controllers ? &controllers->transform() : nullptr);
    }
    auto* lights = holder->getComponent<Base_lights>();
    if (!lights) lights = holder->addComponent<Base_lights>();
    lights->garage_controller = scene.findAny("Garage_controller");
    lights->Global_light_street = render::Environment::of(scene).ambientIntensity;
    lights->Global_light_interitor = kInteriorAmbient;
    lights->TimeChange = 1.0f;
    return holder;
}

void WireLocomotion(engine::Scene& scene)
{
    engine::GameObject* lights = WireLights(scene);
    std::vector<ThirdPersonCharacterMain*> movers;
    for (const char* name : {templates::kManName, templates::kWomanName})
    {
        engine::GameObject* character = scene.findAny(name);
        if (!character) continue;
        auto* c = character->getComponent<ThirdPersonCharacterMain>();
        if (!c) c = character->addComponent<ThirdPersonCharacterMain>();
        c->m_FootstepSounds = audio::Clips::numbered("step_stone");
        c->m_GroundstepSounds = audio::Clips::numbered("step_grass");
        c->m_FloorstepSounds = audio::Clips::numbered("step_floor");
        c->m_StepInterval = kStepInterval;
        c->m_GroundCheckDistance = kGroundCheckDistance;
        c->footsSoundActive = true;
        c->Lights_controller = lights;
        movers.push_back(c);
    }
    if (movers.empty()) return;

    // The kit's input control drives the character it sits on; one placed elsewhere drives the
    // character that is in play (the other one waits switched off).
    ThirdPersonCharacterMain* inPlay = movers.front();
    for (ThirdPersonCharacterMain* m : movers)
        if (m->gameObject().activeInHierarchy())
        {
            inPlay = m;
            break;
        }
    for (kit::PlayerInputControl* input : scene.findObjectsOfType<kit::PlayerInputControl>(true))
    {
        auto* own = input->gameObject().getComponentInParent<ThirdPersonCharacterMain>();
        input->mover = own ? own : inPlay;
    }
}

} // namespace

KEL_TOWN_WIRING(400, "locomotion and lights", WireLocomotion);
