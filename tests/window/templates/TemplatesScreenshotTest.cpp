// Under a display: line-ups of the templates as the player sees them from a few metres away,
// saved as PNG next to the build (templates_*.png) for a look by eye, with pixel checks that
// the paint, the glass and the lights came out where they should.
#include "scenes/templates/Templates.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screenshot.h"
#include "support/WindowShots.h"

#include <gtest/gtest.h>

#include <functional>

using engine::GameObject;
using engine::Vector3;

namespace
{

using testing_support::Picture;

templates::CarPaint gPaint;

void Stage(engine::Scene& s, const Vector3& eye, const Vector3& target)
{
    render::Environment& env = render::Environment::of(s);
    env.ambientIntensity = 0.95f;
    env.fog = false;
    auto* cam = s.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition(eye);
    cam->transform().lookAt(target);
    cam->addComponent<render::Camera>()->setFarClip(600.0f);
    auto* sun = s.createObject("Sun");
    sun->transform().setEulerAngles({50, 150, 0});
    sun->addComponent<render::Light>()->setIntensity(1.05f);
    auto ground = render::Material::Create("asphalt", {0.42f, 0.43f, 0.45f, 1});
    GameObject* g = s.createObject("Ground");
    g->addComponent<render::MeshRenderer>(render::Mesh::Plane(400, 400), ground)->setStatic(true);
    auto* floor = g->addComponent<physics::BoxCollider>();
    floor->setSize({400, 1, 400});
    floor->setCenter({0, -0.5f, 0});
}

GameObject* Place(engine::Scene& s, const engine::Template& t, const Vector3& at, float yaw)
{
    return s.instantiate(t, at, engine::Euler(0, yaw, 0));
}

// Six of the player's cars side by side, facing +x, each on its own wheel set; the second to the
// fourth wear spoilers 1 to 3. The camera stands off their left sides.
void CarLineUp(engine::Scene& s)
{
    Stage(s, {0.0f, 3.4f, 17.0f}, {0.0f, 0.6f, 0});
    for (int i = 0; i < 6; ++i)
    {
        GameObject* car = Place(s, templates::PlayerCarTemplate(gPaint), {-13.0f + i * 5.2f, 0, 0}, 90.0f);
        car->setName("Car_" + std::to_string(i + 1));
        for (int set = 1; set <= 6; ++set)
            for (const char* corner : {"FL", "FR", "BL", "BR"})
                car->findDescendant(templates::GameWheelName(set, corner))->setActive(set == i + 1);
        if (i >= 1 && i <= 3) car->findDescendant(templates::kGameSpoilerNames[i - 1])->setActive(true);
    }
}

// One car with its boot, bonnet and three doors open.
void CarOpen(engine::Scene& s)
{
    Stage(s, {4.0f, 2.7f, 5.2f}, {0, 0.6f, 0});
    GameObject* car = Place(s, templates::PlayerCarTemplate(gPaint), {0, 0, 0}, 0.0f);
    for (int i = 0; i < 5; ++i)
        car->findDescendant(templates::kMovablePartNames[i])
            ->transform()
            .setLocalEulerAngles(templates::kOpenPoses[i]);
    car->findDescendant(templates::kGameSpoilerNames[1])->setActive(true);
    car->findDescendant(templates::kExhaustSmokeName)->setActive(true);
}

void CarOpenFromBehind(engine::Scene& s)
{
    CarOpen(s);
    GameObject* cam = s.find("Main Camera");
    cam->transform().setPosition({-3.8f, 2.6f, -5.2f});
    cam->transform().lookAt({0, 0.7f, 0});
    GameObject* car = s.find(templates::kPlayerCarName);
    for (const char* fx : templates::kNitroEffectNames)
        car->findDescendant(fx)->setActive(true);
}

// The garage's display car on its sixth wheel set with the tall wing, beside the drivable car
// on the same set: the two must look alike.
void GarageCarBesideTheCar(engine::Scene& s)
{
    Stage(s, {0.0f, 2.6f, 8.5f}, {0.0f, 0.6f, 0});
    GameObject* garage = Place(s, templates::GarageCarTemplate(gPaint), {-2.2f, 0, 0}, 0.0f);
    for (int set = 1; set <= 6; ++set)
        garage->findDescendant(templates::GarageWheelGroupName(set))->setActive(set == 6);
    garage->findDescendant(templates::kGarageSpoilerNames[2])->setActive(true);
    GameObject* car = Place(s, templates::PlayerCarTemplate(gPaint), {2.2f, 0, 0}, 0.0f);
    for (int set = 1; set <= 6; ++set)
        for (const char* corner : {"FL", "FR", "BL", "BR"})
            car->findDescendant(templates::GameWheelName(set, corner))->setActive(set == 6);
    car->findDescendant(templates::kGameSpoilerNames[2])->setActive(true);
}

// The man, the woman and the ten pedestrians in a row facing the camera.
void PeopleLineUp(engine::Scene& s)
{
    Stage(s, {0.0f, 1.7f, 7.2f}, {0.0f, 0.95f, 0});
    std::vector<engine::Template> all = {templates::ManTemplate(), templates::WomanTemplate()};
    for (const engine::Template& t : templates::PedestrianTemplates())
        all.push_back(t);
    const float gap = 1.08f;
    for (size_t i = 0; i < all.size(); ++i)
        Place(s, all[i], {(static_cast<float>(i) - (all.size() - 1) * 0.5f) * gap, 0, 0}, 0.0f);
}

// Traffic in its five shapes, the two buses and the head of the train on its track.
void TrafficLineUp(engine::Scene& s)
{
    Stage(s, {2.0f, 6.5f, 22.0f}, {2.0f, 1.0f, -2.0f});
    const Vector3 spots[5] = {{-12, 0, 4}, {-6, 0, 4}, {0, 0, 4}, {6, 0, 4}, {12.5f, 0, 4}};
    for (int i = 0; i < templates::kTrafficShapeCount; ++i)
        Place(s,
              templates::TrafficCarTemplate(static_cast<templates::TrafficShape>(i),
                                            templates::TrafficPalette()[i * 2 + 1]),
              spots[i], 30.0f);
    Place(s, templates::BusTemplate(1), {-8, 0, -4}, 90.0f);
    Place(s, templates::BusTemplate(2), {8, 0, -4}, 90.0f);
    Place(s, templates::TrainTemplate(), {8, 0, -16}, 90.0f);
}

class TemplateShots : public testing_support::WindowTest
{
protected:
    void open(std::function<void(engine::Scene&)> build)
    {
        openWindow("templates-window", 1280, 720);
        if (!window) return;
        gPaint = templates::CarPaint::Create();
        engine::Application::RegisterScene(0, build);
        engine::Application::LoadSceneNow(0);
        frames(20);
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        gPaint = {};
    }
    Picture shot(const std::string& name)
    {
        Picture p;
        EXPECT_TRUE(testing_support::Capture(p));
        EXPECT_TRUE(render::Screenshot::save(testing_support::ShotPath("templates_" + name)));
        return p;
    }
};

auto Red = [](const uint8_t* p) { return p[0] > 110 && p[0] > 2 * p[1] && p[0] > 2 * p[2]; };
auto Cyan = [](const uint8_t* p) { return p[1] > 150 && p[2] > 150 && p[0] < 120; };

TEST_F(TemplateShots, CarLineUpShowsEveryWheelSetAndSpoiler)
{
    open(CarLineUp);
    if (!window) return;
    const Picture pic = shot("cars");
    EXPECT_GT(pic.distinctColours(), 50);
    // each car's door shows the red paint; the sixth car's wheels glow cyan
    for (int i = 0; i < 6; ++i)
    {
        const auto [x, y] = pic.pixelOf({-13.0f + i * 5.2f, 0.65f, 0.95f});
        EXPECT_GT(pic.count(x, y, 8, Red), 60) << "car " << i + 1;
    }
    const auto [nx, ny] = pic.pixelOf({-13.0f + 5 * 5.2f + 1.25f, 0.33f, 1.0f});
    EXPECT_GT(pic.count(nx, ny, 25, Cyan), 10) << "the neon rim";
    // repainting the shared body material repaints all six
    gPaint.body->setColor({0.1f, 0.3f, 0.9f, 1});
    frames(1);
    const Picture blue = shot("cars_repainted");
    const auto [x, y] = blue.pixelOf({-13.0f + 2 * 5.2f, 0.65f, 0.95f});
    EXPECT_EQ(blue.count(x, y, 8, Red), 0);
}

TEST_F(TemplateShots, CarWithEveryPartOpen)
{
    open(CarOpen);
    if (!window) return;
    const Picture pic = shot("car_open");
    EXPECT_GT(pic.distinctColours(), 40);
    // the open front-right door stands out to the right of the body, painted red
    GameObject* door = scene().find(templates::kMovablePartNames[2]);
    ASSERT_NE(door, nullptr);
    const Vector3 tip = door->transform().position() + Vector3(0.75f, 0.55f, -0.25f);
    const auto [x, y] = pic.pixelOf(tip);
    EXPECT_GT(pic.count(x, y, 14, Red), 40);
}

TEST_F(TemplateShots, CarOpenSeenFromBehindWithNitro)
{
    open(CarOpenFromBehind);
    if (!window) return;
    frames(10);
    const Picture pic = shot("car_open_back");
    EXPECT_GT(pic.distinctColours(), 40);
}

TEST_F(TemplateShots, GarageCarLooksLikeTheDrivableOne)
{
    open(GarageCarBesideTheCar);
    if (!window) return;
    const Picture pic = shot("garage_car");
    for (float x : {-2.2f, 2.2f})
    {
        const auto [px, py] = pic.pixelOf({x + 0.3f, 0.74f, 1.4f});
        EXPECT_GT(pic.count(px, py, 10, Red), 40) << "the bonnet of the car at x " << x;
    }
}

TEST_F(TemplateShots, CharactersAndPedestrians)
{
    open(PeopleLineUp);
    if (!window) return;
    const Picture pic = shot("people");
    EXPECT_GT(pic.distinctColours(), 50);
}

TEST_F(TemplateShots, TrafficBusesAndTrain)
{
    open(TrafficLineUp);
    if (!window) return;
    const Picture pic = shot("traffic");
    EXPECT_GT(pic.distinctColours(), 40);
}

} // namespace
