// A 200-widget HUD, headless: laying out every rect, hit testing a touch, and building the
// frame's ImGui draw lists (text layout included) with the draw calls they would make.
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Draw.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Factory.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace
{
// 20 cards of 10 graphics each: the card, its title, two labels, an icon, a bar with its fill,
// and a button with its label (and the button itself, which takes touches).
void BuildHud(engine::Scene& s)
{
    engine::GameObject* c = ui::CreateCanvas(s, "Hud");
    for (int i = 0; i < 20; ++i)
    {
        // The grid has five columns 380 apart and rows 220 apart. Card 7 falls in column 2, row 1,
        // so x = -760 + 760 = 0 and y = 330 - 220 = 110. At 360 by 200 a card leaves a gap of 20
        // on both axes.
        const float x = -760.0f + static_cast<float>(i % 5) * 380.0f;
        const float y = 330.0f - static_cast<float>(i / 5) * 220.0f;
        ui::Image* card = ui::CreatePanel(*c, "Card" + std::to_string(i), {0.5f, 0.5f}, {x, y}, {360, 200});
        engine::GameObject& g = card->gameObject();
        ui::CreateText(g, "Title", "Улучшение " + std::to_string(i), {0.5f, 1}, {0, -10}, {340, 50}, 36);
        ui::CreateText(g, "Price", "1 500 ₽", {0, 0.5f}, {70, 0}, {140, 40}, 30, ui::Align::MiddleLeft);
        ui::CreateText(g, "Level", "Lvl 3", {1, 0.5f}, {-10, 0}, {120, 40}, 30, ui::Align::MiddleRight);
        ui::CreateIcon(g, "Icon", ui::Icon::Star, {0, 0.5f}, {10, 0}, {50, 50}, ui::theme::kGold);
        ui::Image* bar = ui::CreatePanel(g, "Bar", {0.5f, 0}, {0, 70}, {320, 16}, ui::theme::kPanelLight, 8);
        // Child of the bar, not of the card, so its anchor is taken in the bar's rect; it covers
        // 200 of the bar's 320.
        ui::CreatePanel(bar->gameObject(), "Fill", {0, 0.5f}, {0, 0}, {200, 16}, ui::theme::kAccent, 8);
        ui::CreateButton(g, "Buy", "Купить", {0.5f, 0}, {0, 10}, {200, 56});
    }
}

struct Hud
{
    Hud()
    {
        // The process id in the name keeps two runs at once out of each other's directory.
        const auto dir =
            std::filesystem::temp_directory_path() / ("kelmirad-bench-ui-" + std::to_string(getpid()));
        engine::Application::Start(engine::AppConfig::Headless(dir.string(), 0));
        engine::Application::RegisterScene(0, BuildHud);
        engine::Application::LoadSceneNow(0);
        scene = engine::Application::activeScene();
        // UiHitTest never lays the scene out itself, so the rects must be ready here for it to
        // work when it is the one benchmark picked to run.
        ui::Canvas::LayoutAll(*scene);
    }
    // Read once after the load and never refreshed, so no benchmark here may load another scene.
    engine::Scene* scene;
};

// The first caller pays for the engine start and the load. Each benchmark calls this before its
// timed loop, so that cost stays out of the results.
Hud& TheHud()
{
    static Hud h;
    return h;
}

void UiLayout(benchmark::State& state)
{
    Hud& h = TheHud();
    for (auto _ : state)
        ui::Canvas::LayoutAll(*h.scene);
    int graphics = 0;
    for (ui::Canvas* c : ui::Canvas::Ordered(*h.scene))
        graphics += static_cast<int>(c->graphics().size());
    state.counters["graphics"] = graphics;
}

void UiHitTest(benchmark::State& state)
{
    Hud& h = TheHud();
    int i = 0, hits = 0;
    for (auto _ : state)
    {
        // Strides of 97 and 61 scatter the touches over a 1920 by 1080 screen and repeat from run
        // to run: i = 20 gives x = 1940 % 1920 = 20 and y = 1220 % 1080 = 140.
        const engine::Vector2 p{static_cast<float>((i * 97) % 1920), static_cast<float>((i * 61) % 1080)};
        hits += ui::EventSystem::Raycast(*h.scene, p).selectable != nullptr;
        ++i;
    }
    state.counters["buttonHits%"] = 100.0 * hits / std::max(i, 1);
}

void UiLayoutAndHitTest(benchmark::State& state)
{
    Hud& h = TheHud();
    int i = 0;
    for (auto _ : state)
    {
        // Laid out again before each touch, so one iteration costs a full layout plus one hit
        // test.
        ui::Canvas::LayoutAll(*h.scene);
        benchmark::DoNotOptimize(
            ui::EventSystem::Raycast(*h.scene, {static_cast<float>((i++ * 97) % 1920), 540.0f}));
    }
}

void UiBuildDrawLists(benchmark::State& state)
{
    Hud& h = TheHud();
    ui::DrawStats st;
    // Overwritten on each pass, so the counters describe one frame, not a sum over the iterations.
    for (auto _ : state)
        st = ui::BuildDrawData(*h.scene, {1920.0f, 1080.0f});
    state.counters["widgets"] = st.widgets;
    state.counters["vertices"] = st.vertices;
    state.counters["drawCalls"] = st.commands;
}
} // namespace

BENCHMARK(UiLayout);
BENCHMARK(UiHitTest);
BENCHMARK(UiLayoutAndHitTest);
BENCHMARK(UiBuildDrawLists);
// Hud starts the engine but has no destructor to stop it, so main does that once the last
// benchmark is through with the shared scene.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    engine::Application::Shutdown(); // the scene goes before the engine's statics do
    return 0;
}
