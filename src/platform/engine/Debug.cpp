#include "platform/engine/Debug.h"

#include <algorithm>
#include <cstdio>

namespace engine
{
namespace
{
struct LogState
{
    std::vector<std::string> lines;
    size_t taken = 0;
    unsigned long long written = 0; // lines ever written; `lines` holds the newest of them
    FILE* file = nullptr;
    bool echo = true;
};
LogState& State()
{
    static LogState s;
    return s;
}

void Write(std::string_view prefix, std::string_view line)
{
    LogState& s = State();
    std::string text(prefix);
    text.append(line);
    if (s.echo) std::fprintf(stderr, "%s\n", text.c_str());
    if (s.file)
    {
        std::fprintf(s.file, "%s\n", text.c_str());
        std::fflush(s.file);
    }
    // keep memory bounded in long runs: the oldest half goes once 20000 lines pile up
    if (s.lines.size() >= 20000)
    {
        s.lines.erase(s.lines.begin(), s.lines.begin() + 10000);
        s.taken = s.taken > 10000 ? s.taken - 10000 : 0;
    }
    s.lines.push_back(std::move(text));
    ++s.written;
}
} // namespace

void Debug::Log(std::string_view line)
{
    Write("", line);
}
void Debug::LogWarning(std::string_view line)
{
    Write("warning: ", line);
}
void Debug::LogError(std::string_view line)
{
    Write("error: ", line);
}

void Debug::OpenFile(const std::string& path)
{
    CloseFile();
    State().file = std::fopen(path.c_str(), "w");
}

void Debug::CloseFile()
{
    if (State().file) std::fclose(State().file);
    State().file = nullptr;
}

void Debug::SetEcho(bool toStderr)
{
    State().echo = toStderr;
}
std::vector<std::string> Debug::Lines()
{
    return State().lines;
}

std::vector<std::string> Debug::TakeNewLines()
{
    LogState& s = State();
    std::vector<std::string> out(s.lines.begin() + static_cast<long>(s.taken), s.lines.end());
    s.taken = s.lines.size();
    return out;
}

// Readers such as the scenario runner keep their own cursor, so they never take the lines that
// TakeNewLines would hand to someone else; lines dropped from memory are skipped.
std::vector<std::string> Debug::LinesSince(unsigned long long& cursor)
{
    LogState& s = State();
    const unsigned long long first = s.written - s.lines.size();
    const unsigned long long from = std::max(cursor, first);
    cursor = s.written;
    return std::vector<std::string>(s.lines.begin() + static_cast<long>(from - first), s.lines.end());
}

bool Debug::Contains(std::string_view text)
{
    for (const auto& l : State().lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

void Debug::Clear()
{
    State().lines.clear();
    State().taken = 0;
}

} // namespace engine
