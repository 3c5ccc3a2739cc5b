// Under a display: the player's car on a street, seen from the chase view and from above.
// Each picture is saved as PNG (KEL_SHOT_DIR, else the test's temporary folder) and checked
// where the red car should appear.
#include "support/WindowShots.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/joystick/Controls.h"
#include "platform/joystick/Joystick.h"
#include "platform/kit/CarBuilder.h"
#include "platform/kit/CarCamera.h"
#include "platform/kit/CarController.h"
#include "platform/kit/GameLink.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/Factory.h"
#include "platform/ui/UiService.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace
{

// The throttle, written by the test and read through the pointer in the game link. It lives at
// namespace scope so that the pointer stays valid as long as the link does.
float gAccel = 0.0f;

void BuildStreet(engine::Scene& s)
{
    kit::GameLink link;
    link.accelFwd = &gAccel;
    link.controlMode = [] { return kit::ControlMode::Touch; };
    kit::GameLink::set(link);

    render::Environment::of(s).ambientIntensity = 0.9f;
    auto* sun = s.createObject("Sun");
    sun->transform().setEulerAngles({50, 30, 0});
    sun->addComponent<render::Light>()->setIntensity(1.0f);

    auto grass = render::Material::Create("grass", {0.42f, 0.62f, 0.3f, 1});
    auto asphalt = render::Material::Create("asphalt", {0.22f, 0.22f, 0.24f, 1});
    auto line = render::Material::Create("line", {0.95f, 0.95f, 0.9f, 1});
    auto wall = render::Material::Create("wall", {0.85f, 0.78f, 0.62f, 1});
    // Of the scenery colours only this one has the proportions redAround counts as red, 0.55
    // against 0.25 and 0.2. Roofs must therefore stay clear of the sampled boxes; they stand at x
    // ±14, well off the road.
    auto roof = render::Material::Create("roof", {0.55f, 0.25f, 0.2f, 1});
    // Five tiles of 200 m, covering z from -300 to 700, so the car does not run out of ground
    // during the drive.
    for (int i = -1; i < 4; ++i)
    {
        auto* tile = s.createObject("Ground");
        // The collider is 1 m thick, so its centre at -0.5 puts its top at y 0, level with the
        // grass drawn there.
        tile->transform().setPosition({0, -0.5f, i * 200.0f});
        tile->addComponent<physics::BoxCollider>()->setSize({200, 1, 200});
        auto* g = s.createObject("Grass");
        g->transform().setPosition({0, 0.0f, i * 200.0f});
        g->addComponent<render::MeshRenderer>(render::Mesh::Plane(200, 200), grass)->setStatic(true);
        auto* road = s.createObject("Road");
        // Grass, road and dashes are placed 1 cm apart in height, since surfaces at the same depth
        // would flicker through each other.
        road->transform().setPosition({0, 0.01f, i * 200.0f});
        road->addComponent<render::MeshRenderer>(render::Mesh::Plane(9, 200), asphalt)->setStatic(true);
    }
    for (int i = 0; i < 60; ++i)
    {
        auto* dash = s.createObject("Dash");
        dash->transform().setPosition({0, 0.02f, -100.0f + i * 10.0f});
        dash->addComponent<render::MeshRenderer>(render::Mesh::Box({0.15f, 0.01f, 3.0f}), line)
            ->setStatic(true);
    }
    for (int i = 0; i < 16; ++i)
        for (float side : {-1.0f, 1.0f})
        {
            // Varied but repeatable heights: i from 0 to 4 gives 6, 10, 14, 8 and 12 m, then the
            // pattern starts again, so each run builds the same street.
            const float h = 6.0f + (i * 7 % 5) * 2.0f;
            auto* house = s.createObject("House");
            // Half the height lifts the house onto the ground. Its 10 m width spans x 9 to 19,
            // clear of the road's edge at 4.5.
            house->transform().setPosition({side * 14.0f, h * 0.5f, -40.0f + i * 24.0f});
            house->addComponent<physics::BoxCollider>()->setSize({10, h, 16});
            house->addComponent<render::MeshRenderer>(render::Mesh::Box({10, h, 16}), wall)->setStatic(true);
            auto* top = s.createObject("Roof");
            // Raised by half the roof's 0.6 m thickness, so that it rests on the walls.
            top->transform().setPosition({side * 14.0f, h + 0.3f, -40.0f + i * 24.0f});
            top->addComponent<render::MeshRenderer>(render::Mesh::Box({10.4f, 0.6f, 16.4f}), roof)
                ->setStatic(true);
        }

    kit::CarSpec spec;
    // The test finds the car by this name. No colour is set here, so the red that the pictures are
    // checked for comes from the car builder's defaults.
    spec.name = "main_game_car";
    spec.engineSound = false;
    engine::GameObject* car = kit::BuildCar(s, spec);
    car->transform().setPosition({-2.0f, 0.05f, 0.0f});
    car->getComponent<kit::CarController>()->setDriver(kit::Driver::Player);

    // the touch controls over the view: the stick on the left, pedals on the right
    engine::GameObject* hud = ui::CreateCanvas(s, "HUD");
    joystick::CreateJoystick(*hud);
    joystick::CreatePedal(*hud, "Gas", ui::Icon::Pedal, {1, 0}, {-60, 60}, {170, 250}, 1.0f, {ui::Key::W});
    joystick::CreatePedal(*hud, "Brake", ui::Icon::Brake, {1, 0}, {-260, 60}, {170, 200}, -1.0f,
                          {ui::Key::S});
    joystick::CreateControlButton(*hud, "Camera", "", ui::Icon::Car, {1, 1}, {-40, -40}, {130, 130},
                                  {ui::Key::C});

    auto* cam = s.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<render::Camera>()->setFarClip(600.0f);
    // Needs the car as its target, so the camera is made after it.
    cam->addComponent<kit::CarCamera>()->setTarget(car);
}

// Opens the window, loads the street as scene 0 and offers a colour check on what was drawn.
class CarViews : public testing_support::WindowTest
{
protected:
    std::string shots;

    void SetUp() override
    {
        openWindow("kit-window", 960, 540);
        const char* env = std::getenv("KEL_SHOT_DIR");
        shots = env ? env : dir;
        std::filesystem::create_directories(shots);
        // Without a window there is nothing to draw the interface or the scene in.
        if (!window) return;
        // Started before the scene loads, because BuildStreet creates a canvas and controls.
        ui::StartService();
        engine::Application::RegisterScene(0, BuildStreet);
        engine::Application::LoadSceneNow(0);
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        // The throttle outlives the fixture, so a value left here would drive the car in the next
        // test.
        gAccel = 0.0f;
    }
    // the share of reddish pixels in a box around where a world point appears
    float redAround(const engine::Vector3& world, int half)
    {
        testing_support::Picture pic;
        // EXPECT rather than ASSERT, because googletest's ASSERT macros return without a value and
        // cannot be used in a function that returns a float.
        EXPECT_TRUE(testing_support::Capture(pic));
        const auto [cx, cy] = pic.pixelOf(world);
        int red = 0, all = 0;
        pic.eachAround(cx, cy, half,
                       [&](const uint8_t* p)
                       {
                           ++all;
                           // Red must be bright enough and dominate both other channels. (150, 40,
                           // 35) counts, as 150 exceeds 72 and 63; (200, 180, 150) does not, as
                           // 200 is below 324.
                           if (p[0] > 110 && p[0] > p[1] * 1.8f && p[0] > p[2] * 1.8f) ++red;
                       });
        // A box in which no pixel was visited gives 0 instead of a division by zero.
        return all ? static_cast<float>(red) / all : 0.0f;
    }
};

TEST_F(CarViews, ChaseViewAndTopView)
{
    gAccel = 1.0f;
    joystick::Joystick::inject(0.5f, 0.5f); // the knob shows up and to the right
    frames(150);                            // driving up the street at speed
    gAccel = 0.3f;
    auto* car = engine::Find("main_game_car");
    auto* cam = engine::FindObjectOfType<kit::CarCamera>();
    // Both are dereferenced below, so the test has to end here if either is missing.
    ASSERT_TRUE(car && cam);
    EXPECT_GT(car->getComponent<kit::CarController>()->speedKmh(), 30.0f);
    frames(2);
    ASSERT_TRUE(render::Screenshot::save(shots + "/kit_chase_view.png"));
    // A point at the car's tail, 0.6 m up and 1.96 m behind its origin, which is the side the
    // chase camera looks at.
    EXPECT_GT(redAround(car->transform().transformPoint({0.0f, 0.6f, -1.96f}), 10), 0.4f)
        << "the red car sits in the middle of the chase view";

    cam->nextView(); // bonnet
    frames(2);
    ASSERT_TRUE(render::Screenshot::save(shots + "/kit_bonnet_view.png"));
    cam->nextView(); // far chase
    cam->nextView(); // top
    // Three steps from the chase view, index 0, through bonnet and far chase. A view added or
    // reordered in the camera changes this count.
    EXPECT_EQ(cam->viewIndex, 3);
    frames(2);
    ASSERT_TRUE(render::Screenshot::save(shots + "/kit_top_view.png"));
    // The box is smaller than in the chase view, 4 pixels to each side instead of 10, and lies
    // around a point 1.4 m above the car's origin.
    EXPECT_GT(redAround(car->transform().position() + engine::Vector3(0, 1.4f, 0), 4), 0.4f)
        << "seen from above, the roof is in the middle";
}

} // namespace
