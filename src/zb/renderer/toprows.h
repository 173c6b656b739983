#pragma once
// Drawing confined to the target's top rows by the renderer's scissor test. The triangles stay
// the ones drawn, so every pixel in those rows comes out as without the test; the rows below are
// left as they were, and a software renderer does none of their work.
#include <SFML/Graphics/RenderTarget.hpp>
#include <functional>

namespace zb {

// Runs `draw` with only the target's top `rows` rows (window pixels from its top edge) written.
void drawInTopRows(sf::RenderTarget& target, unsigned rows, const std::function<void()>& draw);

}  // namespace zb
