/*
 * Plays a parsed list of commands against the running game and prints one JSON line per result.
 * Install reads the text and adds the runner as a service; the constructor parses it into
 * commands_. After a frame the timed inputs in activities_ move on first, then run looks at
 * blocker_ and executes commands until one has to wait. Activities and blockers keep pointers into
 * commands_, so that vector must not change once it is filled. A failure or the script's end sets
 * failed_ or ended_, and from then on the frame hooks do nothing.
 */
#include "ScriptRunner.h"

#include "ScriptPlatform.h"

#include "platform/engine/Debug.h"
#include "platform/engine/FrameProfile.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Shared.h"
#include "platform/engine/Time.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

namespace app
{
using Json = nlohmann::ordered_json;

namespace
{
using script::Clean;

Json Vec(const engine::Vector3& v)
{
    return Json::array({Clean(v.x), Clean(v.y), Clean(v.z)});
}

// There is no default case, so a compiler that checks enum switches can point here when a kind is
// added; "?" is left for a value outside the enum.
const char* KindName(engine::PrefKind k)
{
    switch (k)
    {
    case engine::PrefKind::Int:
        return "int";
    case engine::PrefKind::Float:
        return "float";
    case engine::PrefKind::String:
        return "string";
    }
    return "?";
}

// The JSON type follows the stored kind: an int 3 prints as 3, a string 3 as "3". A kind outside
// the enum prints as null.
Json PrefValue(const engine::PrefEntry& e)
{
    switch (e.kind)
    {
    case engine::PrefKind::Int:
        return e.intValue;
    case engine::PrefKind::Float:
        return Clean(e.floatValue);
    case engine::PrefKind::String:
        return e.stringValue;
    }
    return nullptr;
}

// The active object with this path or name, else an inactive one: a hidden panel can still be
// dumped, placed or called.
engine::GameObject* FindObject(engine::Scene& scene, const std::string& path)
{
    if (engine::GameObject* o = scene.find(path)) return o;
    return scene.findAny(path);
}

// {"a", "b"} becomes "a, b". An empty list becomes "none", so that an error text still reads as a
// sentence.
std::string Joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const auto& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "none" : out;
}

// Names come in the order the object holds its components, and a type that is there twice is named
// twice.
std::vector<std::string> ComponentNames(const engine::GameObject& o)
{
    std::vector<std::string> names;
    for (const auto& c : o.components())
        names.push_back(c->typeName());
    return names;
}
} // namespace

// Measures one duration both ways at once: tick moves the frame count and the seconds together,
// and byFrames decides which of the two done and fraction look at.
struct ScriptRunner::Clock
{
    bool byFrames = true;
    long long totalFrames = 0;
    long long framesDone = 0;
    double totalSeconds = 0.0;
    double secondsDone = 0.0;

    // Headless runs count whole frames of 1/60 s so that a script replays exactly; window runs
    // count real seconds, which go on while game time is paused.
    static Clock ForSeconds(double seconds, long long leastFrames = 0)
    {
        Clock c;
        c.byFrames = engine::Application::headless();
        // 2 s divided by 1/60 s gives 120 frames. A very short time can round to none: 0.004 s is
        // 0.24 of a frame and becomes 0, unless leastFrames asks for more.
        c.totalFrames =
            std::max(leastFrames, std::llround(seconds / engine::Application::kHeadlessFrameTime));
        c.totalSeconds = seconds;
        return c;
    }
    static Clock ForFrames(long long frames)
    {
        // byFrames keeps its default of true, so a count of frames is a count of frames in a
        // window run too.
        Clock c;
        c.totalFrames = frames;
        return c;
    }
    void tick()
    {
        ++framesDone;
        // Unscaled time goes on when the game sets its time scale to 0, so a script waiting on a
        // paused game still gets past its wait.
        secondsDone += engine::Time::unscaledDeltaTime();
    }
    bool done() const
    {
        // A window clock needs at least one tick, even for 0 s, while a frame clock of 0 frames is
        // done before its first. The 1e-6 takes up the rounding of many summed frame times, which
        // could otherwise cost one more frame.
        return byFrames ? framesDone >= totalFrames : framesDone > 0 && secondsDone + 1e-6 >= totalSeconds;
    }
    float fraction() const
    {
        // Testing done first makes the last value exactly 1, whatever the division would give.
        // Before that, 30 of 120 frames give 0.25.
        if (done()) return 1.0f;
        if (byFrames) return totalFrames > 0 ? static_cast<float>(framesDone) / totalFrames : 1.0f;
        return totalSeconds > 0.0 ? static_cast<float>(std::min(1.0, secondsDone / totalSeconds)) : 1.0f;
    }
};

// Held by value in activities_. Several can run together, since background inputs do not stop the
// script.
struct ScriptRunner::Activity
{
    const ScriptCommand* command = nullptr;
    Clock clock;
    // Filled by HoldButton and handed back to ReleaseButton, so the release goes to the component
    // that was pressed and not to a second lookup by path.
    engine::Ref<engine::Component> button; // hold
    // Both stay zero for the other verbs, so the drag's end point can be worked out for any
    // activity without asking for its verb.
    engine::Vector2 from{0.0f};            // drag
    engine::Vector2 delta{0.0f};
};

// There is at most one of these at a time, and while it exists no further command starts. The
// clock is ticked for Timed alone; a blocking input runs on the clock of its Activity.
struct ScriptRunner::Blocker
{
    enum Kind
    {
        Timed,       // wait, frames
        SceneSwitch, // scene INDEX: until the switch at the end of the next frame
        Input,       // a timed input that is not in the background
    } kind;
    const ScriptCommand* command;
    Clock clock;
    // With 3 loads counted at the request, a count of 4 later shows that a switch took place, even
    // if it led to the same scene again.
    long long loadsBefore = 0; // scenes loaded before the request
};

namespace
{
// The whole script, read before the first frame: at most kMaxScriptBytes, from a file or a pipe.
// A pipe nobody writes to yet is waited for, in steps that let SIGTERM end the run.
bool ReadScript(const std::string& path, std::string& text, std::string& why)
{
    // O_NONBLOCK lets the open of a pipe return at once. Without it the call would hang until a
    // writer came, and the quitting test in the loop would not be reached.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // Set before the first test, so the exits that give no closer reason still leave a message for
    // the caller.
    why = "cannot read the script '" + path + "'";
    if (fd < 0) return false;
    // Zeroed so that S_ISDIR reads a defined mode when fstat itself has failed.
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))
    {
        if (S_ISDIR(st.st_mode)) why += ": it is a directory";
        ::close(fd);
        return false;
    }
    char buf[65536];
    for (;;)
    {
        // Tested on each round, at most about 100 ms apart while nothing arrives, because of the
        // timeout given to poll.
        if (engine::Application::quitting())
        {
            why = "the run was stopped while the script '" + path + "' was read";
            break;
        }
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, 100);
        // A poll broken off by a signal is no error: it falls through to the next line and goes
        // round again, where the quit test sees what the signal asked for.
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // Data that poll announced may still not be there to read; that means another wait, not a
        // failure.
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n < 0) break;
        // Zero bytes is the end of the file, or of a pipe whose writers have all closed it. An
        // empty script is read successfully, with text left empty.
        if (n == 0)
        {
            ::close(fd);
            return true;
        }
        text.append(buf, static_cast<size_t>(n));
        // Tested after the append, so text may run past the limit by up to one buffer before it is
        // refused. Exactly 1048576 bytes are still accepted.
        if (text.size() > ScriptRunner::kMaxScriptBytes)
        {
            why = "the script '" + path + "' is larger than 1 MiB";
            break;
        }
    }
    ::close(fd);
    return false;
}
} // namespace

// Returns a runner even when the script could not be read; the caller learns of that through
// failed() and the exit status.
std::shared_ptr<ScriptRunner> ScriptRunner::Install(const std::string& path, std::ostream& out)
{
    std::string text, why;
    std::shared_ptr<ScriptRunner> runner;
    if (!ReadScript(path, text, why))
    {
        runner = std::make_shared<ScriptRunner>("", out);
        runner->fail(0, why);
    }
    else
        runner = std::make_shared<ScriptRunner>(text, out);
    // A failed runner is added as well. Its afterFrame returns at once, and its shutdown finds it
    // finished and prints no second error.
    engine::Application::AddService(runner);
    return runner;
}

// Reports an error that came from outside the commands. It does the same clearing up as fail but
// sets no exit status, and it stays silent once the script has ended or failed, so one error is
// not followed by another.
void ScriptRunner::runFailed(const std::string& message)
{
    if (finished()) return;
    // next_ already points past a command that blocks, so the blocker's own position is worked out
    // from its pointer: with command 4 waiting, next_ is 5 and at is 4. Once the commands are used
    // up, at equals the size and no line is printed.
    const size_t at = blocker_ ? static_cast<size_t>(blocker_->command - commands_.data()) : next_;
    Json e;
    if (at < commands_.size()) e["line"] = commands_[at].line;
    e["error"] = message;
    print(e);
    failed_ = true;
    releaseAll();
    blocker_.reset();
}

ScriptRunner::ScriptRunner(std::string_view text, std::ostream& out) : out_(out)
{
    ParsedScript parsed = ParseScript(text);
    // Moved in here once, before any pointer to a command is taken.
    commands_ = std::move(parsed.commands);
    // failed_ is then set before the first frame, so the commands ahead of the faulty line are not
    // run either.
    if (parsed.error) fail(parsed.error->line, parsed.error->message);
}

ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::print(const Json& result)
{
    // texts from the game or the script that are not UTF-8 print with U+FFFD rather than throwing
    out_ << result.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    // Flushed per line, so a program reading the pipe sees a result when it happens and loses none
    // if the run ends abruptly.
    out_.flush();
}

// The common end for script errors: report, mark as failed, let go of held inputs, drop the wait,
// then ask for the exit. Callers must return straight after it, since the blocker they may have
// been looking at is gone.
void ScriptRunner::fail(int line, const std::string& message)
{
    Json e;
    if (line > 0) e["line"] = line;
    e["error"] = message;
    print(e);
    failed_ = true;
    releaseAll();
    blocker_.reset();
    engine::Application::ExitWith(kScriptErrorStatus);
}

void ScriptRunner::sceneLoaded(engine::Scene& scene)
{
    // The index alone could not show a reload of the same scene, so a count is kept beside it; the
    // Scene command needs both.
    lastLoadedScene_ = scene.buildIndex();
    ++scenesLoaded_;
}

void ScriptRunner::afterFrame(engine::Scene& scene)
{
    if (finished()) return;
    // Inputs go first so that a blocking one that ends in this frame frees the script, and run can
    // start the next command without losing a frame.
    advanceActivities();
    // Letting go of an input may have failed the script a moment ago, so the flag is read again.
    if (!failed_) run(scene);
}

void ScriptRunner::shutdown()
{
    if (!finished())
    {
        // the window closed, the game quit or --frames ran out before the script was through
        const size_t at = blocker_ ? static_cast<size_t>(blocker_->command - commands_.data()) : next_;
        Json e;
        if (at < commands_.size()) e["line"] = commands_[at].line;
        e["error"] = "the run ended before the script did";
        print(e);
        // Status 1 tells a run that was cut short from one whose script failed, which ends with 2.
        engine::Application::ExitWith(kCutShortStatus);
    }
    // inputs still held are dropped without a release: the game has already had its quit; only
    // the stick, which lives outside the scene, is let go
    const bool stickHeld = std::any_of(activities_.begin(), activities_.end(),
                                       [](const Activity& a) { return a.command->verb == Verb::Joystick; });
    // The list is emptied here, which is why stickHeld is worked out before it.
    activities_.clear();
    if (stickHeld) script::MoveJoystick(0.0f, 0.0f);
    // Makes finished() true, so a later afterFrame or runFailed has no effect.
    ended_ = true;
}

void ScriptRunner::run(engine::Scene& scene)
{
    if (blocker_)
    {
        Blocker& b = *blocker_;
        if (b.kind == Blocker::Timed)
        {
            // The command was issued after an earlier frame, so the first tick counts the frame
            // that has just passed: `frames 1` ends after exactly one more frame.
            b.clock.tick();
            if (!b.clock.done()) return;
            Json r{{"line", b.command->line}, {"command", b.command->word}};
            r["frame"] = engine::Time::frameCount();
            // This destroys what b refers to, so the result has been built from it beforehand.
            blocker_.reset();
            print(r);
        }
        else if (b.kind == Blocker::SceneSwitch)
        {
            const int wanted = static_cast<int>(b.command->count);
            // A load alone is not enough: the game may have switched somewhere else in the same
            // frame, and the index tells the two apart.
            if (scenesLoaded_ > b.loadsBefore && lastLoadedScene_ == wanted)
            {
                Json r{{"line", b.command->line}, {"command", "scene"}, {"scene", wanted}};
                r["objects"] = scene.objectCount();
                r["frame"] = engine::Time::frameCount();
                blocker_.reset();
                print(r);
            }
            else if (scenesLoaded_ > b.loadsBefore)
                return fail(b.command->line, "scene " + std::to_string(wanted) +
                                                 " was asked for, but the game loaded scene " +
                                                 std::to_string(lastLoadedScene_) + " instead");
            else // the switch happens at the end of the frame after the request, or not at all
                return fail(b.command->line,
                            "no scene with build index " + std::to_string(wanted) + " in this build");
        }
        else
            return; // a blocking input: advanceActivities lifts the block when it ends
    }

    // Quick commands run one after another within the same frame. The loop stops at the first that
    // blocks, fails or quits, and next_ moves on before the command runs.
    while (!failed_ && !ended_ && !blocker_ && next_ < commands_.size())
        execute(commands_[next_++], scene);

    // Background inputs still running keep the run open, so a long hold started by the last
    // command gets its full time.
    if (!failed_ && !ended_ && !blocker_ && next_ >= commands_.size() && activities_.empty())
    {
        // the script ran out without `quit`: the run quits as the game would
        ended_ = true;
        // ended_ is set before this call, so shutdown does not take the end of the script for a
        // run cut short.
        engine::Application::Quit();
    }
}

// The address of c is kept, so it must be an element of commands_ and not a copy.
void ScriptRunner::startActivity(const ScriptCommand& c, Activity a)
{
    a.command = &c;
    activities_.push_back(std::move(a));
    if (c.background)
    {
        // A background input prints its one result now, at its start; nothing is printed when it
        // ends. One in the foreground is the other way round.
        Json r{{"line", c.line}, {"command", c.word}, {"background", true}};
        r["frame"] = engine::Time::frameCount();
        print(r);
    }
    else
    {
        blocker_ = std::make_unique<Blocker>(Blocker{Blocker::Input, &c, {}});
    }
}

// Called once per frame, as it gives each running input one tick of its clock.
void ScriptRunner::advanceActivities()
{
    for (size_t i = 0; i < activities_.size() && !failed_;)
    {
        Activity& a = activities_[i];
        a.clock.tick();
        // A drag of 200 across that has done 15 of 60 frames sends a move to 50 from its start.
        // The last point is not sent as a move: the finger lifts there, in letGo.
        if (a.command->verb == Verb::Drag && !a.clock.done())
            script::InjectTouch(script::TouchPhase::Moved, a.from + a.delta * a.clock.fraction());
        if (!a.clock.done())
        {
            ++i;
            continue;
        }
        const ScriptCommand* c = a.command;
        const bool ok = finishActivity(a);
        activities_.erase(activities_.begin() + static_cast<long>(i));
        if (!ok) return;
        // The result belongs to the input the script is waiting for; a background input that ends
        // meanwhile leaves the blocker alone.
        if (!c->background && blocker_ && blocker_->command == c)
        {
            Json r{{"line", c->line}, {"command", c->word}};
            r["frame"] = engine::Time::frameCount();
            blocker_.reset();
            print(r);
        }
    }
}

// The one place that knows how each input is undone, used both at the normal end and when inputs
// are broken off. Releasing a button is the one case here that can give a refusal; dragEnd matters
// to a drag alone.
std::optional<std::string> ScriptRunner::letGo(Activity& a, engine::Vector2 dragEnd)
{
    switch (a.command->verb)
    {
    case Verb::Hold:
        return script::ReleaseButton(a.button);
    case Verb::Key:
        script::InjectKey(a.command->keyCode, false);
        break;
    case Verb::Joystick:
        script::MoveJoystick(0.0f, 0.0f);
        break;
    case Verb::Drag:
        script::InjectTouch(script::TouchPhase::Ended, dragEnd);
        break;
    default:
        break;
    }
    return std::nullopt;
}

bool ScriptRunner::finishActivity(Activity& a)
{
    if (const script::Refusal refused = letGo(a, a.from + a.delta))
    {
        fail(a.command->line, *refused);
        return false;
    }
    return true;
}

// Refusals are ignored here. fail itself calls this, so reporting one through fail again would go
// round in circles and add a second error line.
void ScriptRunner::releaseAll()
{
    for (Activity& a : activities_)
        letGo(a, a.from + a.delta * a.clock.fraction()); // a drag cut short lifts where it got to
    activities_.clear();
}

// A command leaves here in one of three ways: done prints its result, fail ends the run, or a
// blocker or activity is set up and the result comes later. c must be an element of commands_, and
// its texts and numbers must hold what its verb reads.
void ScriptRunner::execute(const ScriptCommand& c, engine::Scene& scene)
{
    // The ordered JSON prints keys in the order they were added, so line and command open the
    // result, and frame closes it because done adds it last.
    Json r{{"line", c.line}, {"command", c.word}};
    auto done = [&]
    {
        r["frame"] = engine::Time::frameCount();
        print(r);
    };
    // Gives true when there was a refusal, after reporting it, so a caller needs one test and a
    // return.
    auto refuse = [&](const script::Refusal& why)
    {
        if (why) fail(c.line, *why);
        return why.has_value();
    };
    // Null means the error has already been reported and the command just has to return.
    auto object = [&]() -> engine::GameObject*
    {
        engine::GameObject* o = FindObject(scene, c.texts[0]);
        if (!o) fail(c.line, "no object '" + c.texts[0] + "' in scene " + std::to_string(scene.buildIndex()));
        return o;
    };

    switch (c.verb)
    {
    case Verb::Wait:
        blocker_ = std::make_unique<Blocker>(Blocker{Blocker::Timed, &c, Clock::ForSeconds(c.numbers[0])});
        // In a headless run 0 s is 0 frames and the result comes at once. A window clock is not
        // done before its first tick, so there the same command lasts one frame.
        if (blocker_->clock.done()) // wait 0
        {
            blocker_.reset();
            done();
        }
        return;
    case Verb::Frames:
        blocker_ = std::make_unique<Blocker>(Blocker{Blocker::Timed, &c, Clock::ForFrames(c.count)});
        if (c.count == 0)
        {
            blocker_.reset();
            done();
        }
        return;
    case Verb::Scene:
        engine::Application::LoadScene(static_cast<int>(c.count));
        // The present count is kept with the request, so that run can tell a load that follows
        // from those that came before.
        blocker_ = std::make_unique<Blocker>(Blocker{Blocker::SceneSwitch, &c, {}, scenesLoaded_});
        return;

    case Verb::Press:
        if (refuse(script::PressButton(c.texts[0]))) return;
        r["path"] = c.texts[0];
        return done();
    case Verb::Hold:
    {
        Activity a;
        // A refused hold returns before the activity is stored, so there is nothing to release
        // afterwards.
        if (refuse(script::HoldButton(c.texts[0], a.button))) return;
        a.clock = Clock::ForSeconds(c.numbers[0]);
        return startActivity(c, std::move(a));
    }
    case Verb::Type:
        if (refuse(script::TypeInto(c.texts[0], c.texts[1]))) return;
        r["path"] = c.texts[0];
        r["text"] = c.texts[1];
        return done();
    case Verb::Slide:
        if (refuse(script::SlideTo(c.texts[0], static_cast<float>(c.numbers[0])))) return;
        r["path"] = c.texts[0];
        // This is the number the script asked for, not a value read back from the slider.
        r["value"] = c.numbers[0];
        return done();

    case Verb::Joystick:
    {
        // one thumb on the stick: a new push takes over from one still running in the background
        std::erase_if(activities_, [](const Activity& a) { return a.command->verb == Verb::Joystick; });
        // The push taken over was erased without being let go, so the stick goes straight to its
        // new place with no moment at zero in between.
        script::MoveJoystick(static_cast<float>(c.numbers[0]), static_cast<float>(c.numbers[1]));
        Activity a;
        a.clock = Clock::ForSeconds(c.numbers[2]);
        return startActivity(c, std::move(a));
    }
    case Verb::Key:
    {
        // the same key again takes over from a press still running, so its release comes last
        std::erase_if(activities_, [&](const Activity& a)
                      { return a.command->verb == Verb::Key && a.command->keyCode == c.keyCode; });
        // The key goes down again with no release before it; the one release comes when this new
        // activity ends.
        script::InjectKey(c.keyCode, true);
        Activity a;
        a.clock = Clock::ForSeconds(c.numbers[0]);
        return startActivity(c, std::move(a));
    }
    case Verb::Drag:
    {
        // one finger from the middle of the screen, moved evenly and lifted at the end
        Activity a;
        a.from = script::ScreenSize() * 0.5f;
        a.delta = {static_cast<float>(c.numbers[0]), static_cast<float>(c.numbers[1])};
        script::InjectTouch(script::TouchPhase::Began, a.from);
        // At least one frame, so a drag of 0 s does not touch and lift within the same frame: the
        // largest of 1 and 0 gives 1, and the finger lifts after the next frame.
        a.clock = Clock::ForSeconds(c.numbers[2], 1);
        return startActivity(c, std::move(a));
    }

    case Verb::SetPref:
    {
        engine::PrefStore& prefs = engine::PrefStore::Global();
        bool saved = false;
        if (c.prefKind == engine::PrefKind::Int)
            saved = prefs.setInt(c.texts[0], c.prefInt);
        else if (c.prefKind == engine::PrefKind::Float)
            saved = prefs.setFloat(c.texts[0], static_cast<float>(c.numbers[0]));
        else
            saved = prefs.setString(c.texts[0], c.texts[1]);
        // the game keeps the value and saves it later, but this write did not reach the file
        if (!saved)
            return fail(c.line, "the saved key '" + c.texts[0] + "' could not be written to the store");
        r["key"] = c.texts[0];
        r["kind"] = KindName(c.prefKind);
        // The same test by kind as above. The float is narrowed again before it is printed, as it
        // was for the store, so the result does not show digits that were not kept.
        if (c.prefKind == engine::PrefKind::Int)
            r["value"] = c.prefInt;
        else if (c.prefKind == engine::PrefKind::Float)
            r["value"] = Clean(static_cast<float>(c.numbers[0]));
        else
            r["value"] = c.texts[1];
        return done();
    }
    case Verb::DelPref:
    {
        r["key"] = c.texts[0];
        // Has to be asked before the delete, after which the answer would say nothing about what
        // was there.
        r["existed"] = engine::PrefStore::Global().hasKey(c.texts[0]);
        if (!engine::PrefStore::Global().deleteKey(c.texts[0]))
            return fail(c.line, "the saved key '" + c.texts[0] + "' could not be removed from the store");
        return done();
    }
    case Verb::DumpPrefs:
    {
        Json list = Json::array();
        for (const engine::PrefEntry& e : engine::PrefStore::Global().entries())
            list.push_back(Json{{"key", e.key}, {"kind", KindName(e.kind)}, {"value", PrefValue(e)}});
        r["prefs"] = std::move(list);
        return done();
    }

    case Verb::Dump:
    {
        engine::GameObject* o = object();
        if (!o) return;
        const engine::Transform& t = o->transform();
        r["path"] = o->path();
        r["active"] = o->activeSelf();
        r["activeInHierarchy"] = o->activeInHierarchy();
        r["position"] = Vec(t.position());
        r["heading"] = Clean(t.eulerAngles().y);
        r["components"] = ComponentNames(*o);
        // A plain json sorts its keys, so what Describe adds follows the components in
        // alphabetical order. A key that r already has would be overwritten in its place. If
        // nothing is added, the loop has nothing to walk.
        nlohmann::json widget;
        script::Describe(*o, widget);
        for (auto& [k, v] : widget.items())
            r[k] = v;
        return done();
    }
    case Verb::Teleport:
    {
        engine::GameObject* o = object();
        if (!o) return;
        engine::Transform& t = o->transform();
        const engine::Vector3 p(static_cast<float>(c.numbers[0]), static_cast<float>(c.numbers[1]),
                                static_cast<float>(c.numbers[2]));
        // a heading places the object upright, as the game places the player and the car
        if (c.numbers.size() > 3)
            t.setPositionAndRotation(p, engine::Euler(0.0f, static_cast<float>(c.numbers[3]), 0.0f));
        else
            t.setPosition(p);
        script::SettleBody(*o);
        r["path"] = o->path();
        // Read back after the move and the settling, so the result shows where the object is
        // rather than what was asked for.
        r["position"] = Vec(t.position());
        r["heading"] = Clean(t.eulerAngles().y);
        return done();
    }
    case Verb::Call:
    {
        engine::GameObject* o = object();
        if (!o) return;
        const std::string& type = c.texts[1];
        const std::string& op = c.texts[2];
        // Call gets an empty text both for a missing argument and for an empty one; the result
        // tells them apart by the number of texts.
        const std::string arg = c.texts.size() > 3 ? c.texts[3] : std::string();
        // Component, operation and argument are tested in this order, so that the message names
        // the first thing that is wrong and lists what would have been possible.
        engine::Component* comp = o->componentByType(type);
        if (!comp)
            return fail(c.line, "'" + o->path() + "' has no component " + type +
                                    " (it has: " + Joined(ComponentNames(*o)) + ")");
        if (!comp->HasOperation(op))
            return fail(c.line, type + " has no operation '" + op +
                                    "' (it has: " + Joined(comp->OperationNames()) + ")");
        if (!comp->Call(op, arg))
            return fail(c.line, arg.empty() ? type + "." + op + " wants an argument"
                                            : type + "." + op + " cannot take the argument '" + arg + "'");
        r["path"] = o->path();
        r["component"] = type;
        r["operation"] = op;
        if (c.texts.size() > 3) r["argument"] = arg;
        return done();
    }
    case Verb::Shared:
    {
        const auto value = engine::SharedValues::Describe(c.texts[0]);
        if (!value)
        {
            // name the owner's values when the owner is right and the value is not
            const std::string owner = c.texts[0].substr(0, c.texts[0].find('.'));
            // For "Car.sped" the owner is "Car": "Car.speed" is offered as speed, while
            // "Cargo.size" is passed over because a g and not a dot follows the owner. A name
            // without a dot is taken as an owner as a whole.
            std::vector<std::string> near;
            for (const auto& n : engine::SharedValues::Names())
                if (n.size() > owner.size() && n.compare(0, owner.size(), owner) == 0 &&
                    n[owner.size()] == '.')
                    near.push_back(n.substr(owner.size() + 1));
            return fail(c.line,
                        "no shared value '" + c.texts[0] + "'" +
                            (near.empty() ? std::string() : " (" + owner + " has " + Joined(near) + ")"));
        }
        r["name"] = c.texts[0];
        r["value"] = *value;
        return done();
    }
    case Verb::Log:
        r["lines"] = engine::Debug::LinesSince(logCursor_);
        return done();
    case Verb::ExpectLog:
        // Looks through all of Lines(), not just what came after the last `log`, and reports the
        // first line that contains the text, upper and lower case being different. It does not
        // wait for a line still to come.
        for (const auto& l : engine::Debug::Lines())
            if (l.find(c.texts[0]) != std::string::npos)
            {
                r["found"] = l;
                return done();
            }
        return fail(c.line, "no log line holds '" + c.texts[0] + "'");
    case Verb::Screenshot:
        if (engine::Application::headless())
            return fail(c.line, "screenshot needs a window run; a --headless run draws nothing");
        if (refuse(script::SaveScreenshot(c.texts[0]))) return;
        r["file"] = c.texts[0];
        return done();
    case Verb::Stats:
    {
        // One reading serves all the figures below, so they belong together.
        const engine::FrameFigures f = engine::FrameProfile::Latest();
        Json phases = Json::object();
        for (int i = 0; i < static_cast<int>(engine::FramePhase::Count); ++i)
            phases[engine::FrameProfile::PhaseName(static_cast<engine::FramePhase>(i))] =
                f.phaseMs[static_cast<size_t>(i)];
        r["frames"] = f.frames;
        r["fps"] = f.fps;
        r["frameMs"] = Json{{"mean", f.meanFrameMs}, {"worst", f.worstFrameMs}};
        r["drawCalls"] = f.drawCalls;
        r["shadowDrawCalls"] = f.shadowDrawCalls;
        r["triangles"] = f.triangles;
        r["phasesMs"] = std::move(phases);
        return done();
    }
    case Verb::Quit:
        // Inputs still held are let go while the scene is there, unlike in shutdown, which drops
        // them. ended_ must be set before Quit, so that shutdown finds the script finished.
        releaseAll();
        ended_ = true;
        done();
        engine::Application::Quit();
        return;
    }
}

} // namespace app
