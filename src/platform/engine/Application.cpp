#include "platform/engine/Application.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Device.h"
#include "platform/engine/FrameProfile.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Shared.h"
#include "platform/engine/Time.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>
#include <unistd.h>

namespace engine
{
namespace
{
struct AppState
{
    AppConfig config;
    std::string dataDir;
    std::map<int, SceneBuilder> builders;
    std::unique_ptr<Scene> scene;
    int pendingScene = -1;
    double accumulator = 0.0;
    bool quit = false;
    bool quitSent = false;
    bool failed = false; // Fail: the run cannot go on
    int exitStatus = 0;
    int frameCap = 0;
    std::vector<std::shared_ptr<AppService>> services;
};

AppState& State()
{
    static AppState s;
    return s;
}

volatile std::sig_atomic_t signalled = 0; // the signal that asked the run to end, or 0
volatile std::sig_atomic_t loading = 0;   // a scene is being built: no frame comes to see the flag
// Building a scene can take seconds; every saved key is already on the disk, so a run asked to end
// ends here rather than after the build. Safe inside a signal handler.
[[noreturn]] void StopWhileLoading(int sig)
{
    static const char kLine[] = "kelmirad: stopped while a scene was loading\n";
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, kLine, sizeof kLine - 1);
    _exit(128 + sig);
}
void OnSignal(int sig)
{
    signalled = sig;
    if (loading) StopWhileLoading(sig);
}
void PrintStatsLine(const FrameFigures& f)
{
    auto ms = [&](FramePhase p) { return f.phaseMs[static_cast<size_t>(p)]; };
    std::printf("stats: %.1f fps, frame %.1f ms mean %.1f ms worst, %d draw calls (%d shadow), %d triangles, "
                "physics %.2f ms, crowd %.2f ms, game %.2f ms, ui %.2f ms, render %.2f ms\n",
                f.fps, f.meanFrameMs, f.worstFrameMs, f.drawCalls, f.shadowDrawCalls, f.triangles,
                ms(FramePhase::Physics), ms(FramePhase::Crowd), ms(FramePhase::Game), ms(FramePhase::Ui),
                ms(FramePhase::Render));
    std::fflush(stdout);
}
} // namespace

std::string Application::ResolveDataDir(const std::string& flag)
{
    if (!flag.empty()) return flag;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/kelmirad";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/kelmirad";
    return "./kelmirad-data";
}

AppConfig AppConfig::Headless(std::string dataDir, uint64_t seed)
{
    // the same seed gives the same run, and the log stays in its file so test output stays readable;
    // no request leaves the machine (a test that answers from its own loopback servers turns
    // offline back off)
    AppConfig c;
    c.offline = true;
    c.headless = true;
    c.dataDir = std::move(dataDir);
    c.seed = seed;
    c.seedGiven = true;
    c.quietLog = true;
    return c;
}

void Application::Start(const AppConfig& config)
{
    AppState& s = State();
    s.config = config;
    s.quit = false;
    s.quitSent = false;
    s.failed = false;
    s.exitStatus = 0;
    s.accumulator = 0.0;
    s.pendingScene = -1;
    FrameProfile::Reset();
    s.frameCap = 0;
    SharedValues::ResetAll();
    Time::ResetAll();
    Random::Seed(config.seedGiven
                     ? config.seed
                     : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    Device::SetLanguageOverride(config.language);
    Device::SetMemoryOverride(config.memoryMB);

    s.dataDir = ResolveDataDir(config.dataDir);
    std::error_code ec;
    std::filesystem::create_directories(s.dataDir, ec);
    Debug::SetEcho(!config.quietLog);
    Debug::OpenFile(s.dataDir + "/kelmirad.log");
    PrefStore::Global().open(s.dataDir + "/prefs.sqlite");

    signalled = 0;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
}

const AppConfig& Application::config()
{
    return State().config;
}
const std::string& Application::dataDir()
{
    return State().dataDir;
}
bool Application::headless()
{
    return State().config.headless;
}

void Application::RegisterScene(int buildIndex, SceneBuilder builder)
{
    State().builders[buildIndex] = std::move(builder);
}
void Application::LoadScene(int buildIndex)
{
    State().pendingScene = buildIndex;
}
Scene* Application::activeScene()
{
    return State().scene.get();
}
void Application::AddService(std::shared_ptr<AppService> service)
{
    State().services.push_back(std::move(service));
}
void Application::RemoveServices()
{
    State().services.clear();
}

void Application::LoadSceneNow(int buildIndex)
{
    AppState& s = State();
    auto it = s.builders.find(buildIndex);
    if (it == s.builders.end() && buildIndex != 0)
    {
        // the scene that is playing stays: tearing it down first would leave no world at all;
        // with none playing yet an empty one is shown, so the window keeps drawing at its pace
        Debug::LogError("no scene with build index " + std::to_string(buildIndex));
        if (s.scene) return;
    }
    if (Time::paused()) SetPaused(false); // a new scene starts running
    s.scene.reset(); // the old scene's components hear OnDestroy first
    s.scene = std::make_unique<Scene>(buildIndex);
    s.accumulator = 0.0;
    s.scene->beginBatch();
    std::string failure;
    loading = 1;
    // asked to end before the build began (the game was still starting): no frame would see it
    // until the build is over
    if (signalled) StopWhileLoading(signalled);
    try
    {
        if (it != s.builders.end()) it->second(*s.scene);
    }
    catch (const std::exception& e)
    {
        failure = e.what();
    }
    loading = 0;
    if (!failure.empty())
    {
        // what was built of the scene goes unwoken; an empty one stands in while the run quits
        s.scene.reset();
        s.scene = std::make_unique<Scene>(buildIndex);
        Fail("scene " + std::to_string(buildIndex) + " cannot be built: " + failure);
        return;
    }
    s.scene->endBatch();
    Debug::Log("scene " + std::to_string(buildIndex) + " loaded");
    for (size_t i = 0; i < s.services.size(); ++i)
        s.services[i]->sceneLoaded(*s.scene);
}

namespace
{
// One frame of a running game: the fixed physics steps, then the frame's own updates.
void RunGameFrame(Scene& scene)
{
    AppState& s = State();
    // Fixed physics steps, each followed by its trigger and contact callbacks.
    const float step = Time::fixedDeltaTime();
    s.accumulator += Time::deltaTime();
    int steps = 0;
    while (s.accumulator + 1e-7 >= step && steps < Application::kMaxStepsPerFrame)
    {
        Time::EnterFixedStep();
        scene.runFixedUpdate();
        {
            ScopedPhase physics(FramePhase::Physics);
            scene.runFixedSystems(step);
        }
        Time::LeaveFixedStep();
        s.accumulator -= step;
        ++steps;
    }
    if (steps == Application::kMaxStepsPerFrame && s.accumulator > step)
        s.accumulator = 0.0; // too far behind: drop the backlog rather than spiral
    Time::SetInterpolation(static_cast<float>(s.accumulator / step));

    scene.runStarts();
    scene.runUpdate();
    scene.runRoutinesAndInvokes();
    scene.runAnimate(Time::deltaTime()); // animators, root motion and OnAnimatorMove
    scene.runLateUpdate();
    scene.runDestruction();
}
} // namespace

void Application::Frame(float dt)
{
    AppState& s = State();
    FrameProfile::BeginFrame(dt);
    if (FrameProfile::TakeClosedPeriod() && FrameProfile::printing()) PrintStatsLine(FrameProfile::Latest());
    Time::BeginFrame(dt);
    for (size_t i = 0; i < s.services.size(); ++i)
        s.services[i]->beginFrame();
    for (size_t i = 0; i < s.services.size(); ++i)
        s.services[i]->input();
    Scene* scene = s.scene.get();
    if (scene)
    {
        ScopedPhase game(FramePhase::Game);
        scene->runStarts();
        if (Time::paused())
        {
            scene->runPausedUpdate();
            scene->runPausedLateFrame();
            scene->runDestruction();
        }
        else
            RunGameFrame(*scene);
    }
    if (s.pendingScene >= 0)
    {
        const int next = s.pendingScene;
        s.pendingScene = -1;
        LoadSceneNow(next);
    }
    if (s.scene)
        for (size_t i = 0; i < s.services.size(); ++i)
            s.services[i]->render(*s.scene);
    if (s.scene)
        for (size_t i = 0; i < s.services.size(); ++i)
            s.services[i]->afterFrame(*s.scene);
    PrefStore::Global().service(); // changes held while the store could not be written
    if (signalled) s.quit = true;
}

void Application::SetPaused(bool on)
{
    AppState& s = State();
    if (Time::paused() == on) return;
    Time::SetPaused(on);
    for (size_t i = 0; i < s.services.size(); ++i)
        s.services[i]->pauseChanged(on);
}
bool Application::paused()
{
    return Time::paused();
}
void Application::SetFrameCap(int framesPerSecond)
{
    State().frameCap = std::max(0, framesPerSecond);
}
int Application::frameCap()
{
    return State().frameCap;
}

void Application::Quit()
{
    State().quit = true;
}
bool Application::quitting()
{
    return State().quit || signalled;
}
void Application::Fail(const std::string& message, int status)
{
    AppState& s = State();
    s.failed = true;
    Debug::LogError(message);
    for (size_t i = 0; i < s.services.size(); ++i)
        s.services[i]->runFailed(message);
    ExitWith(status);
}

void Application::ExitWith(int status)
{
    State().exitStatus = status;
    State().quit = true;
}

int Application::Run()
{
    AppState& s = State();
    // after a failure before the first frame only the logo is built, for the quit handling
    if (!s.scene) LoadSceneNow(s.failed ? 0 : s.config.firstScene);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    long long frames = 0;
    while (!quitting())
    {
        float dt = kHeadlessFrameTime;
        if (!s.config.headless)
        {
            const auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
            dt = std::min(std::max(dt, 0.0001f), 0.25f);
        }
        Frame(dt);
        ++frames;
        if (!s.config.headless && s.frameCap > 0)
        {
            // the rest of this frame's share of the second is slept away
            const auto due = last + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(1.0 / s.frameCap));
            if (Clock::now() < due) std::this_thread::sleep_until(due);
        }
        if (s.config.frames >= 0 && frames >= s.config.frames) break;
        if (s.config.seconds >= 0.0 && Time::timeAsDouble() + 1e-9 >= s.config.seconds) break;
    }
    Shutdown();
    return s.exitStatus;
}

void Application::Shutdown()
{
    AppState& s = State();
    if (!s.quitSent && s.scene)
    {
        s.quitSent = true;
        s.scene->sendApplicationQuit();
    }
    for (size_t i = 0; i < s.services.size(); ++i)
        s.services[i]->shutdown();
    PrefStore::Global().retryNow(); // changes still held in memory get a last try
    s.scene.reset();
    s.services.clear();
    Debug::CloseFile();
}

GameObject* Find(std::string_view nameOrPath)
{
    Scene* s = Application::activeScene();
    return s ? s->find(nameOrPath) : nullptr;
}

GameObject* FindWithTag(std::string_view tag)
{
    Scene* s = Application::activeScene();
    return s ? s->findWithTag(tag) : nullptr;
}

std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag)
{
    Scene* s = Application::activeScene();
    return s ? s->findAllWithTag(tag) : std::vector<GameObject*>{};
}

GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                        Transform* parent)
{
    Scene* s = Application::activeScene();
    return s ? s->instantiate(t, position, rotation, parent) : nullptr;
}

void Destroy(GameObject* object, float delaySeconds)
{
    if (object) object->scene().destroy(object, delaySeconds);
}

void Destroy(Component* component)
{
    if (component) component->scene().destroy(component);
}

} // namespace engine
