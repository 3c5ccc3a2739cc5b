// One windowed frame of the town's worst case: 5000 static boxes spread over the town with the
// sun's shadows and the post-process pass, under a 200-widget HUD. Needs a display (xvfb-run -a).
// Counters: draw calls of the merged boxes (shadow pass included), of the whole frame, and the
// HUD's share.
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcess.h"
#include "platform/render/Quality.h"
#include "platform/render/Window.h"
#include "platform/ui/Factory.h"
#include "platform/ui/UiService.h"

#include "support/BenchMain.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <unistd.h>

namespace
{

// Builds a fixed, crowded scene, opens a real window and times whole application frames drawing
// it. BuildTown is only registered at first and runs when the scene is loaded, by which time the
// window and the UI service are up. The last frame's renderer statistics become the counters.
// Setup and teardown sit inside the benchmark function, which the library may call several times
// while it settles on an iteration count.
void BuildTown(engine::Scene& s)
{
    auto* cam = s.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({980, 45, 560});
    cam->transform().lookAt({980, 20, 900});
    // The farthest ground corner is 700 across and 845 ahead, about 1097 away, so 1200 cuts off
    // none of the town.
    cam->addComponent<render::Camera>()->setFarClip(1200.0f);
    s.createObject("Post")->addComponent<render::PostProcess>();
    auto* sun = s.createObject("Sun");
    sun->transform().setEulerAngles({50, 30, 0});
    sun->addComponent<render::Light>();

    auto* ground = s.createObject("Ground");
    ground->transform().setPosition({980, 20, 855});
    ground
        ->addComponent<render::MeshRenderer>(render::Mesh::Plane(1400, 1100, 8, 8),
                                             render::Material::Create("grass", {0.4f, 0.65f, 0.3f, 1}))
        ->setStatic(true);

    std::vector<std::shared_ptr<render::Material>> paints;
    for (int i = 0; i < 6; ++i)
        paints.push_back(render::Material::Create("wall" + std::to_string(i),
                                                  {0.5f + 0.08f * i, 0.45f, 0.6f - 0.07f * i, 1}));
    const auto box = render::Mesh::Box({1, 1, 1});
    // The fixed seed repeats the same houses on every run, which keeps timings comparable; one
    // extra draw shifts every house after it.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(420, 1540), z(420, 1290), size(2, 12);
    for (int i = 0; i < 5000; ++i)
    {
        auto* o = s.createObject("House");
        const float w = size(rng), h = size(rng), d = size(rng);
        // Half the height above the ground's 20 stands the box on it: h = 10 puts the centre at 25
        // and the base at 20.
        o->transform().setPosition({x(rng), 20 + h * 0.5f, z(rng)});
        o->transform().setLocalScale({w, h, d});
        o->transform().setEulerAngles({0, static_cast<float>(i % 90), 0});
        o->addComponent<render::MeshRenderer>(box, paints[i % paints.size()])->setStatic(true);
    }

    // The HUD: 200 widgets, as 40 panels each holding an icon, a label, a value and a button.
    engine::GameObject* canvas = ui::CreateCanvas(s, "ui_hud");
    for (int i = 0; i < 40; ++i)
    {
        // Eight columns by five rows with gaps of 20: i = 39 is column 7, row 4, at (1650, -840).
        const engine::Vector2 at(40.0f + (i % 8) * 230.0f, -40.0f - (i / 8) * 200.0f);
        ui::Image* p = ui::CreatePanel(*canvas, "Panel" + std::to_string(i), {0, 1}, at, {210, 180});
        ui::CreateIcon(p->gameObject(), "Icon", ui::Icon::Coin, {0, 1}, {16, -16}, {48, 48},
                       ui::theme::kGold);
        ui::CreateText(p->gameObject(), "Label", "Деньги", {1, 1}, {-12, -16}, {130, 48}, 30);
        ui::CreateText(p->gameObject(), "Value", std::to_string(1000 * i), {0.5f, 0.5f}, {0, 0}, {190, 40},
                       30);
        ui::CreateButton(p->gameObject(), "Buy", "Купить", {0.5f, 0}, {0, 14}, {180, 56});
    }
}

void BM_RenderFrame(benchmark::State& state)
{
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("kelmirad-bench-render-" + std::to_string(::getpid())))
            .string();
    engine::AppConfig c = engine::AppConfig::Headless(dir); // with a window, below
    c.headless = false;
    c.windowWidth = 1920;
    c.windowHeight = 1080;
    engine::Application::Start(c);
    std::shared_ptr<render::Window> window = render::Window::Open(c);
    if (!window)
    {
        // SkipWithError does not leave the function; the return keeps the GL and scene calls below
        // from running without a window.
        state.SkipWithError("no display: run under xvfb-run -a");
        return;
    }
    // With vertical sync on, a frame would wait for the display and the timing would show its
    // refresh rate. The call needs the window's GL context, so it follows Open.
    SDL_GL_SetSwapInterval(0);
    ui::StartService();
    engine::Application::RegisterScene(0, BuildTown);
    engine::Application::LoadSceneNow(0);
    for (int i = 0; i < 3; ++i)
        engine::Application::Frame(1.0f / 60.0f); // batches built, HUD laid out

    for (auto _ : state)
        engine::Application::Frame(1.0f / 60.0f);

    // These are one frame's figures, not sums or averages over the run, and they are read before
    // Shutdown.
    const render::FrameStats& st = render::Renderer::lastFrame();
    state.counters["box_draw_calls"] = st.staticDrawCalls;
    state.counters["shadow_draw_calls"] = st.shadowDrawCalls;
    state.counters["frame_draw_calls"] = st.drawCalls;
    state.counters["static_batches"] = st.staticBatches;
    state.counters["triangles"] = st.triangles;
    engine::Application::Shutdown();
    window.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
// Real time also counts waits for the GPU or other threads, which the default, the main thread's
// CPU time, would miss.
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

KEL_BENCHMARK_MAIN()
