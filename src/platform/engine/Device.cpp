#include "platform/engine/Device.h"

#include "platform/engine/Debug.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace engine
{
namespace
{
std::string languageOverride;
int memoryOverride = 0;
std::function<bool(const std::string&)> urlOpener;
} // namespace

std::string Device::LanguageFromLocale(const std::string& locale)
{
    std::string code;
    for (char c : locale)
    {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code.empty() || code == "c" || code == "posix") return "en";
    return code;
}

std::string Device::Language()
{
    if (!languageOverride.empty()) return LanguageFromLocale(languageOverride);
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return LanguageFromLocale(v);
    return "en";
}

int Device::SystemMemoryMB()
{
    if (memoryOverride > 0) return memoryOverride;
    std::ifstream in("/proc/meminfo");
    std::string key;
    long long kb = 0;
    std::string unit;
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
    if (urlOpener) return urlOpener(url);
    // The address is one argument to xdg-open; no shell ever sees it.
    pid_t pid = 0;
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    if (rc != 0)
    {
        Debug::LogWarning("could not start xdg-open for " + url);
        return false;
    }
    // xdg-open hands the address to the browser and exits; a thread of its own waits for it, so
    // that no finished opener is left behind as a zombie and the frame never blocks
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    Debug::Log("opened " + url);
    return true;
}

} // namespace engine
