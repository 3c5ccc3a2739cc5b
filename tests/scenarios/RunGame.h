// Runs the built game as a player or QA would, with a script, and collects what it prints.
#pragma once

#include "BuildPaths.h"
#include "support/TestApp.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <functional>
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

} // namespace scenarios
