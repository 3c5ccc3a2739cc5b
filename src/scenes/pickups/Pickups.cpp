/*
 * Supplies two templates, one for a collectable coin or gear and one for the effect that marks its
 * collection. Each template function keeps its meshes in function statics, built on the first
 * call, and returns a lambda that puts together a new object tree in whatever scene it is given.
 * The pickup's tree ends with a moneta component that is handed both models, both lights, the
 * animator and the ring template. The ring's tree pairs a sound source and a burst of sparks with
 * a flat ring that RingPulse animates.
 */
#include "scenes/pickups/Pickups.h"

#include "scenes/pickups/RingPulse.h"
#include "world/moneta.h"
#include "world/money_ring_destroy.h"

#include "platform/anim/Animator.h"
#include "platform/anim/Controllers.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Clips.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

#include <cmath>
#include <memory>

namespace pickups
{
namespace
{
using engine::Color;
using engine::GameObject;
using engine::Vector3;

const Color kGold{1.0f, 0.78f, 0.22f, 1.0f};
const Color kDeepGold{0.85f, 0.55f, 0.08f, 1.0f};

// Emission is the tint scaled by glow, so the glow keeps the metal's hue: kGold at 0.35 emits
// about (0.35, 0.27, 0.08).
std::shared_ptr<render::Material> Gold(const char* name, const Color& tint, float glow)
{
    auto m = render::Material::Create(name, tint);
    m->setSmoothness(0.85f);
    m->setEmission(Color(tint.r, tint.g, tint.b, 1.0f) * glow);
    return m;
}

// A coin stands on its edge (its face toward ±z) so that the spin flashes both faces.
std::shared_ptr<render::Mesh> CoinMesh()
{
    auto m = std::make_shared<render::Mesh>();
    // A cylinder is built round the y axis; a quarter turn about x lays that axis along z.
    const engine::Matrix4 edge = engine::TRS({0, 0, 0}, engine::Euler(90, 0, 0), Vector3(1));
    m->append(*render::Mesh::Cylinder(0.32f, 0.06f, 28, kGold), edge);
    // the raised rim and the embossed centre catch the light differently from the face
    m->append(*render::Mesh::Cylinder(0.2f, 0.075f, 24, kDeepGold), edge);
    // The thickness grows inwards, 0.06 then 0.075 then 0.085, so each smaller piece stands proud
    // on both faces, by 7.5 mm and then 5 mm, and no two faces share a plane. The bar is already
    // thin along the right axis, hence the identity rotation.
    m->append(*render::Mesh::Box({0.05f, 0.22f, 0.085f}, kGold),
              engine::TRS({0, 0, 0}, {1, 0, 0, 0}, Vector3(1)));
    m->markChanged();
    return m;
}

// The gold part: a golden gear-wheel with a hub, standing on its edge like the coin.
std::shared_ptr<render::Mesh> GearMesh()
{
    auto m = std::make_shared<render::Mesh>();
    const engine::Quaternion edge = engine::Euler(90, 0, 0);
    m->append(*render::Mesh::Cylinder(0.34f, 0.14f, 28, kGold), engine::TRS({0, 0, 0}, edge, Vector3(1)));
    m->append(*render::Mesh::Cylinder(0.12f, 0.24f, 16, kDeepGold), engine::TRS({0, 0, 0}, edge, Vector3(1)));
    constexpr int kTeeth = 10;
    for (int i = 0; i < kTeeth; ++i)
    {
        const float a = 360.0f * static_cast<float>(i) / kTeeth;
        const engine::Quaternion turn = engine::Euler(0, 0, a);
        // Ten teeth stand 36 degrees apart. The same turn moves a tooth round the wheel and points
        // it outward. Each reaches from 0.32 to 0.44, so its root is sunk 0.02 into the 0.34 disc
        // and leaves no gap.
        m->append(*render::Mesh::Box({0.11f, 0.12f, 0.14f}, kGold),
                  engine::TRS(turn * Vector3(0, 0.38f, 0), turn, Vector3(1)));
    }
    m->markChanged();
    return m;
}

// A flat ring in the xz plane, facing up, 1 m across at scale 1.
std::shared_ptr<render::Mesh> RingMesh(float inner, float outer, int segments)
{
    // Vertices go in as inner and outer pairs, so step i owns indices 2i and 2i + 1. The loop runs
    // one step past the last segment to repeat the first position with u = 1, which closes the
    // texture seam. It divides by segments, so that must be at least 1.
    auto m = std::make_shared<render::Mesh>();
    for (int i = 0; i <= segments; ++i)
    {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
        const float c = std::cos(a), s = std::sin(a);
        for (float r : {inner, outer})
        {
            render::Vertex v;
            v.position = {r * c, 0.0f, r * s};
            v.normal = {0, 1, 0};
            v.uv = {static_cast<float>(i) / static_cast<float>(segments), r == inner ? 0.0f : 1.0f};
            m->vertices.push_back(v);
        }
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i)
    {
        // Segment i joins pair i to the next one: for i = 1 the corners are 2, 3, 4 and 5. The
        // lower face reuses these vertices with the winding reversed, so it keeps their upward
        // normals.
        const uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        m->indices.insert(m->indices.end(), {a, c, b, b, c, d}); // the upper face
        m->indices.insert(m->indices.end(), {a, b, c, b, d, c}); // and the lower, seen from a hill
    }
    m->markChanged();
    return m;
}

GameObject* Child(engine::Scene& s, const char* name, GameObject* parent, const Vector3& at = Vector3(0))
{
    GameObject* o = s.createObject(name, &parent->transform());
    o->transform().setLocalPosition(at);
    return o;
}

render::Light* Glow(GameObject* o, const Color& colour, float intensity, float range)
{
    auto* l = o->addComponent<render::Light>();
    l->setType(render::LightType::Point);
    l->setColor(colour);
    l->setIntensity(intensity);
    l->setRange(range);
    l->setShadows(false);
    return l;
}
} // namespace

// The lambda reaches the meshes and materials without capturing them because they are statics,
// which also outlive this call. Pickups therefore share them, and a change to coinLook or gearLook
// would show on every coin or gear at once.
engine::Template MonetaTemplate()
{
    // shared by every pickup of the town: one coin and one gear, one look each
    static const auto coinMesh = CoinMesh();
    static const auto gearMesh = GearMesh();
    static const auto coinLook = Gold("coin_gold", kGold, 0.35f);
    static const auto gearLook = Gold("goldpart_gold", kGold, 0.6f);
    return [](engine::Scene& s) -> GameObject*
    {
        GameObject* root = s.createObject(kPickupName);
        root->setLayer(physics::Layers::kIgnoreRaycast); // cameras and footsteps look through it
        auto* trigger = root->addComponent<physics::SphereCollider>();
        trigger->setRadius(kTriggerRadius);
        trigger->setTrigger(true);

        // The models and lights hang under this animated child while the trigger stays on the
        // root, so the spin does not carry the trigger along.
        GameObject* spin = Child(s, kSpinName, root);
        auto* animator = spin->addComponent<anim::Animator>();
        animator->setRuntimeAnimatorController(anim::SpinController());

        GameObject* coin = Child(s, "moneymodel", spin);
        auto* coinRenderer = coin->addComponent<render::MeshRenderer>(coinMesh, coinLook);
        coinRenderer->setCastShadows(false);
        GameObject* gear = Child(s, "goldpartmodel", spin);
        auto* gearRenderer = gear->addComponent<render::MeshRenderer>(gearMesh, gearLook);
        gearRenderer->setCastShadows(false);
        GameObject* coinLight = Child(s, "moneyLight", spin, {0, 0.2f, 0});
        Glow(coinLight, {1.0f, 0.85f, 0.4f, 1.0f}, 1.4f, 3.5f);
        GameObject* gearLight = Child(s, "goldpartLight", spin, {0, 0.25f, 0});
        Glow(gearLight, {1.0f, 0.62f, 0.15f, 1.0f}, 2.4f, 5.5f);

        auto* m = root->addComponent<moneta>();
        m->moneymodel = coin;
        m->goldpartmodel = gear;
        m->moneyLight = coinLight;
        m->goldpartLight = gearLight;
        // This stores a recipe; no ring object is made until the template is instantiated.
        m->ring_sound_destroy = RingTemplate();
        m->myAnim = animator;
        return root;
    };
}

engine::Template RingTemplate()
{
    static const auto ringMesh = RingMesh(0.36f, 0.5f, 48);
    return [](engine::Scene& s) -> GameObject*
    {
        GameObject* root = s.createObject(kRingName);
        auto* source = root->addComponent<audio::AudioSource>();
        source->setPlayOnAwake(false);
        source->setSpatialBlend(0.8f); // mostly heard where it rang, never lost beside the car
        source->setMinDistance(6.0f);
        source->setMaxDistance(80.0f);

        GameObject* sparks = Child(s, "Sparks", root);
        auto* ps = sparks->addComponent<render::ParticleSystem>();
        ps->loop = false;
        ps->duration = 0.12f;
        ps->emissionRate = 300.0f; // about 36 sparks
        ps->lifetime = 0.55f;
        ps->speed = 3.2f;
        ps->spread = 80.0f;
        ps->startSize = 0.26f;
        ps->endSize = 0.06f;
        ps->startColor = {1.0f, 0.9f, 0.45f, 1.0f};
        ps->endColor = {1.0f, 0.6f, 0.1f, 0.0f};
        ps->gravity = {0.0f, -5.0f, 0.0f};
        ps->additive = true;
        // The whole burst fits under this cap: 300 a second for 0.12 s gives 36 sparks, and with a
        // life of 0.55 s they can all be alive together.
        ps->maxParticles = 64;

        GameObject* ring = Child(s, "Ring", root, {0, -0.6f, 0}); // just above a pavement
        // Created inside the lambda, unlike the shared mesh, because RingPulse rewrites its alpha
        // and emission every update.
        auto look = render::Material::Create("coin_ring", {1.0f, 0.82f, 0.3f, 0.9f});
        look->setUnlit(true);
        auto* renderer = ring->addComponent<render::MeshRenderer>(ringMesh, look);
        renderer->setCastShadows(false);
        auto* pulse = ring->addComponent<RingPulse>();
        pulse->material = look;
        // Sets the size before the first Update, so the ring is not seen at full scale for a
        // moment. The outer radius starts at 0.5 * 0.3 = 0.15 m and ends at 1.6 m.
        ring->transform().setLocalScale({pulse->startScale, 1.0f, pulse->startScale});

        auto* effect = root->addComponent<money_ring_destroy>();
        effect->money_ring = audio::Clips::get("coin_ring");
        return root;
    };
}

} // namespace pickups
