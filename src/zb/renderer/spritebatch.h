#pragma once
// Pictures gathered and drawn in as few calls as their textures and order allow: consecutive
// pictures on one texture form a run, and a run is one vertex array and one draw call. Each
// picture's corners are transformed on the CPU by the same float operations as the library's own
// transform, exactly as the library pre-transforms a single sprite's four vertices before drawing
// it, so every vertex lands where one call per picture puts it and the pixels are the same. A
// picture lying wholly outside the target's view is left out: it would cover no pixel.
//
// A software renderer clips, on the calling thread, every triangle that crosses the edge of the
// viewport, and one such triangle sends the whole stretch of vertices around it down its slow
// clipping path. So each run is drawn in three parts, each in the run's own order: the pictures
// that can go before every picture crossing the edge, then the crossing ones with any picture
// that must lie between two of them, then the rest. Pictures that may overlap (their boxes share
// a cell of a grid over the view) keep their order, so every pixel is blended in the same order,
// and each picture is still the sprite's two triangles, vertex for vertex. A run with many
// pictures crossing the edge is drawn in its own order: most of it would have to lie among them.
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Transform.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <vector>

#include "zb/renderer/spritesink.h"

namespace zb {

// The transform the library's sf::Transformable builds for this origin, position and scale and no
// rotation, by the same float operations (with the cosine 1 and the sine -0 the library's cos and
// sin give for its angle -0), so it comes out bit for bit the same without their cost.
sf::Transform unrotatedPlacement(sf::Vector2f origin, sf::Vector2f position, sf::Vector2f scale);

// The corners (0, 0), (0, height), (width, 0), (width, height) placed by unrotatedPlacement(origin,
// position, scale), each the float operations of the library's sf::Transform::transformPoint on
// that transform, written out so that no call into the library is paid per corner.
void placeCorners(sf::Vector2f origin, sf::Vector2f position, sf::Vector2f scale, float width, float height,
                  sf::Vector2f (&corners)[4]);

// The same placement in two parts, so that pictures of one size, anchor and scale share the first:
// the library's corner is (m00 * x + m01 * y) + m02, and m02 is (the origin's part) + position.x
// (likewise for y), so both parts in brackets can be computed once, in the library's order, and
// each picture pays two additions a corner and two for its position.
struct PlacedShape {
    sf::Vector2f offsets[4];  // m00 * x + m01 * y, m10 * x + m11 * y of each corner
    sf::Vector2f shift;       // the translation without the position
};
PlacedShape placedShape(sf::Vector2f origin, sf::Vector2f scale, float width, float height);
void placeCorners(const PlacedShape& shape, sf::Vector2f position, sf::Vector2f (&corners)[4]);

class SpriteBatch final : public SpriteSink {
public:
    // Starts gathering for the target in its current view, which must stay set until the last
    // flush. What was gathered before and not flushed is dropped.
    void begin(sf::RenderTarget& target);

    void picture(const sf::Texture& texture, const SpritePicture& picture, std::uint32_t flip, float x,
                 float y, float sx, float sy) override;
    // Flushes the runs, so the drawable covers them, and draws it at once.
    void drawable(const sf::Drawable& drawable) override;

    // Draws the gathered runs in order, one call each, with the given states (their texture
    // replaced by each run's own), and empties the batch.
    void flush(sf::RenderStates states = sf::RenderStates::Default);

    // Runs gathered since the last flush.
    std::size_t pendingRuns() const { return mRuns.size(); }

private:
    // The box around a picture's corners.
    struct Box {
        float left, top, right, bottom;
        bool crossesTheEdge;
    };
    // What every picture of one sheet rectangle, anchor and scale shares, kept for the next.
    struct Shape {
        sf::IntRect rect;  // mirrored
        std::int16_t ax, ay;
        std::uint32_t sx, sy;  // the scale's bits: a zero of the other sign is another scale
        PlacedShape placed;
        sf::Vector2f texCoords[4];
    };
    struct Run {
        const sf::Texture* texture;
        std::size_t first, count;  // pictures
        std::size_t crossing;      // of them, those crossing the edge
    };
    // Where each picture of a run is drawn: 0 before the pictures crossing the edge, 1 among them,
    // 2 after them.
    using Part = std::uint8_t;

    // The cells of the grid over the view that a box covers, each bound inclusive.
    struct CellSpan {
        std::uint8_t x0, x1, y0, y1;
    };

    float visibleRight() const { return mVisible.left + mVisible.width; }
    float visibleBottom() const { return mVisible.top + mVisible.height; }
    void makeRoom();
    const Shape& shapeOf(const SpritePicture& picture, std::uint32_t flip, float sx, float sy);
    const Shape& newShape(sf::IntRect rect, const SpritePicture& picture, std::uint32_t sxBits,
                          std::uint32_t syBits, float sx, float sy);
    Box boxOf(const sf::Vector2f (&corners)[4]) const;
    void partsOf(const Run& run);
    // Draws the run's triangles part after part.
    void drawParted(const Run& run, const sf::RenderStates& states);

    sf::RenderTarget* mTarget = nullptr;
    sf::FloatRect mVisible;  // view units
    // Pictures are written in place over the ones an earlier frame left: only the first mCount
    // are gathered, so a frame constructs no vertex once the arrays have grown to their size.
    std::vector<sf::Vertex> mVertices;  // six a picture
    std::size_t mRoom = 0;              // pictures mVertices holds
    std::size_t mCount = 0;
    Shape mShape{};
    bool mHasShape = false;
    std::vector<Run> mRuns;
    std::vector<Box> mBoxes;  // of a parted run's pictures
    std::vector<Part> mParts;
    std::vector<CellSpan> mSpans;
    std::vector<Part> mCells;
    std::vector<sf::Vertex> mParted;  // a parted run's vertices in the order drawn
};

}  // namespace zb
