/*
 * Maps the corners of the current view's pixel viewport back to view units and takes their
 * extremes. With a rotated view any corner may be the outermost, so all four are needed.
 */
#include "zb/renderer/visiblearea.h"

#include <algorithm>

namespace zb {

sf::FloatRect visibleArea(const sf::RenderTarget& target) {
    const sf::View& view = target.getView();
    sf::IntRect port = target.getViewport(view);
    const sf::Vector2i corners[4] = {{port.left, port.top},
                                     {port.left + port.width, port.top},
                                     {port.left, port.top + port.height},
                                     {port.left + port.width, port.top + port.height}};
    // Both extremes start at a real corner; starting at zero would stretch the box to the origin.
    sf::Vector2f low = target.mapPixelToCoords(corners[0], view), high = low;
    for (const sf::Vector2i& c : corners) {
        sf::Vector2f p = target.mapPixelToCoords(c, view);
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return sf::FloatRect(low, high - low);
}

}  // namespace zb
