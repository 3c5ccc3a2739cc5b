// The menu's set: an evening street of brick and plaster houses with lit windows, a pavement with
// lamps, trees, a bench and a parked car, the two characters on show in front of it, the sun low
// in the west, and the menu camera with its five points.
#include "scenes/menu/MenuScene.h"

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "scenes/templates/Templates.h"
#include "ui/Start_game.h"

namespace menu
{
namespace
{
using engine::Color;
using engine::GameObject;
using engine::Vector3;
using MatPtr = std::shared_ptr<render::Material>;

MatPtr Mat(const std::string& name, Color color, float smooth = 0.25f, Color emission = {0, 0, 0, 1})
{
    auto m = render::Material::Create(name, color);
    m->setSmoothness(smooth);
    m->setEmission(emission);
    return m;
}

GameObject* Piece(engine::Scene& s, GameObject& parent, const std::string& name,
                  std::shared_ptr<render::Mesh> mesh, MatPtr mat, Vector3 at, Vector3 euler = {0, 0, 0})
{
    GameObject* o = render::CreateMeshChild(s, parent, name, std::move(mesh), std::move(mat), at, euler);
    o->getComponent<render::MeshRenderer>()->setStatic(true); // the street never moves: drawn in batches
    return o;
}

GameObject* Point(engine::Scene& s, GameObject& parent, const std::string& name, Vector3 at, Vector3 euler)
{
    GameObject* o = s.createObject(name, &parent.transform());
    o->transform().setPosition(at);
    o->transform().setEulerAngles(euler);
    return o;
}

struct House
{
    float x, width, height;
    Color wall;
    bool brick;
};

void BuildHouses(engine::Scene& s, GameObject& set)
{
    const House houses[] = {
        {-19.0f, 7.5f, 11.0f, {0.62f, 0.36f, 0.28f, 1}, true},
        {-11.2f, 7.0f, 8.0f, {0.86f, 0.78f, 0.6f, 1}, false},
        {-3.8f, 6.8f, 13.5f, {0.55f, 0.6f, 0.66f, 1}, false},
        {3.4f, 7.2f, 9.5f, {0.7f, 0.42f, 0.3f, 1}, true},
        {10.8f, 7.2f, 12.0f, {0.8f, 0.66f, 0.52f, 1}, false},
        {18.4f, 7.6f, 8.5f, {0.5f, 0.32f, 0.26f, 1}, true},
    };
    auto window = Mat("menu_window_lit", {1.0f, 0.85f, 0.55f, 1}, 0.6f, {1.0f, 0.72f, 0.38f, 1});
    auto windowDark = Mat("menu_window_dark", {0.12f, 0.16f, 0.22f, 1}, 0.85f);
    auto frame = Mat("menu_window_frame", {0.92f, 0.92f, 0.9f, 1}, 0.3f);
    auto roof = Mat("menu_roof", {0.22f, 0.18f, 0.17f, 1}, 0.2f);
    auto door = Mat("menu_door", {0.32f, 0.2f, 0.12f, 1}, 0.35f);
    auto shop = Mat("menu_shop_window", {0.95f, 0.9f, 0.75f, 1}, 0.7f, {0.85f, 0.75f, 0.5f, 1});
    auto awning = Mat("menu_awning", {0.7f, 0.12f, 0.12f, 1}, 0.2f);
    const float front = 13.0f; // the facades' face, across the road
    int k = 0;
    for (const House& h : houses)
    {
        const std::string n = "house_" + std::to_string(++k);
        auto wall = Mat(n + "_wall", h.brick ? Color(1, 1, 1, 1) : h.wall, 0.15f);
        if (h.brick)
        {
            wall->setTexture(render::Texture::Bricks(128, h.wall, {0.78f, 0.74f, 0.68f, 1}, 8));
            wall->setTextureScale({h.width / 2.0f, h.height / 2.0f});
        }
        Piece(s, set, n, render::Mesh::Box({h.width, h.height, 8}), wall, {h.x, h.height / 2, front + 4});
        Piece(s, set, n + "_cornice", render::Mesh::Box({h.width + 0.3f, 0.35f, 0.5f}), roof,
              {h.x, h.height + 0.1f, front});
        // ground floor: a shop front or a door; above it rows of windows, some lit
        if (k % 2 == 0)
        {
            Piece(s, set, n + "_shopfront", render::Mesh::Box({h.width - 2.0f, 2.2f, 0.1f}), shop,
                  {h.x, 1.5f, front - 0.02f});
            Piece(s, set, n + "_awning", render::Mesh::Box({h.width - 1.6f, 0.12f, 1.4f}), awning,
                  {h.x, 2.95f, front - 0.7f}, {-12, 0, 0});
        }
        else
            Piece(s, set, n + "_door", render::Mesh::Box({1.3f, 2.3f, 0.12f}), door,
                  {h.x, 1.15f, front - 0.04f});
        const int columns = static_cast<int>(h.width / 2.2f);
        for (float y = 4.4f; y + 1.6f < h.height; y += 2.9f)
            for (int c = 0; c < columns; ++c)
            {
                const float x = h.x - h.width / 2 + h.width * (c + 0.5f) / columns;
                const bool lit = ((k * 7 + c * 3 + static_cast<int>(y)) % 5) < 2;
                Piece(s, set, n + "_frame", render::Mesh::Box({1.25f, 1.75f, 0.08f}), frame,
                      {x, y, front - 0.03f});
                Piece(s, set, n + "_window", render::Mesh::Box({1.05f, 1.55f, 0.1f}),
                      lit ? window : windowDark, {x, y, front - 0.06f});
            }
    }
}

void BuildStreetFurniture(engine::Scene& s, GameObject& set)
{
    auto metal = Mat("menu_lamp_post", {0.12f, 0.13f, 0.15f, 1}, 0.5f);
    auto bulb = Mat("menu_lamp_bulb", {1, 0.95f, 0.8f, 1}, 0.5f, {1.0f, 0.85f, 0.55f, 1});
    const float lamps[] = {-7.5f, 7.5f, 19.0f, -19.0f};
    int k = 0;
    for (float x : lamps)
    {
        const std::string n = "street_lamp_" + std::to_string(++k);
        Piece(s, set, n, render::Mesh::Cylinder(0.07f, 4.6f, 12), metal, {x, 2.3f, 2.6f});
        Piece(s, set, n + "_arm", render::Mesh::Box({0.08f, 0.08f, 0.9f}), metal, {x, 4.55f, 2.95f});
        Piece(s, set, n + "_head", render::Mesh::Sphere(0.22f, 14, 10), bulb, {x, 4.4f, 3.35f});
        GameObject* l = s.createObject(n + "_light", &set.transform());
        l->transform().setLocalPosition({x, 4.1f, 3.35f});
        auto* light = l->addComponent<render::Light>();
        light->setType(render::LightType::Point);
        light->setColor({1.0f, 0.78f, 0.5f, 1});
        light->setIntensity(2.4f);
        light->setRange(11.0f);
    }
    // trees in the pavement
    auto trunk = Mat("menu_tree_trunk", {0.33f, 0.22f, 0.14f, 1}, 0.1f);
    auto leaves = Mat("menu_tree_leaves", {0.22f, 0.45f, 0.2f, 1}, 0.1f);
    for (float x : {-13.0f, 13.5f, -9.0f})
    {
        const std::string n = "tree_" + std::to_string(static_cast<int>(x));
        Piece(s, set, n, render::Mesh::Cylinder(0.16f, 2.6f, 10), trunk, {x, 1.3f, 1.4f});
        Piece(s, set, n + "_crown", render::Mesh::Sphere(1.45f, 16, 12), leaves, {x, 3.6f, 1.4f});
        Piece(s, set, n + "_crown2", render::Mesh::Sphere(1.05f, 14, 10), leaves, {x + 0.7f, 3.0f, 1.0f});
    }
    // a bench behind the characters, and a post box
    auto wood = Mat("menu_bench", {0.55f, 0.36f, 0.2f, 1}, 0.25f);
    Piece(s, set, "bench_seat", render::Mesh::Box({1.9f, 0.08f, 0.5f}), wood, {-4.2f, 0.48f, 2.1f});
    Piece(s, set, "bench_back", render::Mesh::Box({1.9f, 0.45f, 0.06f}), wood, {-4.2f, 0.8f, 2.35f},
          {-10, 0, 0});
    for (float dx : {-0.8f, 0.8f})
        Piece(s, set, "bench_leg", render::Mesh::Box({0.08f, 0.48f, 0.45f}), metal,
              {-4.2f + dx, 0.24f, 2.1f});
    Piece(s, set, "post_box", render::Mesh::Box({0.5f, 1.1f, 0.4f}),
          Mat("menu_post_box", {0.15f, 0.3f, 0.7f, 1}), {4.6f, 0.55f, 2.3f});
}

// The characters on show stand idle and dance when the menu raises a dance bool. The menu lowers
// it again after a tenth of a second, so each dance plays out two rounds on its own instead of
// stopping with the bool as it does in the town.
anim::ControllerPtr MenuCharacterController()
{
    static const anim::ControllerPtr shared = []
    {
        auto c = std::make_shared<anim::AnimatorController>("MenuCharacter");
        c->addFloat("Forward");
        c->addFloat("Turn");
        c->addBool("OnGround", true);
        c->addState("Grounded", "Locomotion");
        c->setEntry("Grounded");
        for (int k = 1; k <= 3; ++k)
        {
            const std::string bool_ = "dance_" + std::to_string(k), state = "Dance" + std::to_string(k);
            c->addBool(bool_);
            c->addState(state, state);
            c->addAnyStateTransition(state).when(bool_, anim::ConditionMode::If).fade(0.25f);
            c->addTransition(state, "Grounded").after(2.0f).fade(0.4f);
        }
        return anim::ControllerPtr(c);
    }();
    return shared;
}

} // namespace

void BuildStreet(engine::Scene& s, Start_game& menu)
{
    render::Environment& env = render::Environment::of(s);
    env.skyTop = {0.18f, 0.26f, 0.52f, 1};
    env.skyHorizon = {0.98f, 0.66f, 0.42f, 1};
    env.groundColor = {0.3f, 0.26f, 0.24f, 1};
    env.ambientColor = {0.72f, 0.68f, 0.78f, 1};
    env.ambientIntensity = 0.75f;
    env.fogColor = {0.9f, 0.66f, 0.5f, 1};
    env.fogDensity = 0.012f;

    GameObject* set = s.createObject("Menu_street");
    // ground: pavement under the characters, kerbs, the road with its markings, the far pavement
    auto paving = Mat("menu_paving", {1, 1, 1, 1}, 0.2f);
    paving->setTexture(render::Texture::Checker(128, 4, {0.62f, 0.6f, 0.57f, 1}, {0.55f, 0.53f, 0.5f, 1}));
    paving->setTextureScale({30, 4});
    Piece(s, *set, "pavement_near", render::Mesh::Box({80, 0.16f, 9}), paving, {0, -0.08f, -1.5f});
    Piece(s, *set, "pavement_far", render::Mesh::Box({80, 0.16f, 3.5f}), paving, {0, -0.08f, 11.25f});
    auto kerb = Mat("menu_kerb", {0.75f, 0.74f, 0.72f, 1}, 0.2f);
    Piece(s, *set, "kerb_near", render::Mesh::Box({80, 0.2f, 0.25f}), kerb, {0, -0.06f, 3.1f});
    Piece(s, *set, "kerb_far", render::Mesh::Box({80, 0.2f, 0.25f}), kerb, {0, -0.06f, 9.4f});
    auto asphalt = Mat("menu_asphalt", {1, 1, 1, 1}, 0.35f);
    asphalt->setTexture(render::Texture::Noise(128, {0.17f, 0.17f, 0.19f, 1}, {0.24f, 0.24f, 0.26f, 1}, 7));
    asphalt->setTextureScale({20, 2});
    Piece(s, *set, "road", render::Mesh::Box({80, 0.1f, 6.2f}), asphalt, {0, -0.13f, 6.25f});
    auto paint = Mat("menu_road_paint", {0.92f, 0.92f, 0.88f, 1}, 0.3f);
    for (int i = -10; i <= 10; ++i)
        Piece(s, *set, "road_dash", render::Mesh::Box({2.0f, 0.02f, 0.14f}), paint,
              {i * 4.0f, -0.07f, 6.25f});
    Piece(s, *set, "far_ground", render::Mesh::Box({200, 0.1f, 200}),
          Mat("menu_far_ground", {0.3f, 0.32f, 0.28f, 1}), {0, -0.3f, 0});

    BuildHouses(s, *set);
    BuildStreetFurniture(s, *set);

    // a parked car across the road
    GameObject* car = s.instantiate(templates::GarageCarTemplate(templates::CarPaint::Create()),
                                    {6.0f, 0.0f, 7.9f}, engine::Euler(0, 90, 0), &set->transform());
    car->setName("parked_car");

    // the low evening sun from the west, behind the camera's left
    GameObject* sun = s.createObject("Menu_sun");
    sun->transform().setEulerAngles({24, 50, 0});
    auto* light = sun->addComponent<render::Light>();
    light->setColor({1.0f, 0.82f, 0.62f, 1});
    light->setIntensity(1.15f);
    light->setShadows(true);

    // the two characters on show, turned towards the camera by the menu
    auto person = [&](const engine::Template& t, const char* name, Vector3 at, float heading)
    {
        GameObject* p = s.instantiate(t, at, engine::Euler(0, heading, 0));
        p->setName(name);
        if (auto* body = p->getComponent<physics::Rigidbody>())
            body->setKinematic(true); // they stand on show
        auto* animator = p->getComponent<anim::Animator>();
        if (animator)
        {
            animator->setRuntimeAnimatorController(MenuCharacterController());
            animator->setApplyRootMotion(false); // a dance stays on its spot
        }
        return std::make_pair(p, animator);
    };
    auto [man, manAnimator] =
        person(templates::ManTemplate(), "MainCharacter_man", {-0.8f, 0.0f, 0.0f}, 200.0f);
    auto [woman, womanAnimator] =
        person(templates::WomanTemplate(), "MainCharacter_woman", {0.8f, 0.0f, 0.0f}, 140.0f);
    menu.MainCharacter_man = man;
    menu.MainCharacter_woman = woman;
    menu.Animator_man = manAnimator;
    menu.Animator_woman = womanAnimator;

    // the camera and its points: the main menu drifts along the street between points 0 and 1;
    // the choice looks at both; the close-ups keep the choice's direction and put the chosen one
    // in the left half of the picture, beside the name panel
    GameObject* points = s.createObject("Camera_points");
    menu.camera_default_point0 = Point(s, *points, "camera_default_point0", {-6.5f, 2.3f, -7.0f}, {7, 24, 0});
    menu.camera_default_point1 = Point(s, *points, "camera_default_point1", {5.5f, 2.9f, -7.5f}, {9, -14, 0});
    menu.camera_choosemenu_point =
        Point(s, *points, "camera_choosemenu_point", {0.0f, 1.35f, -4.4f}, {6, 0, 0});
    menu.camera_man_point = Point(s, *points, "camera_man_point", {-0.15f, 1.6f, -2.6f}, {6, 0, 0});
    menu.camera_woman_point = Point(s, *points, "camera_woman_point", {1.4f, 1.5f, -2.4f}, {6, 0, 0});

    GameObject* cam = s.createObject("Main_camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition(menu.camera_default_point0->transform().position());
    cam->transform().setRotation(menu.camera_default_point0->transform().rotation());
    auto* camera = cam->addComponent<render::Camera>();
    camera->setFieldOfView(50.0f);
    camera->setNearClip(0.1f);
    camera->setFarClip(250.0f);
    menu.Main_camera = cam;
}

} // namespace menu
