// The benchmarks' main: the game's heap on large pages as the game has it (see
// platform/engine/LargePages.h), then Google Benchmark's own main.
#pragma once

#include "platform/engine/LargePages.h"

#include <benchmark/benchmark.h>

// Expands to a whole main, so a program uses it once, outside any namespace. UseLargePages comes
// first, before any benchmark allocates and while argv is still complete: Initialize then takes
// out the flags it knows. Whatever is left counts as unrecognized and ends the program with 1
// before anything is timed, so a mistyped flag cannot pass unnoticed.
#define KEL_BENCHMARK_MAIN()                                                                                 \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        engine::UseLargePages(argv);                                                                         \
        benchmark::Initialize(&argc, argv);                                                                  \
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;                                    \
        benchmark::RunSpecifiedBenchmarks();                                                                 \
        benchmark::Shutdown();                                                                               \
        return 0;                                                                                            \
    }
