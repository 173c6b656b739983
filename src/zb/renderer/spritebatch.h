#pragma once
// Pictures gathered and drawn in as few calls as their textures and order allow: consecutive
// pictures on one texture form a run, and a run is one vertex array and one draw call. Each
// picture becomes the two triangles a sprite is drawn as, its corners transformed on the CPU by
// the same float operations as the library's own transform, exactly as the library pre-transforms
// a single sprite's four vertices before drawing it, so every vertex lands where one call per
// picture puts it and the pixels are the same. A picture lying wholly outside the target's view is left out:
// it would cover no pixel.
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
    struct Run {
        const sf::Texture* texture;
        std::size_t first, count;  // vertices
    };

    sf::RenderTarget* mTarget = nullptr;
    sf::FloatRect mVisible;  // view units
    // Vertices are written in place over the ones an earlier frame left: only the first mCount
    // are gathered, so a frame constructs no vertex once the array has grown to its size.
    std::vector<sf::Vertex> mVertices;
    std::size_t mCount = 0;
    std::vector<Run> mRuns;
};

}  // namespace zb
