// The garage set: a tiled showroom with a turntable, tyre stacks, a tool cabinet, a workbench and
// ceiling light panels; the garage lighting (off until the garage is first opened); the display car
// on its stand; and the garage camera looking at the car from its front quarter.
#include "scenes/garage/GarageScene.h"
#include "scenes/garage/GarageSceneParts.h"

#include "garage/GarageCameraRotate.h"
#include "garage/Garage_controller.h"
#include "garage/Upgrade_tuning.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "scenes/templates/Templates.h"

namespace garage_scene
{
namespace
{
using engine::GameObject;
using engine::Vector3;

// Makes the material for the showroom's meshes. The default emission is black, so a material glows
// just where a caller passes a fourth argument, as the rim, the light strips and the ceiling
// panels do. One result may be handed to several meshes, as with trim, so a change to it can show
// in many places.
std::shared_ptr<render::Material> Mat(const std::string& name, Color color, float smooth = 0.3f,
                                      Color emission = {0, 0, 0, 1})
{
    auto m = render::Material::Create(name, color);
    m->setSmoothness(smooth);
    m->setEmission(emission);
    return m;
}
} // namespace

// Hangs the whole set, lamps, car stand and camera rig under one root and returns it, filling
// fields of the garage and the tuning on the way. The tuning's car_body and car_glass are read as
// well as written, so paint already stored there carries over to the display car.
GameObject* BuildShowroom(Wiring& w)
{
    engine::Scene& s = w.scene;
    Garage_controller& g = w.garage;
    Upgrade_tuning& t = w.tuning;
    GameObject* room = s.createObject("Garage_showroom");
    // The positions below are offsets from this point. The exceptions are the car's instantiation
    // and the camera's lookAt, which take world values.
    room->transform().setPosition({kShowroomX, kShowroomY, kShowroomZ});

    // floor tiles, turntable and its glowing rim
    auto floor = Mat("garage_floor", {1, 1, 1, 1}, 0.55f);
    // The scale of 8 by 7 follows the floor's 16 by 14 units, so one repeat covers 2 by 2 units
    // and the tiles stay square. Resize the floor and the scale together.
    floor->setTexture(render::Texture::Checker(128, 2, {0.3f, 0.31f, 0.33f, 1}, {0.22f, 0.23f, 0.25f, 1}));
    floor->setTextureScale({8, 7});
    render::CreateMeshChild(s, *room, "floor", render::Mesh::Box({16, 0.2f, 14}), floor, {0, -0.1f, 0});
    // The rim's radius is 0.15 larger than the turntable's, which leaves a thin glowing ring. The
    // rim's top lies at 0.03 and the disc's at 0.04, so the two faces don't coincide and flicker.
    render::CreateMeshChild(s, *room, "turntable_rim", render::Mesh::Cylinder(3.15f, 0.03f, 64),
                            Mat("turntable_rim", {0.2f, 0.6f, 1.0f, 1}, 0.5f, {0.15f, 0.45f, 0.9f, 1}),
                            {0, 0.015f, 0});
    render::CreateMeshChild(s, *room, "turntable", render::Mesh::Cylinder(3.0f, 0.08f, 64),
                            Mat("turntable", {0.5f, 0.52f, 0.56f, 1}, 0.8f), {0, 0.0f, 0});

    // walls and ceiling
    auto wall = Mat("garage_wall", {0.74f, 0.75f, 0.78f, 1}, 0.2f);
    auto trim = Mat("garage_trim", {0.16f, 0.17f, 0.2f, 1}, 0.3f);
    // Wall centres are pushed out by half their thickness: 7.15 - 0.15 = 7.0 and 8.15 - 0.15 =
    // 8.0, exactly the floor's edges. The ceiling is 0.6 larger than the floor both ways to cover
    // the 0.3 thick walls, and its underside meets their tops at 6.0.
    render::CreateMeshChild(s, *room, "wall_back", render::Mesh::Box({16, 6, 0.3f}), wall, {0, 3, 7.15f});
    render::CreateMeshChild(s, *room, "wall_front", render::Mesh::Box({16, 6, 0.3f}), wall, {0, 3, -7.15f});
    render::CreateMeshChild(s, *room, "wall_left", render::Mesh::Box({0.3f, 6, 14}), wall, {-8.15f, 3, 0});
    render::CreateMeshChild(s, *room, "wall_right", render::Mesh::Box({0.3f, 6, 14}), wall, {8.15f, 3, 0});
    render::CreateMeshChild(s, *room, "ceiling", render::Mesh::Box({16.6f, 0.3f, 14.6f}), trim,
                            {0, 6.15f, 0});
    for (const char* side : {"back", "right"})
    {
        // The first letter picks the layout: the back wall's pieces run along x, the right wall's
        // along z.
        const bool back = side[0] == 'b';
        // The skirting is 0.1 deep and centred at 6.96, so it reaches 7.01 and sinks 0.01 into the
        // wall, leaving no gap behind it.
        render::CreateMeshChild(s, *room, std::string("skirting_") + side,
                                render::Mesh::Box(back ? Vector3(16, 0.9f, 0.1f) : Vector3(0.1f, 0.9f, 14)),
                                trim, back ? Vector3(0, 0.45f, 6.96f) : Vector3(7.96f, 0.45f, 0));
        render::CreateMeshChild(
            s, *room, std::string("light_strip_") + side,
            render::Mesh::Box(back ? Vector3(16, 0.08f, 0.06f) : Vector3(0.06f, 0.08f, 14)),
            Mat("light_strip", {0.3f, 0.7f, 1, 1}, 0.5f, {0.25f, 0.6f, 1.0f, 1}),
            back ? Vector3(0, 2.4f, 6.97f) : Vector3(7.97f, 2.4f, 0));
    }

    // the workshop's things: tyre stacks, a red tool cabinet, a workbench, a shelf of boxes
    auto rubber = Mat("tyre", {0.08f, 0.08f, 0.09f, 1}, 0.15f);
    // Tyres are 0.24 high and spaced 0.25 apart, so a gap of 0.01 separates them. The lowest
    // starts 0.01 above the floor and the fourth, centred at 0.88, ends at 1.0.
    for (int stack = 0; stack < 2; ++stack)
        for (int k = 0; k < 4; ++k)
            render::CreateMeshChild(s, *room, "tyre_" + std::to_string(stack) + "_" + std::to_string(k),
                                    render::Mesh::Cylinder(0.36f, 0.24f, 28), rubber,
                                    {-6.6f + stack * 0.85f, 0.13f + k * 0.25f, 5.9f});
    auto red = Mat("tool_cabinet", {0.78f, 0.1f, 0.08f, 1}, 0.55f);
    render::CreateMeshChild(s, *room, "tool_cabinet", render::Mesh::Box({1.6f, 1.1f, 0.6f}), red,
                            {5.6f, 0.55f, 6.5f});
    // The cabinet's front face is at 6.5 - 0.3 = 6.2. The drawer lines span 6.18 to 6.20 and so
    // stand just proud of it; moving the cabinet means moving them too.
    for (int k = 0; k < 4; ++k)
        render::CreateMeshChild(s, *room, "tool_drawer_" + std::to_string(k),
                                render::Mesh::Box({1.45f, 0.04f, 0.02f}), trim,
                                {5.6f, 0.25f + k * 0.24f, 6.19f});
    auto wood = Mat("workbench", {0.55f, 0.38f, 0.22f, 1}, 0.2f);
    render::CreateMeshChild(s, *room, "workbench", render::Mesh::Box({0.8f, 0.08f, 3.0f}), wood,
                            {7.5f, 0.95f, 2.0f});
    // The legs stand 0.2 in from the ends of the bench, which spans z 0.5 to 3.5, and run up into
    // its top. Both have the same name, so a search by name can't tell them apart.
    for (float z : {0.7f, 3.3f})
        render::CreateMeshChild(s, *room, "workbench_leg", render::Mesh::Box({0.08f, 0.95f, 0.08f}), trim,
                                {7.5f, 0.47f, z});
    render::CreateMeshChild(s, *room, "shelf", render::Mesh::Box({0.5f, 0.05f, 3.6f}), trim,
                            {7.7f, 2.9f, -2.5f});
    const Color boxColours[3] = {{0.85f, 0.6f, 0.25f, 1}, {0.2f, 0.45f, 0.8f, 1}, {0.9f, 0.85f, 0.75f, 1}};
    // The colours repeat after three, giving 0, 1, 2, 0, 1, so neighbours always differ. The boxes
    // rest 0.005 above the shelf's top at 2.925.
    for (int k = 0; k < 5; ++k)
        render::CreateMeshChild(s, *room, "shelf_box_" + std::to_string(k),
                                render::Mesh::Box({0.42f, 0.38f, 0.5f}),
                                Mat("shelf_box", boxColours[k % 3], 0.2f), {7.7f, 3.12f, -4.0f + k * 0.7f});

    // ceiling panels and the garage lighting
    auto panelMat = Mat("ceiling_panel", {1, 1, 1, 1}, 0.1f, {1.0f, 0.97f, 0.9f, 1});
    // k runs from -1 to 1 to centre the row, while the names count from 0 to 2. The panels end
    // 0.01 below the ceiling and merely glow; the Light components sit on the lamps below.
    for (int k = -1; k <= 1; ++k)
        render::CreateMeshChild(s, *room, "ceiling_panel_" + std::to_string(k + 1),
                                render::Mesh::Box({3.6f, 0.06f, 0.7f}), panelMat, {0, 5.96f, k * 2.8f});
    GameObject* lights = s.createObject("garage_light", &room->transform());
    const Vector3 lamps[3] = {{0, 4.6f, 0}, {-4.5f, 4.0f, 3.5f}, {4.5f, 4.0f, -3.0f}};
    for (int k = 0; k < 3; ++k)
    {
        GameObject* l = s.createObject("garage_lamp_" + std::to_string(k + 1), &lights->transform());
        l->transform().setLocalPosition(lamps[k]);
        auto* light = l->addComponent<render::Light>();
        light->setType(render::LightType::Point);
        light->setColor({1.0f, 0.95f, 0.88f, 1});
        // The middle lamp is the main light. Its range of 13 takes in even the floor's corners,
        // about 11.6 away.
        light->setIntensity(k == 0 ? 2.2f : 1.4f);
        light->setRange(13.0f);
    }
    g.garage_light = lights;

    // the display car stands so that its place (-6.35, -1.5, 0.3) is the turntable's middle
    GameObject* stand = s.createObject("garage_car_stand", &room->transform());
    // The offsets cancel: 6.35 - 6.35, 1.58 - 1.5 and -0.3 + 0.3 put the car at (0, 0.08, 0) in
    // the room. This holds while the stand is unrotated and kGarageCarPlace keeps that value.
    stand->transform().setLocalPosition({6.35f, 1.58f, -0.3f});
    stand->transform().setLocalEulerAngles({0, 0, 0});
    templates::CarPaint paint{t.car_body, t.car_glass};
    // Body and glass are kept as a pair: if either is missing, both are made anew. Writing them
    // back lets the tuning hold the very materials given to the car's template.
    if (!paint.body || !paint.glass) paint = templates::CarPaint::Create();
    t.car_body = paint.body;
    t.car_glass = paint.glass;
    GameObject* car = s.instantiate(templates::GarageCarTemplate(paint), stand->transform().position(),
                                    stand->transform().rotation(), &stand->transform());
    // The car is created at the stand's world pose, then moved to its own place relative to the
    // stand.
    car->transform().setLocalPosition(Upgrade_tuning::kGarageCarPlace);
    t.garage_car = car;
    // Parts are found by name in the new instance, so this must follow the instantiation. Wheel
    // groups are named from 1 but stored from 0: set 6 goes to index 5.
    t.garage_car_body = car->findDescendant(templates::kGarageCarBodyName);
    for (int set = 1; set <= 6; ++set)
        t.garage_group_wheels[set - 1] = car->findDescendant(templates::GarageWheelGroupName(set));
    for (int k = 0; k < 3; ++k)
        t.garage_car_spoiler[k] = car->findDescendant(templates::kGarageSpoilerNames[k]);

    // the garage camera: the car's front quarter, a little above the bonnet, on a rig in the
    // turntable's middle that a drag across the free screen turns about the car (a degree a pixel)
    GameObject* rig = s.createObject("garage_camera", &room->transform());
    rig->addComponent<GarageCameraRotate>()->speedModifier = 1.0f;
    GameObject* cam = s.createObject("garage_camera_view", &rig->transform());
    cam->transform().setLocalPosition({-4.9f, 1.95f, 5.3f});
    // The target is given in room coordinates and converted to world ones. Aim after placing the
    // camera, because the direction depends on where it stands.
    cam->transform().lookAt(room->transform().transformPoint({0.45f, 0.5f, 0.0f}));
    auto* camera = cam->addComponent<render::Camera>();
    camera->setFieldOfView(44.0f);
    camera->setNearClip(0.1f);
    camera->setFarClip(60.0f);
    camera->setClearMode(render::ClearMode::Color);
    camera->setBackgroundColor({0.05f, 0.06f, 0.08f, 1});
    // The field holds the rig, not the camera beneath it, so activating this one object brings in
    // the view and the drag control together. It starts inactive.
    g.garage_camera = rig;
    rig->setActive(false);
    return room;
}

} // namespace garage_scene
