#include "zb/renderer/toprows.h"

#include <SFML/OpenGL.hpp>

namespace zb {

void drawInTopRows(sf::RenderTarget& target, unsigned rows, const std::function<void()>& draw) {
    const sf::Vector2u size = target.getSize();
    if (rows > size.y) rows = size.y;
    target.setActive(true);
    glEnable(GL_SCISSOR_TEST);
    // The library's top row is the renderer's last, in windows and render textures alike (it
    // flips its viewport for both).
    glScissor(0, static_cast<GLint>(size.y - rows), static_cast<GLsizei>(size.x), static_cast<GLsizei>(rows));
    draw();
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace zb
