// A small playground on the station forecourt, a few steps from where a new game starts: a low
// wooden step to jump onto and, past it, a crossbar on two posts low enough that a grown-up has to
// crouch to pass under it. The content places it ("playground" in places.json) on the open stone
// between the side walk of the station building and the start prompt, clear of the people, the
// coins and the signs there; the course runs along the place's heading.
#include "scenes/town/TownContext.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <memory>
#include <string>

namespace town
{
namespace
{

using render::Color;

constexpr float kStepHeight = 0.6f;
const Vector3 kStepSize{3.0f, kStepHeight, 2.0f};
constexpr float kStepZ = 1.0f; // the step's middle, along the course
// A standing character (capsule 1.7..1.85 high) hits the bar; crouched (half that) it passes.
constexpr float kBarUnderside = 1.2f;
constexpr float kBarThickness = 0.16f;
constexpr float kBarZ = 6.5f;
constexpr float kPostSpan = 3.0f; // between the posts' middles
constexpr float kPostWidth = 0.14f;

const Color kWood{0.98f, 0.72f, 0.2f, 1}, kTrim{0.2f, 0.55f, 0.95f, 1}, kBar{0.95f, 0.22f, 0.2f, 1},
    kPost{0.25f, 0.75f, 0.3f, 1};

engine::GameObject* Part(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                         const Vector3& centre, const Vector3& size, std::shared_ptr<render::Mesh> mesh,
                         const std::shared_ptr<render::Material>& material, const char* tag)
{
    engine::GameObject* o = scene.createObject(name, &parent.transform());
    o->transform().setLocalPosition(centre);
    o->setTag(tag);
    o->addComponent<render::MeshRenderer>(std::move(mesh), material);
    o->addComponent<physics::BoxCollider>()->setSize(size);
    return o;
}

} // namespace

void BuildPlayground(TownContext& c)
{
    engine::Scene& scene = c.scene;
    const auto place = c.data.places.find("playground");
    if (place == c.data.places.end())
    {
        engine::Debug::LogError("town: the content places no 'playground'");
        return;
    }
    engine::GameObject* root = scene.createObject("Playground");
    root->transform().setPosition(place->second.position);
    root->transform().setRotation(engine::Euler(0.0f, place->second.yaw, 0.0f));
    const auto paint = render::Material::Create("playground_paint");
    paint->setSmoothness(0.35f);

    // the step: planks with a coloured rim, wood underfoot
    auto step = std::make_shared<render::Mesh>();
    step->append(*render::Mesh::Box(kStepSize - Vector3(0.1f, 0.0f, 0.1f), kWood));
    step->append(
        *render::Mesh::Box({kStepSize.x, 0.12f, kStepSize.z}, kTrim),
        engine::TRS({0, kStepHeight * 0.5f - 0.06f, 0}, engine::Quaternion(1, 0, 0, 0), Vector3(1.0f)));
    Part(scene, *root, "Playground_step", {0, kStepHeight * 0.5f, kStepZ}, kStepSize, step, paint, "Floor");

    // the crossbar and its two posts
    const float postHeight = kBarUnderside + kBarThickness;
    for (int side : {-1, 1})
        Part(scene, *root, side < 0 ? "Playground_post_left" : "Playground_post_right",
             {side * kPostSpan * 0.5f, postHeight * 0.5f, kBarZ}, {kPostWidth, postHeight, kPostWidth},
             render::Mesh::Box({kPostWidth, postHeight, kPostWidth}, kPost), paint, "Untagged");
    const Vector3 barSize{kPostSpan + kPostWidth, kBarThickness, kPostWidth + 0.06f};
    Part(scene, *root, "Playground_bar", {0, kBarUnderside + kBarThickness * 0.5f, kBarZ}, barSize,
         render::Mesh::Box(barSize, kBar), paint, "Untagged");
    engine::Debug::Log("playground: a step and a crossbar on the station forecourt");
}

} // namespace town
