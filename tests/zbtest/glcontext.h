#pragma once
// An OpenGL context active for a test's lifetime, as the game's window is. Without one, SFML opens
// a short-lived context (and X connection) for every texture operation, which is slow and, with
// many tests sharing one virtual display, can fail to connect.
#include <SFML/Window/Context.hpp>

namespace zbtest {

struct GlContext {
    sf::Context context;
};

}  // namespace zbtest
