// When the game starts itself again for large pages: only where the kernel gives them on request,
// once (the heap already told is left alone, the user's own tunables kept), never under valgrind,
// which would lose the run, and never when the player turned it off.
#include "platform/engine/LargePages.h"

#include <gtest/gtest.h>

namespace
{
struct Case
{
    const char* what;
    const char* thp;
    const char* tunables;
    const char* preload;
    const char* optOut;
    const char* expected; // null: no restart
};

TEST(LargePages, RestartsOnlyWhenTheHeapMustAskAndHasNotBeenTold)
{
    const char* madvise = "always [madvise] never\n";
    const Case cases[] = {
        {"on request, untold", madvise, nullptr, nullptr, nullptr, "glibc.malloc.hugetlb=1"},
        {"an empty tunables string", madvise, "", nullptr, nullptr, "glibc.malloc.hugetlb=1"},
        {"the user's own tunables kept", madvise, "glibc.malloc.arena_max=2", nullptr, nullptr,
         "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"},
        {"already told (the second start)", madvise, "glibc.malloc.hugetlb=1", nullptr, nullptr, nullptr},
        {"told otherwise by the user", madvise, "glibc.malloc.hugetlb=0", nullptr, nullptr, nullptr},
        {"always given", "[always] madvise never\n", nullptr, nullptr, nullptr, nullptr},
        {"never given", "always madvise [never]\n", nullptr, nullptr, nullptr, nullptr},
        {"no such switch", nullptr, nullptr, nullptr, nullptr, nullptr},
        {"under valgrind", madvise, nullptr, "/usr/libexec/valgrind/vgpreload_core-amd64-linux.so", nullptr,
         nullptr},
        {"another preload", madvise, nullptr, "libfoo.so", nullptr, "glibc.malloc.hugetlb=1"},
        {"turned off", madvise, nullptr, nullptr, "0", nullptr},
        {"left on", madvise, nullptr, nullptr, "1", "glibc.malloc.hugetlb=1"},
    };
    for (const Case& c : cases)
    {
        const auto got = engine::LargePagesTunables(c.thp, c.tunables, c.preload, c.optOut);
        if (c.expected)
        {
            ASSERT_TRUE(got.has_value()) << c.what;
            EXPECT_EQ(*got, c.expected) << c.what;
        }
        else
            EXPECT_FALSE(got.has_value()) << c.what << ": " << got.value_or("");
    }
}
} // namespace
