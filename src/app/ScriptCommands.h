// The scenario runner's language: one command per line, read and checked as a whole before the
// first frame so that a typo on the last line does not cost a long run.
#pragma once

#include "platform/engine/Prefs.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app
{

enum class Verb
{
    Wait,       // wait SECONDS
    Frames,     // frames N
    Scene,      // scene INDEX
    Press,      // press PATH
    Hold,       // hold PATH SECONDS [&]
    Type,       // type PATH TEXT
    Slide,      // slide PATH VALUE
    Joystick,   // joystick X Y SECONDS [&]
    Key,        // key NAME SECONDS [&]
    Drag,       // drag DX DY SECONDS [&]
    SetPref,    // setpref int|float|string KEY VALUE
    DelPref,    // delpref KEY
    DumpPrefs,  // dumpprefs
    Dump,       // dump PATH
    Teleport,   // teleport PATH X Y Z [YAW]
    Call,       // call PATH COMPONENT OPERATION [ARG]
    Shared,     // shared NAME
    Log,        // log
    ExpectLog,  // expect-log TEXT
    Screenshot, // screenshot FILE.png
    Stats,      // stats
    Quit        // quit
};

struct ScriptCommand
{
    int line = 0;
    Verb verb = Verb::Quit;
    std::string word;               // the command as written ("expect-log")
    std::vector<std::string> texts; // paths, names, keys and texts, in the order written
    std::vector<double> numbers;    // numbers in the order written (YAW only when given)
    long long count = 0;            // frames N, scene INDEX
    int keyCode = 0;                // key NAME as a USB usage code
    engine::PrefKind prefKind = engine::PrefKind::Int;
    int prefInt = 0;
    bool background = false; // a timed input ending in "&": the script goes on while it runs
};

struct ScriptError
{
    int line = 0; // 0: not tied to a line
    std::string message;
};

struct ParsedScript
{
    std::vector<ScriptCommand> commands;
    std::optional<ScriptError> error; // the first error; commands is then incomplete
};

ParsedScript ParseScript(std::string_view text);          // blank lines and "# ..." lines are skipped
std::optional<int> KeyCodeForName(std::string_view name); // "w", "space", "left", "f1" …
std::string KeyNames();                                   // the accepted names, for messages

} // namespace app
