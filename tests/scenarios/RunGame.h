// Runs the built game as a player or QA would, with a script, and collects what it prints.
#pragma once

#include "BuildPaths.h"
#include "support/TestApp.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace scenarios
{

struct GameRun
{
    int status = -1;                   // the exit status; -1 when it did not exit normally
    std::string out;                   // stdout as printed
    std::vector<nlohmann::json> lines; // stdout, one result per line
};

// kelmirad [--headless] --quiet --offline --script FILE --data-dir DIR [extra...]; a fresh data dir unless
// given. Offline: the start menu's country check never reaches past the machine.
// A launcher (such as xvfb-run with its options) runs the game when given; beforeExec runs in the
// game's process before it starts (a limit, a signal mask).
inline GameRun RunScript(const std::string& script, std::vector<std::string> extra = {},
                         std::string dataDir = {}, bool headless = true,
                         std::vector<std::string> launcher = {}, const std::function<void()>& beforeExec = {})
{
    const bool ownDir = dataDir.empty();
    if (ownDir) dataDir = testing_support::FreshDir("scenario");
    const std::string file =
        dataDir + "/../" + std::filesystem::path(dataDir).filename().string() + ".script";
    std::ofstream(file, std::ios::binary) << script;

    std::vector<std::string> args = {
        KEL_BINARY_DIR "/kelmirad", "--quiet", "--offline", "--script", file, "--data-dir", dataDir};
    if (headless) args.insert(args.begin() + 1, "--headless");
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.begin(), launcher.begin(), launcher.end());
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    GameRun run;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return run;
    const pid_t pid = fork();
    if (pid == 0)
    {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        if (beforeExec) beforeExec();
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    char buf[4096];
    for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;)
        run.out.append(buf, static_cast<size_t>(n));
    close(pipeFds[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    run.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;

    size_t at = 0;
    while (at < run.out.size())
    {
        const size_t end = run.out.find('\n', at);
        const std::string line = run.out.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? run.out.size() : end + 1;
        if (!line.empty()) run.lines.push_back(nlohmann::json::parse(line, nullptr, false));
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
    if (ownDir) std::filesystem::remove_all(dataDir, ec);
    return run;
}

// Reading a run's results.

// A dump names an object by its whole path from the root; name is its last part or parts.
inline bool Names(const std::string& path, const std::string& name)
{
    const std::string end = "/" + name;
    return path == name ||
           (path.size() > end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0);
}

// The dumps of one object (by its name or the end of its path), in the order the script made them.
inline std::vector<nlohmann::json> Dumps(const GameRun& run, const std::string& name)
{
    std::vector<nlohmann::json> out;
    for (const auto& l : run.lines)
        if (l.is_object() && l.value("command", "") == "dump" && Names(l.value("path", ""), name))
            out.push_back(l);
    return out;
}

// The dumped object has a component of that name.
inline bool Has(const nlohmann::json& dump, const std::string& component)
{
    const auto& c = dump["components"];
    return std::find(c.begin(), c.end(), component) != c.end();
}

// The result of the script's line (counted from 1); null when the run never got there.
inline nlohmann::json Result(const GameRun& run, int line)
{
    for (const auto& l : run.lines)
        if (l.is_object() && l.value("line", 0) == line) return l;
    return {};
}

// One saved key of a dumpprefs result; null when it is not saved.
inline nlohmann::json Pref(const nlohmann::json& dump, const std::string& key)
{
    for (const auto& p : dump["prefs"])
        if (p["key"] == key) return p;
    return {};
}

// A runner script of the game's content folder, as the tests play it.
inline std::string ContentScript(const std::string& name)
{
    std::ifstream in(std::string(KEL_SOURCE_DIR "/content/scripts/") + name);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace scenarios
