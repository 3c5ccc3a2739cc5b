// The application: start-up, the frame in one function, scene switching and quitting.
#pragma once

#include "platform/engine/Scene.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine
{

struct AppConfig
{
    bool headless = false;
    long long frames = -1; // stop after this many frames (-1: no limit)
    double seconds = -1.0; // stop after this many game seconds (-1: no limit)
    std::string dataDir;   // empty: $XDG_DATA_HOME/kelmirad or ~/.local/share/kelmirad
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string language; // --lang
    int memoryMB = 0;     // --memory-mb
    int firstScene = 0;
    bool quietLog = false; // no stderr echo (the log file still gets every line)

    // Read by the rooms that own them.
    int windowWidth = 1280; // --window WxH
    int windowHeight = 720;
    bool fullscreen = false; // --fullscreen
    int screenWidth = 0; // --screen WxH: the screen size the game sees (0: the window's; 1920x1080 headless)
    int screenHeight = 0;
    bool offline = false;      // --offline: no network for web requests and the ad networks
    std::string script;        // --script FILE
    std::string dumpSoundsDir; // --dump-sounds DIR

    // no window, this seed, a quiet log, offline
    static AppConfig Headless(std::string dataDir, uint64_t seed = 1);
};

// Something that lives for the whole run and hooks into the frame: the window, the sound
// device, input, the scenario runner.
class AppService
{
public:
    virtual ~AppService() = default;
    virtual void beginFrame() {}                          // before input: pump events
    virtual void input() {}                               // after events: hand input to the scene
    virtual void render(Scene&) {}                        // the frame's last phase
    virtual void afterFrame(Scene&) {}                    // after the scene switch, before the next frame
    virtual void sceneLoaded(Scene&) {}                   // a scene has just been built and woken
    virtual void shutdown() {}                            // before the scene is torn down
    virtual void runFailed(const std::string& message) {} // the run cannot go on (bad content)
    virtual void pauseChanged(bool /*paused*/) {}         // the game was paused or resumed
};

using SceneBuilder = std::function<void(Scene&)>;

class Application
{
public:
    static constexpr float kHeadlessFrameTime = 1.0f / 60.0f;
    static constexpr int kMaxStepsPerFrame = 5; // beyond 0.1 s behind, game time slows instead

    // Resets the process-wide values, time and random; opens the log and the preference store.
    static void Start(const AppConfig& config);
    static int Run();            // frames until quit; returns the exit status
    static void Frame(float dt); // one whole frame
    static void Shutdown();      // OnApplicationQuit once, then the scene goes
    static void Quit();          // ends the run after this frame
    static bool quitting();
    static void ExitWith(int status); // quit with this exit status
    // The run cannot go on (a content file that cannot be used): logged, told to every service
    // (the scenario runner prints it), and the game quits through its quit handling.
    static void Fail(const std::string& message, int status = 1);

    // A paused game stands still: no physics steps, no Update or LateUpdate (but for components
    // that ask to run while paused, such as the pause menu), no routines, delayed calls or
    // animators, and game time does not pass. Input, the interface and drawing go on. Loading a
    // scene ends the pause.
    static void SetPaused(bool on);
    static bool paused();
    // Paces windowed frames: 0 draws as fast as the window allows.
    static void SetFrameCap(int framesPerSecond);
    static int frameCap();

    static const AppConfig& config();
    static const std::string& dataDir();
    static bool headless();

    static void RegisterScene(int buildIndex, SceneBuilder builder);
    static void LoadScene(int buildIndex);    // at the end of this frame
    static void LoadSceneNow(int buildIndex); // at once (start-up and tests)
    static Scene* activeScene();

    static void AddService(std::shared_ptr<AppService> service);
    static void RemoveServices();

    static std::string ResolveDataDir(const std::string& flag);
};

// The game's door to the active scene.
GameObject* Find(std::string_view nameOrPath); // the active object with this name or path
GameObject* FindWithTag(std::string_view tag);
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
void Destroy(GameObject* object, float delaySeconds = 0.0f); // at the end of the frame, or later
void Destroy(Component* component);
template <class T> T* FindObjectOfType()
{
    Scene* s = Application::activeScene();
    return s ? s->findObjectOfType<T>() : nullptr;
}

} // namespace engine
