#pragma once
// The camera and the one frame everything is drawn in: chunk-relative coordinates, whose origin
// is the lower-left corner of the camera's chunk, one unit per block, y up. Block coordinates
// are too large for floats; chunk-relative ones near the camera are small.
//
// SFML's y grows downward, so renderers mirror y about the camera: a world point at
// chunk-relative y is drawn at view y' = 2 cy - y, cy being the camera's chunk-relative y. The
// view is centred on the unmirrored camera point. Pixel-to-world conversions get the mirror by
// being handed the pixel row already flipped (target height - row).
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/System/Vector2.hpp>
#include <cstdint>

#include "zb/world/worldposition.h"

namespace zb {

class Camera {
public:
    // Window pixels per block at zoom 1.
    static constexpr unsigned PIXELS_PER_BLOCK = 8;

    explicit Camera(WorldPosition p);

    // Recomputes the chunk and the chunk-relative point; keeps the zoom.
    void setPosition(WorldPosition p);
    const WorldPosition& getPosition() const { return mPosition; }
    // (x & 255) + dx, (y & 255) + dy: the camera point relative to its own chunk's origin.
    sf::Vector2<float> getChunkRelativePosition() const { return mChunkRelativePosition; }
    // The camera's chunk, x >> 8 and y >> 8: the origin of the chunk-relative frame.
    unsigned getChunkX() const { return mChunkX; }
    unsigned getChunkY() const { return mChunkY; }

    // Magnification, 1 at construction; the caller keeps it positive.
    void setZoom(float zoom) { mZoom = zoom; }
    float getZoom() const { return mZoom; }

    // Sizes the view to ((W / 8) / zoom, (H / 8) / zoom) blocks for a W x H pixel target, whole
    // blocks of PIXELS_PER_BLOCK at zoom 1, and centres it on the camera point. The caller sets the
    // view on the target. A target less than 8 pixels wide or high gets an empty view.
    void updateView(const sf::RenderTarget* target, sf::View* view) const;

private:
    WorldPosition mPosition;
    sf::Vector2<float> mChunkRelativePosition;
    float mZoom = 1.0f;
    unsigned mChunkX = 0, mChunkY = 0;
    unsigned mBlockInChunkX = 0, mBlockInChunkY = 0;
};

// Whether the view has no area. It shows no world, and no pixel maps to a point of it: the
// conversions below give NaN for one.
bool isEmptyView(const sf::View& view);

// One axis of a block and its offset relative to the origin of the camera's chunk `cameraChunk`
// on that axis: the block's distance from it as a signed 32-bit number, plus the offset.
inline float chunkRelative(unsigned block, float offset, unsigned cameraChunk) {
    std::uint32_t k = (((block >> 8) - cameraChunk) << 8) + (block & 255);
    return static_cast<float>(static_cast<std::int32_t>(k)) + offset;
}

// p relative to the origin of the camera's chunk: negative left of (below) it, 256 and up right
// of (above) it.
inline sf::Vector2<float> worldToChunkRelativeCoords(const Camera& camera, const WorldPosition& p) {
    return {chunkRelative(p.x, p.dx, camera.getChunkX()), chunkRelative(p.y, p.dy, camera.getChunkY())};
}

// The target's own pixel-to-view mapping of pixel (px, py); no mirroring.
sf::Vector2<float> windowToChunkRelativeCoords(const sf::RenderTarget& target, const sf::View& view, int px,
                                               int py);

// The block holding the chunk-relative point v, with the offset inside it in [0, 1).
WorldPosition chunkRelativeToWorldCoords(const Camera& camera, const sf::Vector2<float>& v);

// chunkRelativeToWorldCoords of windowToChunkRelativeCoords.
WorldPosition windowToWorldCoords(const sf::RenderTarget& target, const sf::View& view, const Camera& camera,
                                  int px, int py);

}  // namespace zb
