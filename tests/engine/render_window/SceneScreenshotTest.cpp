// Under a display: a small town corner with lit and shadowed shapes, a fountain of sparks and a
// HUD panel in both languages, read back from the framebuffer and saved as PNG. Each check looks
// at the pixels where the thing should be.
#include "TextPanel.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostProcess.h"
#include "platform/render/Quality.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"
#include "support/WindowShots.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <tuple>

using namespace render;
using engine::Vector2;
using engine::Vector3;

namespace
{

const Vector3 kRedBox{-5.0f, 1.0f, 2.0f};

using testing_support::Picture;

void BuildTownCorner(engine::Scene& s)
{
    Environment& env = Environment::of(s);
    env.ambientIntensity = 0.9f;

    auto* cam = s.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 7, -14});
    cam->transform().lookAt({0, 1, 3});
    cam->addComponent<Camera>()->setFarClip(400.0f);
    s.createObject("Post")->addComponent<PostProcess>();

    auto* sun = s.createObject("Sun");
    sun->transform().setEulerAngles({35, 100, 0}); // low in the west: shadows fall toward +x
    sun->addComponent<Light>()->setIntensity(1.0f);

    auto grass = Material::Create("grass", {0.45f, 0.7f, 0.32f, 1});
    grass->setTexture(Texture::Noise(128, {0.8f, 0.8f, 0.8f, 1}, {1, 1, 1, 1}, 3));
    grass->setTextureScale({0.2f, 0.2f});
    auto* ground = s.createObject("Ground");
    ground->addComponent<MeshRenderer>(Mesh::Plane(200, 200, 4, 4), grass)->setStatic(true);

    // the car's paint, shared by a dynamic box and a static one
    auto body = Material::Create("car_body", {0.85f, 0.12f, 0.1f, 1});
    body->setSmoothness(0.6f);
    auto* red = s.createObject("Red box");
    red->transform().setPosition(kRedBox);
    red->addComponent<MeshRenderer>(Mesh::Box({2, 2, 2}), body);
    auto* kiosk = s.createObject("Kiosk");
    kiosk->transform().setPosition({-9, 1, 9});
    kiosk->addComponent<MeshRenderer>(Mesh::Box({2, 2, 2}), body)->setStatic(true);

    auto* ball = s.createObject("Ball");
    ball->transform().setPosition({0, 1, 3});
    ball->addComponent<MeshRenderer>(Mesh::Sphere(1.0f, 32, 20),
                                     Material::Create("blue", {0.2f, 0.4f, 0.9f, 1}));
    auto* post = s.createObject("Pillar");
    post->transform().setPosition({4, 1.5f, 2});
    post->addComponent<MeshRenderer>(Mesh::Cylinder(0.6f, 3, 24),
                                     Material::Create("stone", {0.9f, 0.8f, 0.5f, 1}));
    auto* man = s.createObject("Pedestrian");
    man->transform().setPosition({6.5f, 0.9f, -1});
    man->addComponent<MeshRenderer>(Mesh::Capsule(0.35f, 1.8f),
                                    Material::Create("coat", {0.3f, 0.3f, 0.35f, 1}));
    auto glass = Material::Create("car_glass", {0.6f, 0.8f, 1.0f, 0.35f});
    auto* window = s.createObject("Glass");
    window->transform().setPosition({2, 1, -3});
    window->addComponent<MeshRenderer>(Mesh::Box({1.5f, 1.5f, 0.1f}), glass);

    // a fence of static posts around the square, three paints: merged into a few batches
    auto wood = Material::Create("wood", {0.55f, 0.38f, 0.22f, 1});
    auto white = Material::Create("white", {0.95f, 0.95f, 0.92f, 1});
    auto brick = Material::Create("brick", {1, 1, 1, 1});
    brick->setTexture(Texture::Bricks(128, {0.7f, 0.3f, 0.22f, 1}, {0.85f, 0.83f, 0.8f, 1}));
    auto postMesh = Mesh::Box({0.3f, 1.2f, 0.3f});
    for (int i = 0; i < 300; ++i)
    {
        auto* o = s.createObject("Fence");
        const float a = i * 6.2831853f / 300.0f;
        o->transform().setPosition({std::sin(a) * 22.0f, 0.6f, 8 + std::cos(a) * 22.0f});
        o->addComponent<MeshRenderer>(postMesh, i % 3 == 0 ? wood : (i % 3 == 1 ? white : brick))
            ->setStatic(true);
    }

    auto* lamp = s.createObject("Lamp");
    lamp->transform().setPosition({1.5f, 1.2f, 1.0f});
    auto* l = lamp->addComponent<Light>();
    l->setType(LightType::Point);
    l->setColor({1.0f, 0.6f, 0.2f, 1});
    l->setIntensity(1.5f);
    l->setRange(5.0f);

    auto* fountain = s.createObject("Sparks");
    fountain->transform().setPosition({-1.5f, 0.2f, -4});
    auto* ps = fountain->addComponent<ParticleSystem>();
    ps->emissionRate = 300.0f;
    ps->speed = 4.0f;
    ps->spread = 20.0f;
    ps->gravity = {0, -5, 0};
    ps->startSize = 0.25f;
    ps->endSize = 0.1f;
    ps->startColor = {1.0f, 0.85f, 0.3f, 1.0f};
    ps->endColor = {1.0f, 0.3f, 0.1f, 0.0f};
    ps->additive = true;
}

class WindowScene : public testing_support::WindowTest
{
protected:
    std::unique_ptr<render_test::TextPanel> hud;

    void SetUp() override
    {
        openWindow("render-window", 1280, 720);
        if (!window) return;
        hud = std::make_unique<render_test::TextPanel>(
            30, 30, 720, 210,
            std::vector<render_test::TextPanel::Line>{{"Привет, Кельмирад!", 64, 255, 220, 26},
                                                      {"Hello, town of shapes", 48, 235, 240, 250}});
        engine::Application::RegisterScene(0, BuildTownCorner);
        engine::Application::LoadSceneNow(0);
        frames(30); // particles fill the fountain
    }
    void TearDown() override
    {
        hud.reset();
        WindowTest::TearDown();
        Quality::setLevel(1);
    }
    Picture capture()
    {
        Picture p;
        EXPECT_TRUE(testing_support::Capture(p));
        return p;
    }
    float luma(const Picture& p, const Vector3& world)
    {
        const auto [x, y] = p.pixelOf(world);
        return p.luma(x, y);
    }
    // Ground points beside the red box: one in its shadow, one on the sunny side.
    std::pair<Vector3, Vector3> shadowAndSun()
    {
        Vector3 d = scene().find("Sun")->transform().forward();
        d.y = 0;
        d = glm::normalize(d);
        const Vector3 base(kRedBox.x, 0.0f, kRedBox.z);
        return {base + d * 1.8f, base - d * 1.8f};
    }
};

TEST_F(WindowScene, ShowsLitShadowedShapesParticlesAndTheHud)
{
    const Picture pic = capture();
    ASSERT_EQ(pic.w, window->drawableWidth());
    ASSERT_EQ(pic.h, window->drawableHeight());
    const std::string png = testing_support::ShotPath("render_scene_screenshot");
    ASSERT_TRUE(Screenshot::save(png));
    EXPECT_GT(std::filesystem::file_size(png), 10000u);

    // not blank: many different colours across the picture
    const int distinct = pic.distinctColours(4);
    EXPECT_GT(distinct, 60);

    // sky above, blue over the horizon; the sunny side of the red box is red
    const uint8_t* sky = pic.at(pic.w / 2, 8 * pic.h / 100);
    EXPECT_GT(sky[2], sky[0]);
    const auto [bx, by] = pic.pixelOf(kRedBox + Vector3(0, 0.5f, -1.0f));
    const uint8_t* red = pic.at(bx, by);
    EXPECT_GT(red[0], 2 * red[1]) << "the box's face toward the camera is red";

    // the red box throws its shadow away from the sun
    const auto [shade, sunny] = shadowAndSun();
    EXPECT_LT(luma(pic, shade), 0.75f * luma(pic, sunny));

    // HUD: the yellow Russian title's glyphs lie in its line's box and nowhere else on the panel;
    // the white English line's in its own
    auto yellow = [](const uint8_t* p) { return p[0] > 170 && p[1] > 140 && p[2] < 110; };
    auto white = [](const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
    const render_test::TextPanel::Box panel = hud->panel();
    ASSERT_EQ(hud->lineBoxes().size(), 2u);
    for (int line = 0; line < 2; ++line)
    {
        const auto& box = hud->lineBoxes()[line];
        const auto match = line == 0 ? +yellow : +white;
        int inside = 0, stray = 0;
        for (int y = panel.y0; y < panel.y1; ++y)
            for (int x = panel.x0; x < panel.x1; ++x)
            {
                const bool in = x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1;
                (in ? inside : stray) += match(pic.at(x, y));
            }
        EXPECT_GT(inside, (box.x1 - box.x0) * (box.y1 - box.y0) / 12) << "glyphs of line " << line;
        EXPECT_EQ(stray, 0) << "text colour outside line " << line;
        EXPECT_GT(box.x1 - box.x0, 300) << "line " << line << " has its whole width of glyphs";
    }

    // the sparks: stopping and clearing the fountain changes the pixels around it
    const auto [fx, fy] = pic.pixelOf(Vector3(-1.5f, 1.2f, -4));
    scene().find("Sparks")->getComponent<ParticleSystem>()->stop(true);
    frames(1);
    const Picture still = capture();
    int changed = 0;
    for (int y = fy - 40; y < fy + 40; ++y)
        for (int x = fx - 40; x < fx + 40; ++x)
            changed += std::abs(pic.at(x, y)[0] - still.at(x, y)[0]) +
                           std::abs(pic.at(x, y)[2] - still.at(x, y)[2]) >
                       40;
    EXPECT_GT(changed, 60) << "spark pixels around the fountain";
}

TEST_F(WindowScene, StaticPiecesAreBatchedAndSharedMaterialsRecolourAll)
{
    const FrameStats& st = Renderer::lastFrame();
    // 300 fence posts in three paints over four map squares, a kiosk and the ground: 14 batches
    EXPECT_LE(st.staticBatches, 14);
    EXPECT_LT(st.drawCalls - st.shadowDrawCalls, 60);
    EXPECT_GT(st.shadowDrawCalls, 0);
    EXPECT_GT(st.particles, 50);

    const Picture before = capture();
    const auto [dx, dy] = before.pixelOf(kRedBox + Vector3(0, 0.5f, -1.0f));
    const auto [sx, sy] = before.pixelOf(Vector3(-9, 1.2f, 8));
    EXPECT_GT(before.at(dx, dy)[0], 2 * before.at(dx, dy)[2]);
    EXPECT_GT(before.at(sx, sy)[0], 2 * before.at(sx, sy)[2]);
    scene().find("Red box")->getComponent<MeshRenderer>()->material()->setColor({0.1f, 0.2f, 0.9f, 1});
    frames(1);
    const Picture after = capture();
    EXPECT_GT(after.at(dx, dy)[2], 2 * after.at(dx, dy)[0]) << "the moving box takes the new paint";
    EXPECT_GT(after.at(sx, sy)[2], 2 * after.at(sx, sy)[0]) << "the merged static kiosk too";

    // a static piece moved after all (placed late by a script) is drawn where it now stands
    const auto [mx, my] = after.pixelOf(Vector3(9, 1.2f, 8));
    EXPECT_LT(after.at(mx, my)[2], 2 * after.at(mx, my)[0]);
    scene().find("Kiosk")->transform().setPosition({9, 1, 9});
    frames(1);
    const Picture moved = capture();
    EXPECT_GT(moved.at(mx, my)[2], 2 * moved.at(mx, my)[0]) << "the kiosk in its new place";
    EXPECT_LT(moved.at(sx, sy)[2], 2 * moved.at(sx, sy)[0]) << "and gone from the old one";
}

TEST_F(WindowScene, StillPiecesOfAMovingThingDrawTogetherAndFollowIt)
{
    frames(2);
    const int alone = Renderer::lastFrame().drawCalls;
    // a cart of twelve planks, each its own mesh, in one paint, and a flag on it
    auto paint = Material::Create("cart_paint", {0.1f, 0.2f, 0.95f, 1});
    auto* cart = scene().createObject("Cart");
    cart->transform().setPosition({-6, 0, -6});
    for (int i = 0; i < 12; ++i)
    {
        auto* plank = scene().createObject("Plank", &cart->transform());
        plank->transform().setLocalPosition({0.0f, 0.1f + 0.12f * i, 0.0f});
        plank->addComponent<MeshRenderer>(Mesh::Box({2.0f + 0.01f * i, 0.1f, 1.0f}), paint);
    }
    auto* flag = scene().createObject("Flag", &cart->transform());
    flag->transform().setLocalPosition({0, 1.0f, 0});
    flag->addComponent<MeshRenderer>(Mesh::Box({0.6f, 0.6f, 0.6f}), paint);
    frames(8);
    EXPECT_LE(Renderer::lastFrame().drawCalls - alone, 4)
        << "the cart in one draw for the view, one for the sun";

    // the cart rolls on: its merged planks go with it
    const Vector3 there{-4, 0.7f, -5};
    Picture p = capture();
    auto [x, y] = p.pixelOf(there);
    EXPECT_LT(p.at(x, y)[2], 2 * p.at(x, y)[0]) << "grass before the cart comes";
    cart->transform().setPosition({-4, 0, -5});
    frames(1);
    p = capture();
    std::tie(x, y) = p.pixelOf(there);
    EXPECT_GT(p.at(x, y)[2], 2 * p.at(x, y)[0]) << "the cart where it now stands";

    // one piece moves on the cart: drawn at once where it now is, the others stay
    const Vector3 raised = Vector3(-4, 3.2f, -5);
    std::tie(x, y) = p.pixelOf(raised);
    EXPECT_LT(p.at(x, y)[2], 2 * p.at(x, y)[0]);
    flag->transform().setLocalPosition({0, 3.2f, 0});
    frames(1);
    p = capture();
    EXPECT_GT(p.at(x, y)[2], 2 * p.at(x, y)[0]) << "the flag raised";
    std::tie(x, y) = p.pixelOf(there);
    EXPECT_GT(p.at(x, y)[2], 2 * p.at(x, y)[0]) << "the planks still there";
}

TEST_F(WindowScene, WalkersOfTheirOwnMeshesAndPaintsDrawInADrawEachAtEveryLimbsPose)
{
    frames(2);
    const int alone = Renderer::lastFrame().drawCalls;
    // a row of walkers as the town makes them: each its own meshes and its own paints (a coat, a
    // sleeve, trousers), each limb its own moving object
    constexpr int kWalkers = 10;
    struct Walker
    {
        engine::GameObject *arm, *left, *right;
        std::shared_ptr<Material> coat;
        Vector3 at;
    };
    std::vector<Walker> walkers;
    for (int i = 0; i < kWalkers; ++i)
    {
        Walker w;
        w.at = {-5.85f + 1.3f * i, 0.0f, -6.0f};
        auto* root = scene().createObject("Walker");
        root->transform().setPosition(w.at);
        w.coat = Material::Create("coat", {0.1f, 0.2f, 0.9f, 1});
        auto sleeve = Material::Create("sleeve", {0.9f, 0.8f, 0.1f, 1});
        auto trousers = Material::Create("trousers", {0.9f, 0.1f, 0.1f, 1});
        auto* torso = scene().createObject("Torso", &root->transform());
        torso->transform().setLocalPosition({0, 1.2f, 0});
        torso->addComponent<MeshRenderer>(Mesh::Box({0.5f, 0.8f, 0.3f}), w.coat);
        w.arm = scene().createObject("Arm", &root->transform());
        w.arm->transform().setLocalPosition({0.38f, 1.2f, 0});
        w.arm->addComponent<MeshRenderer>(Mesh::Box({0.22f, 0.7f, 0.22f}), sleeve);
        w.left = scene().createObject("Leg", &root->transform());
        w.left->addComponent<MeshRenderer>(Mesh::Box({0.18f, 0.8f, 0.18f}), trousers);
        w.right = scene().createObject("Leg", &root->transform());
        w.right->addComponent<MeshRenderer>(Mesh::Box({0.18f, 0.8f, 0.18f}), trousers);
        walkers.push_back(w);
    }
    // the legs swing every frame, each walker in its own step
    int frame = 0;
    auto step = [&](int n)
    {
        for (int k = 0; k < n; ++k, ++frame)
        {
            for (int i = 0; i < kWalkers; ++i)
            {
                const float swing = 0.08f * std::sin(0.7f * frame + i);
                walkers[i].left->transform().setLocalPosition({-0.12f, 0.4f, swing});
                walkers[i].right->transform().setLocalPosition({0.12f, 0.4f, -swing});
            }
            frames(1);
        }
    };
    step(8);
    // four pieces each, in a view and a sun pass: one draw a walker in each
    EXPECT_LE(Renderer::lastFrame().drawCalls - alone, 2 * kWalkers);

    Picture p = capture();
    auto blue = [](const uint8_t* c) { return c[2] > 2 * c[0] && c[2] > c[1]; };
    auto yellow = [](const uint8_t* c) { return c[0] > 2 * c[2] && c[1] > 2 * c[2]; };
    auto red = [](const uint8_t* c) { return c[0] > 2 * c[1] && c[0] > 2 * c[2]; };
    const Walker& w4 = walkers[4];
    const Walker& w5 = walkers[5];
    auto px = [&](const Vector3& v) { return p.pixelOf(v); };
    const auto [cx, cy] = px(w4.at + Vector3(0, 1.3f, -0.15f));
    const auto [lx, ly] = px(w4.at + Vector3(0.12f, 0.35f, -0.1f));
    const auto [ax, ay] = px(w4.at + Vector3(0.38f, 1.1f, -0.11f));
    const auto [bx, by] = px(w5.at + Vector3(0.38f, 1.1f, -0.11f));
    const auto [hx, hy] = px(w4.at + Vector3(0.38f, 2.6f, -0.11f));
    EXPECT_TRUE(blue(p.at(cx, cy))) << "each piece in its own paint: the coat";
    EXPECT_TRUE(red(p.at(lx, ly))) << "the trousers";
    EXPECT_TRUE(yellow(p.at(ax, ay))) << "the sleeve";
    EXPECT_FALSE(yellow(p.at(hx, hy))) << "nothing above the walker yet";

    // one walker raises its arm: drawn at once at its new pose, the neighbour's arm stays down
    w4.arm->transform().setLocalPosition({0.38f, 2.6f, 0});
    step(1);
    p = capture();
    EXPECT_TRUE(yellow(p.at(hx, hy))) << "the raised arm";
    EXPECT_FALSE(yellow(p.at(ax, ay))) << "gone from its side";
    EXPECT_TRUE(yellow(p.at(bx, by))) << "the next walker's arm where it was";

    // a paint changed after merging shows at once, on that walker alone
    w4.coat->setColor({0.1f, 0.85f, 0.15f, 1});
    step(1);
    p = capture();
    EXPECT_GT(p.at(cx, cy)[1], 2 * p.at(cx, cy)[2]) << "the coat repainted green";
    const auto [nx, ny] = px(w5.at + Vector3(0, 1.3f, -0.15f));
    EXPECT_TRUE(blue(p.at(nx, ny))) << "the neighbour's coat still blue";
    step(4);
    EXPECT_LE(Renderer::lastFrame().drawCalls - alone, 2 * kWalkers + 2)
        << "the repainted coat drawn on its own from then on";
}

TEST_F(WindowScene, QualityAndThePostProcessObjectSwitchTheirPasses)
{
    const auto [shade, sunny] = shadowAndSun();
    Picture high = capture();
    const float cornerHigh = high.luma(high.w - 10, high.h - 10);

    scene().find("Post")->getComponent<PostProcess>()->setEnabled(false);
    frames(1);
    Picture plain = capture();
    EXPECT_GT(plain.luma(plain.w - 10, plain.h - 10), cornerHigh + 8.0f)
        << "the vignette darkens the corners";

    Quality::setLevel(0);
    scene().find("Post")->getComponent<PostProcess>()->setEnabled(true);
    frames(1);
    Picture low = capture();
    EXPECT_GT(low.luma(low.w - 10, low.h - 10), cornerHigh + 8.0f) << "no post-process pass at low quality";
    EXPECT_GT(luma(low, shade), 0.9f * luma(low, sunny)) << "no sun shadows at low quality";
    EXPECT_EQ(Renderer::lastFrame().shadowDrawCalls, 0);
}

TEST_F(WindowScene, MinimapCameraDrawsIntoItsRenderTexture)
{
    auto target = RenderTexture::Create(128, 128);
    auto* o = scene().createObject("Minimap camera");
    o->transform().setPosition({0, 60, 3});
    o->transform().setEulerAngles({90, 0, 0});
    auto* mini = o->addComponent<Camera>();
    mini->setProjection(Projection::Orthographic);
    mini->setOrthographicSize(12.0f);
    mini->setClearMode(ClearMode::Color);
    mini->setBackgroundColor({0, 0, 0, 1});
    mini->setTarget(target);
    frames(1);
    ASSERT_NE(target->glId(), 0u);
    std::vector<uint8_t> px(128 * 128 * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer());
    glReadPixels(0, 0, 128, 128, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // seen from above: green grass everywhere but the blue ball at the centre
    const uint8_t* centre = &px[(64 * 128 + 64) * 4];
    const uint8_t* edge = &px[(10 * 128 + 10) * 4];
    EXPECT_GT(centre[2], centre[1]);
    EXPECT_GT(edge[1], edge[2]);
}

// A script asks for a screenshot during Update, before the frame is drawn: it is written once
// that frame is complete, with the frame's own picture.
struct Photographer : engine::Component
{
    std::string path;
    bool asked = false;
    void Update() override
    {
        if (!asked) asked = Screenshot::save(path);
    }
};

TEST_F(WindowScene, ScreenshotAskedForDuringAFrameHoldsThatFrame)
{
    auto* p = scene().createObject("Photographer")->addComponent<Photographer>();
    p->path = dir + "/mid_frame.png";
    frames(1); // Start
    frames(1); // Update asks, render writes
    EXPECT_TRUE(p->asked);
    ASSERT_TRUE(std::filesystem::exists(p->path));
    EXPECT_GT(std::filesystem::file_size(p->path), 10000u);
}

TEST_F(WindowScene, EventsReachListenersAndQuitAndF11Work)
{
    std::vector<Uint32> heard;
    window->addEventListener([&](const SDL_Event& e) { heard.push_back(e.type); });
    SDL_Event user{};
    user.type = SDL_USEREVENT;
    SDL_PushEvent(&user);
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.scancode = SDL_SCANCODE_F11;
    f11.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&f11);
    frames(2);
    EXPECT_NE(std::find(heard.begin(), heard.end(), static_cast<Uint32>(SDL_USEREVENT)), heard.end());
    EXPECT_TRUE(window->fullscreen());
    EXPECT_GT(window->pixelDensity(), 0.0f);
    EXPECT_FALSE(engine::Application::quitting());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    frames(1);
    EXPECT_TRUE(engine::Application::quitting());
}

} // namespace
