/*
 * Reports the host's language, memory and program folder, and opens web links by running xdg-open
 * as a child process. Values set through the setters take precedence over what the system says. A
 * link can be opened without following its result, or tracked: OpenURLTracked files the child
 * under a ticket and OpeningState polls it without blocking. The overrides and the ticket table
 * are plain globals without a lock, so these calls belong on one thread.
 */
#include "platform/engine/Device.h"

#include "platform/engine/Debug.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

// POSIX leaves the declaration of environ to the program. It is handed to the child so that
// xdg-open sees the same session variables as the game.
extern char** environ;

namespace engine
{
namespace
{
std::string languageOverride;
int memoryOverride = 0;
std::function<bool(const std::string&)> urlOpener;

// An opening under way: the xdg-open child, or the settled answer.
struct Tracked
{
    // Stays 0 when no child was started, which keeps OpeningState from waiting on one.
    pid_t pid = 0;
    Device::Opening state = Device::Opening::Pending;
    std::chrono::steady_clock::time_point started;
};
// Entries remain after they settle, so a ticket can be read again and gives the same answer.
std::map<int, Tracked> tracked;
int nextTicket = 1;
// A browser that xdg-open waits on keeps it running: after this long the link counts as opened.
constexpr std::chrono::seconds kStillOpening{5};

// Starts xdg-open with the address as its one argument (no shell ever sees it); 0 when it cannot start.
pid_t SpawnOpener(const std::string& url)
{
    pid_t pid = 0;
    // The list must end in null. The cast below is needed because posix_spawnp takes char*
    // const[], though it does not change the strings.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    // posix_spawnp returns the error number itself, so the result is tested rather than errno.
    if (rc != 0)
    {
        Debug::LogWarning("could not start xdg-open for " + url);
        return 0;
    }
    return pid;
}
} // namespace

std::string Device::LanguageFromLocale(const std::string& locale)
{
    std::string code;
    for (char c : locale)
    {
        // Stops at the first character that is not a letter: "pt_BR.UTF-8" ends at the underscore
        // and gives "pt". The cast to unsigned char is required, since isalpha is undefined for
        // negative values.
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // "C.UTF-8" has become "c" by now, so the C and POSIX locales both count as English.
    if (code.empty() || code == "c" || code == "posix") return "en";
    return code;
}

std::string Device::Language()
{
    if (!languageOverride.empty()) return LanguageFromLocale(languageOverride);
    // This is the order in which POSIX ranks the variables; one that is set but empty is passed
    // over.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return LanguageFromLocale(v);
    return "en";
}

std::string Device::ProgramDir()
{
    std::error_code ec;
    // The error_code overload reports failure through ec instead of throwing.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path().string();
}

int Device::SystemMemoryMB()
{
    if (memoryOverride > 0) return memoryOverride;
    std::ifstream in("/proc/meminfo");
    std::string key;
    long long kb = 0;
    std::string unit;
    // Reads key, number and unit as a triple. The figure is in kB, so 16384000 becomes 16000 MB; 0
    // is returned if the key is not reached.
    while (in >> key >> kb >> unit)
        if (key == "MemTotal:") return static_cast<int>(kb / 1024);
    return 0;
}

void Device::SetLanguageOverride(std::string code)
{
    languageOverride = std::move(code);
}
void Device::SetMemoryOverride(int megabytes)
{
    memoryOverride = megabytes;
}
void Device::SetUrlOpener(std::function<bool(const std::string&)> opener)
{
    urlOpener = std::move(opener);
}

bool Device::IsOpenableUrl(const std::string& url)
{
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    const bool scheme = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
    const bool clean =
        std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
    const size_t hostAt = url.find("://") + 3;
    return scheme && clean && url.size() > hostAt;
}

bool Device::OpenURL(const std::string& url)
{
    if (!IsOpenableUrl(url))
    {
        Debug::LogWarning("refused to open an address that is not a plain http or https link: " + url);
        return false;
    }
    // An installed opener decides the result alone, and no process is started.
    if (urlOpener) return urlOpener(url);
    const pid_t pid = SpawnOpener(url);
    if (pid == 0) return false;
    // xdg-open hands the address to the browser and exits; a thread of its own waits for it, so
    // that no finished opener is left behind as a zombie and the frame never blocks
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    Debug::Log("opened " + url);
    // True means that xdg-open was started, not that a browser has shown the page.
    return true;
}

int Device::OpenURLTracked(const std::string& url)
{
    const int ticket = nextTicket++;
    // References into a std::map survive later insertions, so t stays valid while the opener runs.
    // A new entry is Pending and keeps that state if a child starts.
    Tracked& t = tracked[ticket];
    t.started = std::chrono::steady_clock::now();
    if (!IsOpenableUrl(url))
    {
        Debug::LogWarning("refused to open an address that is not a plain http or https link: " + url);
        t.state = Opening::Failed;
    }
    else if (urlOpener)
        t.state = urlOpener(url) ? Opening::Opened : Opening::Failed;
    else if ((t.pid = SpawnOpener(url)) == 0)
        t.state = Opening::Failed;
    if (t.state == Opening::Failed) Debug::LogWarning("could not open " + url);
    return ticket;
}

Device::Opening Device::OpeningState(int ticket)
{
    auto it = tracked.find(ticket);
    if (it == tracked.end()) return Opening::Failed;
    Tracked& t = it->second;
    if (t.state == Opening::Pending && t.pid > 0)
    {
        int status = 0;
        // WNOHANG makes waitpid return 0 at once while the child still runs. Once it returns the
        // pid the child is reaped, and the settled state prevents a second wait on a number the
        // system may reuse.
        const pid_t done = waitpid(t.pid, &status, WNOHANG);
        if (done == t.pid)
        {
            // xdg-open exits 0 once a browser has the address; 3 and 4 mean no browser or a failed one
            t.state = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Opening::Opened : Opening::Failed;
            // WEXITSTATUS has meaning only after a normal exit, so a child ended by a signal is
            // logged as -1.
            Debug::Log(std::string(t.state == Opening::Opened ? "opened" : "could not open") +
                       " a link (xdg-open " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) +
                       ")");
        }
        else if (done < 0)
            t.state = Opening::Failed;
        else if (std::chrono::steady_clock::now() - t.started > kStillOpening)
            t.state = Opening::Opened;
    }
    return t.state;
}

} // namespace engine
