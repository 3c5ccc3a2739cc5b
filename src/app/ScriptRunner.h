// The scenario runner (--script FILE): plays the game from a script, one command per line on
// the game's own frame clock, and prints one JSON object per result. Commands run after each
// frame, once the frame's scene switch is done; a `wait 2` spans 120 headless frames. A script
// error names its line and ends the run with status 2 through the game's own quit handling.
#pragma once

#include "ScriptCommands.h"

#include "platform/engine/Application.h"

#include "platform/engine/Json.h"

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app
{

class ScriptRunner : public engine::AppService
{
public:
    static constexpr int kScriptErrorStatus = 2;               // a command failed or the script does not read
    static constexpr int kCutShortStatus = 1;                  // the run ended before the script did
    static constexpr size_t kMaxScriptBytes = size_t(1) << 20; // a script is at most 1 MiB

    // Reads the script and adds the runner to the application (after Application::Start).
    static std::shared_ptr<ScriptRunner> Install(const std::string& path, std::ostream& out);
    explicit ScriptRunner(std::string_view text, std::ostream& out); // reports a parse error at once
    ~ScriptRunner() override;

    void afterFrame(engine::Scene& scene) override; // the frame passed: advance inputs, run commands
    void sceneLoaded(engine::Scene& scene) override;
    void shutdown() override;
    void runFailed(const std::string& message) override; // printed as the run's one error line

    bool finished() const { return failed_ || ended_; } // the script ran out, quit or failed
    bool failed() const { return failed_; }

private:
    struct Clock;    // counts a duration in frames (headless) or unscaled seconds (window)
    struct Activity; // a timed input in progress: hold, key, joystick, drag
    struct Blocker;  // what the script waits for before its next command

    void run(engine::Scene& scene);
    void execute(const ScriptCommand& c, engine::Scene& scene);
    void advanceActivities();
    bool finishActivity(Activity& a); // false when it failed (the run is then failing)
    // Lets go of what a timed input holds, a drag's finger lifting at dragEnd; why it could not.
    static std::optional<std::string> letGo(Activity& a, engine::Vector2 dragEnd);
    void startActivity(const ScriptCommand& c, Activity a);
    void fail(int line, const std::string& message);
    void print(const nlohmann::ordered_json& result); // one line, flushed
    void releaseAll();

    std::ostream& out_;
    std::vector<ScriptCommand> commands_;
    size_t next_ = 0;
    std::vector<Activity> activities_;
    std::unique_ptr<Blocker> blocker_;
    bool failed_ = false;
    bool ended_ = false;
    int lastLoadedScene_ = -1;
    long long scenesLoaded_ = 0;
    unsigned long long logCursor_ = 0; // our own place in the debug log, apart from the game's
};

} // namespace app
