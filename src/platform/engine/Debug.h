// The debug log: plain lines to stderr and to the log file; tests read them back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class Debug
{
public:
    static void Log(std::string_view line);
    static void LogWarning(std::string_view line);
    static void LogError(std::string_view line);

    static void OpenFile(const std::string& path); // truncates; lines go there from now on
    static void CloseFile();
    static void SetEcho(bool toStderr);             // stderr echo, on by default
    static std::vector<std::string> Lines();        // every line since the last clear
    static std::vector<std::string> TakeNewLines(); // lines since the previous call
    static std::vector<std::string> LinesSince(unsigned long long& cursor); // a reader's own cursor
    static bool Contains(std::string_view text);    // a line since the last clear holds text
    static void Clear();
};

} // namespace engine
