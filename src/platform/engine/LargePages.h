// Large memory pages for the game's heap, on Linux.
//
// The town keeps its thousands of objects, components and physics bodies spread over a hundred
// megabytes of heap. With the kernel's 4 KB pages a frame's walk over them keeps missing the
// processor's cache of address translations; 2 MB pages cover the whole heap with a few dozen of
// them. Where the kernel gives such pages only to memory that asks for them (transparent huge
// pages in "madvise" mode, as many distributions ship), the C library's heap asks only when told
// so as the program starts (the glibc.malloc.hugetlb tunable).
#pragma once

#include <optional>
#include <string>

namespace engine
{

// The GLIBC_TUNABLES value to start again with, or nothing when there is no reason to: the kernel
// gives large pages always or never (thpMode is the text of its "enabled" switch, null if unknown),
// the heap was already told (tunables holds glibc.malloc.hugetlb), the program runs under valgrind
// (preload names its preloaded core), or KEL_LARGE_PAGES is "0".
std::optional<std::string> LargePagesTunables(const char* thpMode, const char* tunables, const char* preload,
                                              const char* optOut);

// Starts the program again, once and at once, with the heap told to ask for large pages, when
// LargePagesTunables says so for this process; returns when not (or when starting again fails,
// leaving the environment as it was). Call it first thing in main, before any thread or window.
// A sanitizer build, whose heap is the sanitizer's own, never starts again.
void UseLargePages(char** argv);

} // namespace engine
