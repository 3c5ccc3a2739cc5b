// Shared builder for the templates' people: the humanoid rig's bones with clothes, hair and
// headwear of a look, the body's capsule, animator, voice and an inert ragdoll.
#pragma once

#include "platform/anim/AnimatorController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"

#include <string>

namespace templates
{

enum class Hair
{
    Short,
    Buzz,
    Long,
    Ponytail,
    Bun,
    Bob,
    Bald
};
enum class Headwear
{
    None,
    Cap,
    FlatCap,
    Headscarf,
    HardHat,
    Headband,
    Beanie
};
enum class Top
{
    TShirt,
    Suit,     // jacket over a white collar and a tie
    Cardigan, // long sleeves, buttons
    Coat,     // down to the knees
    Hoodie,
    HiVis, // orange vest with reflective bands
    Tracksuit,
    Dress, // top and skirt in one colour
    Jacket
};
enum class Bottom
{
    Trousers,
    Shorts,
    Skirt,
    LongSkirt
};

struct PersonLook
{
    engine::Color skin{0.87f, 0.68f, 0.55f, 1};
    engine::Color hair{0.2f, 0.14f, 0.08f, 1};
    engine::Color top{0.3f, 0.45f, 0.7f, 1};
    engine::Color accent{0.95f, 0.95f, 0.95f, 1}; // collar, stripes, tie, backpack …
    engine::Color bottom{0.2f, 0.22f, 0.3f, 1};
    engine::Color shoes{0.1f, 0.08f, 0.07f, 1};
    engine::Color headwear{0.8f, 0.1f, 0.1f, 1};
    float height = 1.8f;
    float bulk = 1.0f;  // shoulder and chest width
    float belly = 0.0f; // 0 slim .. 1 round
    float hips = 1.0f;  // hip width
    Hair hairStyle = Hair::Short;
    Headwear hat = Headwear::None;
    Top topStyle = Top::TShirt;
    Bottom bottomStyle = Bottom::Trousers;
    bool beard = false;
    bool glasses = false;
    bool backpack = false;
};

// A person at the origin facing +z: bones, Rigidbody, capsule, HumanoidRig, Animator with the
// controller, AudioSource and Ragdoll.
engine::GameObject* BuildPerson(engine::Scene& s, const std::string& name, const std::string& tag,
                                const PersonLook& look, anim::ControllerPtr controller);

} // namespace templates
