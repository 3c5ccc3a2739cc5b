// A small yard for the character's locomotion: flat ground boxes with surface tags, a character
// with capsule, rigid body, the third-person animator and a sound source, "Lights_controller"
// with its glide, and a driver that hands the character one request per physics step as the
// kit's input control does.
#pragma once

#include "support/TestApp.h"

#include "player/ThirdPersonCharacterMain.h"
#include "world/Base_lights.h"

#include "platform/anim/Animator.h"
#include "platform/anim/Controllers.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Clips.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Environment.h"

#include <functional>
#include <string>
#include <vector>

namespace locomotion_test
{

using engine::GameObject;
using engine::Vector3;

inline constexpr float kStreetLight = 0.95f;
inline constexpr float kInteriorLight = 0.45f;

// One footstep heard: the clip that went first in each list right after it.
struct Footstep
{
    std::string stone, grass, floor;
};

// What the kit's input control would hand over this step; notes each footstep heard.
struct Driver : engine::Component
{
    Vector3 move{0.0f};
    bool crouch = false;
    bool jump = false; // one step's request: cleared once handed over
    bool active = true;
    std::vector<Footstep> heard;
    int steps = 0;

    void FixedUpdate() override
    {
        auto* c = gameObject().getComponent<ThirdPersonCharacterMain>();
        auto* voice = gameObject().getComponent<audio::AudioSource>();
        if (!active || !c) return;
        const int before = voice ? voice->oneShotsPlaying() : 0;
        c->Move(move, crouch, jump);
        jump = false;
        ++steps;
        if (voice && voice->oneShotsPlaying() > before)
            heard.push_back(
                {First(c->m_FootstepSounds), First(c->m_GroundstepSounds), First(c->m_FloorstepSounds)});
    }
    static std::string First(const std::vector<audio::Clip>& list)
    {
        return list.empty() || !list[0] ? "" : list[0]->name();
    }
};

inline GameObject* Box(engine::Scene& s, const std::string& name, const std::string& tag, Vector3 centre,
                       Vector3 size)
{
    GameObject* o = s.createObject(name);
    o->setTag(tag);
    o->transform().setPosition(centre);
    o->addComponent<physics::BoxCollider>()->setSize(size);
    return o;
}

struct YardOptions
{
    bool ground = true;
    std::string groundTag = "Street";
    Vector3 start{0.0f, 0.0f, 0.0f}; // the character's feet
    std::function<void(engine::Scene&)> extra;
};

class Yard
{
public:
    testing_support::TestApp* app = nullptr;
    GameObject* player = nullptr;
    ThirdPersonCharacterMain* character = nullptr;
    Driver* driver = nullptr;
    Base_lights* lights = nullptr;
    anim::Animator* animator = nullptr;
    physics::Rigidbody* body = nullptr;
    physics::CapsuleCollider* capsule = nullptr;
    audio::AudioSource* voice = nullptr;

    explicit Yard(const YardOptions& o = {})
    {
        app = new testing_support::TestApp(
            [this, o](engine::Scene& s)
            {
                render::Environment::of(s).ambientIntensity = kStreetLight;
                if (o.ground) Box(s, "ground", o.groundTag, {0, -0.5f, 0}, {60, 1, 60});
                if (o.extra) o.extra(s);

                GameObject* lightsObj = s.createObject("Lights_controller");
                lights = lightsObj->addComponent<Base_lights>();
                lights->Global_light_street = kStreetLight;
                lights->Global_light_interitor = kInteriorLight;

                player = s.createObject("Player");
                player->setTag("Player");
                player->transform().setPosition(o.start);
                body = player->addComponent<physics::Rigidbody>();
                body->setMass(70.0f);
                capsule = player->addComponent<physics::CapsuleCollider>();
                capsule->setRadius(0.3f);
                capsule->setHeight(1.8f);
                capsule->setCenter({0, 0.9f, 0});
                animator = player->addComponent<anim::Animator>();
                animator->setRuntimeAnimatorController(anim::ThirdPersonController());
                voice = player->addComponent<audio::AudioSource>();
                voice->setPlayOnAwake(false);
                character = player->addComponent<ThirdPersonCharacterMain>();
                character->m_FootstepSounds = audio::Clips::numbered("step_stone");
                character->m_GroundstepSounds = audio::Clips::numbered("step_grass");
                character->m_FloorstepSounds = audio::Clips::numbered("step_floor");
                character->m_StepInterval = 0.35f;
                character->m_GroundCheckDistance = 0.3f; // as the town sets it
                character->footsSoundActive = true;
                character->Lights_controller = lightsObj;
                driver = player->addComponent<Driver>();
            },
            "locomotion");
    }
    ~Yard() { delete app; }
    Yard(const Yard&) = delete;
    Yard& operator=(const Yard&) = delete;

    void steps(int n) { app->frames(n, 0.02f); } // one physics step per frame
    void seconds(float s) { steps(static_cast<int>(s / 0.02f + 0.5f)); }
    Vector3 feet() const { return player->transform().position(); }
    float ambient() const { return render::Environment::of(app->scene()).ambientIntensity; }
};

} // namespace locomotion_test
