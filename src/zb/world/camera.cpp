/*
 * Splits a world position into a 256-block chunk and a place within it, and centres the view on
 * that place, so view coordinates stay small however far out the camera is. Window pixels go back
 * through the view to chunk-relative coordinates, then to world ones by adding the camera's chunk.
 * The view must therefore come from the same camera position.
 */
#include "zb/world/camera.h"

#include <cmath>

namespace zb {

Camera::Camera(WorldPosition p) { setPosition(p); }

void Camera::setPosition(WorldPosition p) {
    mPosition = p;
    // For x = 600 this gives chunk 2 and, below, block 88.
    mChunkX = p.x >> 8;
    mChunkY = p.y >> 8;
    mBlockInChunkX = p.x & 255;
    mBlockInChunkY = p.y & 255;
    mChunkRelativePosition = {static_cast<float>(mBlockInChunkX) + p.dx,
                              static_cast<float>(mBlockInChunkY) + p.dy};
}

void Camera::updateView(const sf::RenderTarget* target, sf::View* view) const {
    sf::Vector2u size = target->getSize();
    view->setSize(static_cast<float>(size.x / PIXELS_PER_BLOCK) / mZoom,
                  static_cast<float>(size.y / PIXELS_PER_BLOCK) / mZoom);
    view->setCenter(mChunkRelativePosition);
}

bool isEmptyView(const sf::View& view) {
    sf::Vector2f size = view.getSize();
    // Negated so that a NaN size counts as empty too.
    return !(std::fabs(size.x) > 0.0f && std::fabs(size.y) > 0.0f);
}

namespace {

void worldAxis(float v, unsigned cameraChunk, unsigned& block, float& offset) {
    double whole;
    double fraction = std::modf(static_cast<double>(v), &whole);
    // The cast through int lets a negative part wrap and the sum come out right: v = -3.25 in
    // chunk 2 gives block 509, offset -0.25.
    block = static_cast<unsigned>(static_cast<int>(whole)) + cameraChunk * 256;
    offset = static_cast<float>(fraction);
}

}  // namespace

sf::Vector2<float> windowToChunkRelativeCoords(const sf::RenderTarget& target, const sf::View& view, int px,
                                               int py) {
    return target.mapPixelToCoords({px, py}, view);
}

WorldPosition chunkRelativeToWorldCoords(const Camera& camera, const sf::Vector2<float>& v) {
    WorldPosition p;
    worldAxis(v.x, camera.getChunkX(), p.x, p.dx);
    worldAxis(v.y, camera.getChunkY(), p.y, p.dy);
    normalisePosition(p);
    return p;
}

WorldPosition windowToWorldCoords(const sf::RenderTarget& target, const sf::View& view, const Camera& camera,
                                  int px, int py) {
    return chunkRelativeToWorldCoords(camera, windowToChunkRelativeCoords(target, view, px, py));
}

}  // namespace zb
