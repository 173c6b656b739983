#pragma once
// The sky behind the block world and the background layer in front of it. Both are drawn first in
// every frame, in the target's default view (window pixels); main advances the sky's clock.
//
// The sky is a window-wide rectangle coloured by the sky shader from the skybox colour table (or
// black without shaders), down to the rows the background always covers, and 800 stars turning once a day
// about the middle of the window's lower edge. Each star keeps a radius (in window widths) and an angle;
// those in the window are drawn as one vertex array of two triangles each, covering the same pixels as 800
// separate 2 x 2 rectangles would.
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <memory>
#include <vector>

#include "zb/renderer/spritebatch.h"
#include "zb/renderer/whitetexel.h"

namespace zb {
class Camera;
}

namespace xmas {

class Sky {
public:
    static constexpr double TIME_AT_MIDNIGHT = 86400.0;  // seconds since midnight
    static constexpr double TIME_AT_NOON = 43200.0;
    static constexpr int NUM_STARS = 800;
    static constexpr float STAR_SIZE = 2.0f;  // window pixels

    struct Star {
        float radius;  // window widths from the middle of the lower edge
        float angle;   // radians at midnight
    };

    // With shaders: loads "sky_shader_frag.glsl" (falling back silently to a black sky when it
    // does not load) and then the colour table "xmas_skybox.png" (fatal when missing). The stars
    // are made either way, from two random draws each.
    explicit Sky(bool shadersAvailable);

    // Draws the sky through its shader (black without it), all but the rows covered below, and
    // then the stars over the whole target, leaving its default view set. The camera is not used.
    void render(sf::RenderTarget* target, zb::Camera* camera);
    // The same with the sky over the whole target, the covered rows too: the plain way, the
    // reference the frames leaving them out are checked and measured against.
    void renderThroughShader(sf::RenderTarget* target, zb::Camera* camera);

    // The stars alone, batched as render draws them (through a white texel) / one rectangle each,
    // the plain way.
    void renderStars(sf::RenderTarget* target);
    void renderStarsOneByOne(sf::RenderTarget* target);

    // Window rows at the bottom of the target that are always covered with opaque pixels after
    // the sky is drawn (the background's bottom rows): render leaves them out of the sky's colour,
    // which would not be seen. The shader's way, the reference, still colours them. 0 at first.
    void setRowsCoveredBelow(unsigned rows) { mRowsCoveredBelow = rows; }

    // Seconds since midnight; main keeps it in [0, 86400].
    double getTimeOfDay() const { return mTimeOfDay; }
    void setTimeOfDay(double seconds) { mTimeOfDay = seconds; }

    // 255 at midnight, falling towards noon but never below 200.
    sf::Uint8 starAlpha() const;

    bool usesShader() const { return mUseShader; }
    const std::vector<Star>& stars() const { return mStars; }
    // The colour table; empty (never loaded) when the shader is not in use.
    const sf::Texture& skyColourTexture() const { return *mSkybox; }

private:
    // The sky's colour over all but the target's last `rowsLeftOut` rows.
    void renderSkyColour(sf::RenderTarget& target, unsigned rowsLeftOut);
    // Sets the view whose origin is the middle of the target's lower edge.
    void setStarView(sf::RenderTarget& target) const;
    // Where star i's square has its top-left corner, in the star view, at the current time.
    sf::Vector2f starCorner(const Star& star, float width) const;

    double mTimeOfDay = 0.0;
    unsigned mRowsCoveredBelow = 0;
    std::shared_ptr<sf::Texture> mSkybox;
    std::shared_ptr<sf::Shader> mShader;
    std::vector<Star> mStars;
    bool mUseShader;
    sf::VertexArray mStarVertices;  // six per star in the window, rebuilt every frame
    zb::WhiteTexel mStarTexel;
};

// A picture of hills and pines repeated across the bottom of the window, scrolled by the camera
// and tinted by the sky. Drawn only with shaders. The picture's top rows are wholly transparent
// (sky shows through them): the copies start at the first row that shows anything, which leaves
// the same pixels and spares the shader those rows. When every pixel of the picture is wholly
// transparent or wholly opaque, the copies are drawn with the alpha test instead of blending:
// the same pixels, without reading the sky underneath.
class Background {
public:
    static constexpr float LAYER_SCALE = 2.0f;  // window pixels per picture pixel

    // With shaders: loads "bg_shader_frag.glsl" (not drawing at all when it does not load) and
    // then the layer "core/xmas/entities/xmas/bg.png" (fatal when missing). The sky is not owned.
    Background(bool shadersAvailable, Sky* sky);

    // Nothing moves by itself.
    void update(double dt);
    // Draws the layer copies side by side over the width of the target, standing on its lower
    // edge, shifted one picture width for every chunk the camera crosses, in one draw call.
    void render(sf::RenderTarget* target, zb::Camera* camera);
    // The same pixels, one sprite and one draw call per copy: the plain way, kept as the
    // reference the single call is checked and measured against.
    void renderOneCopyEach(sf::RenderTarget* target, zb::Camera* camera);

    // Left edges of the copies for a camera at chunk-relative column cx (0 to 256): the first at
    // -(cx / 256) * layerWidth, then every layerWidth until one would start at or past the right.
    static std::vector<float> layerPositions(float cx, float layerWidth, float targetWidth);

    bool usesShader() const { return mUseShader; }
    // Window rows at the bottom of any target that render covers with wholly opaque pixels, the
    // copies spanning its width: the picture's bottom rows that are opaque through, scaled. 0 when
    // nothing is drawn.
    unsigned opaqueRowsAtBottom() const;
    // Whether every pixel of the picture has alpha 0 or 255.
    bool pictureClearOrOpaque() const { return mClearOrOpaque; }

private:
    // Sets the shader's uniforms for the target and returns the copies' left edges and their top.
    std::vector<float> prepare(sf::RenderTarget& target, zb::Camera& camera, float& top);

    Sky* mSky;
    std::shared_ptr<sf::Texture> mTexture;
    std::shared_ptr<sf::Shader> mShader;
    bool mUseShader;
    int mFirstShownRow = 0;  // the picture's first row with a pixel not wholly transparent
    bool mClearOrOpaque = false;
    int mOpaqueBottomRows = 0;  // of the picture, counted up from its last
    zb::SpriteBatch mCopies;
};

}  // namespace xmas
