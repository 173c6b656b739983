#pragma once
// A benchmark main that holds one OpenGL context for the whole run, as the game's window does:
// without it SFML opens and closes a context (and an X connection) around texture work, and a
// virtual display that resets when its last client leaves can refuse the next one.
#include <SFML/Window/Context.hpp>
#include <benchmark/benchmark.h>

#define ZB_BENCHMARK_MAIN_WITH_GL_CONTEXT()                               \
    int main(int argc, char** argv) {                                     \
        sf::Context gl;                                                   \
        benchmark::Initialize(&argc, argv);                               \
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
        benchmark::RunSpecifiedBenchmarks();                              \
        benchmark::Shutdown();                                            \
        return 0;                                                         \
    }
