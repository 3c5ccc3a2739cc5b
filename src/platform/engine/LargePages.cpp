#include "platform/engine/LargePages.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KEL_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KEL_OWN_ALLOCATOR 1
#endif

// A sanitizer build allocates with the sanitizer's own heap, which the C library's tunable does not
// reach: it would start again for nothing.
#if defined(__linux__) && defined(__GLIBC__) && !defined(__ANDROID__) && !defined(KEL_OWN_ALLOCATOR)
#include <unistd.h>
#define KEL_LARGE_PAGES_BY_RESTART 1
#endif

namespace engine
{
namespace
{
constexpr const char* kTunable = "glibc.malloc.hugetlb";
}

std::optional<std::string> LargePagesTunables(const char* thpMode, const char* tunables, const char* preload,
                                              const char* optOut)
{
    if (optOut && std::strcmp(optOut, "0") == 0) return std::nullopt;
    if (!thpMode || !std::strstr(thpMode, "[madvise]")) return std::nullopt;
    if (preload && std::strstr(preload, "vgpreload")) return std::nullopt; // valgrind follows no restart
    if (tunables && std::strstr(tunables, kTunable)) return std::nullopt;
    std::string value = tunables && *tunables ? std::string(tunables) + ":" : std::string();
    return value + kTunable + "=1";
}

void UseLargePages(char** argv)
{
#ifdef KEL_LARGE_PAGES_BY_RESTART
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
    std::stringstream mode;
    mode << in.rdbuf();
    const char* before = std::getenv("GLIBC_TUNABLES");
    const std::string kept = before ? before : "";
    const std::optional<std::string> value = LargePagesTunables(
        in ? mode.str().c_str() : nullptr, before, std::getenv("LD_PRELOAD"), std::getenv("KEL_LARGE_PAGES"));
    if (!value || setenv("GLIBC_TUNABLES", value->c_str(), 1) != 0) return;
    execv("/proc/self/exe", argv);
    // not started again: on as we are, with the environment as it was
    if (before)
        setenv("GLIBC_TUNABLES", kept.c_str(), 1);
    else
        unsetenv("GLIBC_TUNABLES");
#else
    (void)argv;
#endif
}

} // namespace engine
