#include "zb/renderer/opaquedrawing.h"

#include <SFML/OpenGL.hpp>

namespace zb {

namespace {

// Blending is off for the one call only: the library draws everything else with it on, and
// switches it on once, when it first sets its states up.
template <typename Draw>
void withoutBlending(sf::RenderTarget& target, Draw draw) {
    target.setActive(true);
    glDisable(GL_BLEND);
    draw();
    glEnable(GL_BLEND);
}

}  // namespace

void drawOpaque(sf::RenderTarget& target, const sf::Vertex* vertices, std::size_t count,
                sf::PrimitiveType type, sf::RenderStates states) {
    states.blendMode = sf::BlendNone;
    withoutBlending(target, [&] { target.draw(vertices, count, type, states); });
}

void drawOpaque(sf::RenderTarget& target, const sf::Drawable& drawable, sf::RenderStates states) {
    states.blendMode = sf::BlendNone;
    withoutBlending(target, [&] { target.draw(drawable, states); });
}

bool drawOpaqueOrNothing(sf::RenderTarget& target, const std::function<void()>& draw) {
    target.setActive(true);
    glEnable(GL_ALPHA_TEST);
    // A core profile refuses the switch and leaves it off; its error is taken here, so that it is
    // not blamed on a later call.
    if (glIsEnabled(GL_ALPHA_TEST) != GL_TRUE) {
        glGetError();
        return false;
    }
    glAlphaFunc(GL_GREATER, 0.0f);
    withoutBlending(target, draw);
    glDisable(GL_ALPHA_TEST);
    return true;
}

}  // namespace zb
