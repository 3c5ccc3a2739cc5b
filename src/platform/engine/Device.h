// What the game asks of the device: its language, its memory, where the program lies, and the browser.
#pragma once

#include <functional>
#include <string>

namespace engine
{

class Device
{
public:
    static std::string Language(); // two-letter code from --lang, LC_ALL, LC_MESSAGES or LANG; "en" for C
    static int SystemMemoryMB();   // from --memory-mb or /proc/meminfo
    static bool OpenURL(const std::string& url); // http and https only, through xdg-open without a shell
    // The folder the running program file lies in, with links resolved; empty when the system cannot say.
    static std::string ProgramDir();

    // Opening an address and learning, a moment later, whether it opened: xdg-open says so only
    // when it exits, and a frame never waits for it. The ticket is read each frame until it settles.
    enum class Opening
    {
        Pending,
        Opened,
        Failed
    };
    static int OpenURLTracked(const std::string& url); // a ticket (> 0)
    static Opening OpeningState(int ticket);           // Failed for an unknown ticket

    static void SetLanguageOverride(std::string code); // empty clears it
    static void SetMemoryOverride(int megabytes);      // 0 clears it
    // Runs instead of xdg-open (scripted and test runs record the address instead of opening it).
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);
    static std::string LanguageFromLocale(const std::string& locale); // "ru_RU.UTF-8" -> "ru"
    static bool IsOpenableUrl(const std::string& url);
};

} // namespace engine
