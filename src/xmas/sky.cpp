#include "xmas/sky.h"
#include "xmas/pixelview.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <cmath>
#include <string>

#include "zb/logging/log.h"
#include "zb/renderer/mediafiles.h"
#include "zb/renderer/opaquedrawing.h"
#include "zb/renderer/toprows.h"
#include "zb/system/regularfile.h"
#include "zb/world/camera.h"
#include "zb/world/noise.h"
#include "zb/world/world.h"

namespace xmas {

namespace {

const double TWO_PI = 6.283185307179586;
const float CHUNK_COLUMNS = static_cast<float>(zb::Chunk::CHUNK_SIZE);
const float HORIZON_FRACTION = 0.25f;  // of the target's height, from the bottom
const float BACKGROUND_FADE = 0.5f;

sf::Vector2f targetSize(const sf::RenderTarget& target) {
    return sf::Vector2f(static_cast<float>(target.getSize().x), static_cast<float>(target.getSize().y));
}

// The uniforms both shaders read; dayFraction is the time of day from 0 (midnight) to 1.
void setCommonUniforms(sf::Shader& shader, sf::Vector2f size, float dayFraction, const sf::Texture& skybox) {
    shader.setUniform("windowWidth", size.x);
    shader.setUniform("windowHeight", size.y);
    shader.setUniform("horizon", HORIZON_FRACTION * size.y);
    shader.setUniform("timeOfDay", dayFraction);
    shader.setUniform("skyColourTexture", skybox);
}

// Null when the file cannot be read, does not compile or shaders are missing.
std::shared_ptr<sf::Shader> loadFragmentShader(const char* file) {
    zb::FileBytes source = zb::readRegularFile(file);
    if (!source.ok) return nullptr;
    auto shader = std::make_shared<sf::Shader>();
    if (!shader->loadFromMemory(source.bytes, sf::Shader::Fragment)) return nullptr;
    return shader;
}

// The first row holding a pixel whose alpha is not 0; the image's height when none does.
int firstRowWithAlpha(const sf::Image& image) {
    sf::Vector2u size = image.getSize();
    for (unsigned y = 0; y < size.y; ++y)
        for (unsigned x = 0; x < size.x; ++x)
            if (image.getPixel(x, y).a != 0) return static_cast<int>(y);
    return static_cast<int>(size.y);
}

// How many of the last rows have every pixel opaque.
int opaqueBottomRows(const sf::Image& image) {
    sf::Vector2u size = image.getSize();
    for (unsigned row = 0; row < size.y; ++row) {
        unsigned y = size.y - 1 - row;
        for (unsigned x = 0; x < size.x; ++x)
            if (image.getPixel(x, y).a != 255) return static_cast<int>(row);
    }
    return static_cast<int>(size.y);
}

bool everyPixelClearOrOpaque(const sf::Image& image) {
    sf::Vector2u size = image.getSize();
    for (unsigned y = 0; y < size.y; ++y)
        for (unsigned x = 0; x < size.x; ++x) {
            sf::Uint8 alpha = image.getPixel(x, y).a;
            if (alpha != 0 && alpha != 255) return false;
        }
    return true;
}

// Whether a copy's left edge lies within a 64th of a pixel of half a pixel off the grid (the copies
// are scaled by 2, so their texel edges then pass through pixel centres, or nearly).
bool texelEdgesNearPixelCentres(const std::vector<float>& lefts) {
    const float margin = 1.0f / 64.0f;
    for (float x : lefts)
        if (std::fabs(x - std::floor(x) - 0.5f) < margin) return true;
    return false;
}

// Whether a star's square with its top-left corner at `corner` overlaps the window, which spans
// x in [-W/2, W/2] and y in [-H, 0] in the star view.
bool squareInStarView(sf::Vector2f corner, sf::Vector2f size) {
    return corner.x + Sky::STAR_SIZE > -size.x / 2.0f && corner.x < size.x / 2.0f &&
           corner.y + Sky::STAR_SIZE > -size.y && corner.y < 0.0f;
}

}  // namespace

// --- Sky ---------------------------------------------------------------------------------------

Sky::Sky(bool shadersAvailable)
    : mSkybox(std::make_shared<sf::Texture>()), mUseShader(shadersAvailable), mStarVertices(sf::Triangles) {
    if (mUseShader) {
        mShader = loadFragmentShader("sky_shader_frag.glsl");
        mUseShader = mShader != nullptr;
    }
    if (mUseShader) {
        sf::Image picture;
        bool loaded = zb::loadImageFile("xmas_skybox.png", picture) && mSkybox->loadFromImage(picture);
        CHECK(loaded) << "Couldn't load skybox!";
        mSkybox->setSmooth(true);
    }
    mStars.reserve(NUM_STARS);
    for (int i = 0; i < NUM_STARS; ++i) {
        float x = static_cast<float>(zb::random(-1.5, 1.5));
        float y = static_cast<float>(zb::random(-1.5, 1.5));
        mStars.push_back({std::sqrt(x * x + y * y), std::atan2(y, x)});
    }
}

sf::Uint8 Sky::starAlpha() const {
    double u = 0.5 * std::cos(TWO_PI * (mTimeOfDay / TIME_AT_MIDNIGHT)) + 0.5;
    int alpha = static_cast<int>(255.0 * u * u);
    return static_cast<sf::Uint8>(alpha < 200 ? 200 : alpha);
}

void Sky::render(sf::RenderTarget* target, zb::Camera*) {
    renderSkyColour(*target, mRowsCoveredBelow);
    renderStars(target);
}

void Sky::renderThroughShader(sf::RenderTarget* target, zb::Camera*) {
    renderSkyColour(*target, 0);
    renderStars(target);
}

void Sky::renderSkyColour(sf::RenderTarget& target, unsigned rowsLeftOut) {
    sf::Vector2f size = targetSize(target);
    const sf::Color black(0, 0, 0, 255);
    const sf::Vertex rectangle[4] = {
        {{0.0f, 0.0f}, black}, {{0.0f, size.y}, black}, {{size.x, 0.0f}, black}, {{size.x, size.y}, black}};
    sf::RenderStates states;
    if (mUseShader) {
        setCommonUniforms(*mShader, size, static_cast<float>(mTimeOfDay / TIME_AT_MIDNIGHT), *mSkybox);
        states.shader = mShader.get();
    }
    // Opaque over the whole target, so nothing underneath need be read.
    auto drawRectangle = [&] { zb::drawOpaque(target, rectangle, 4, sf::TriangleStrip, states); };
    if (rowsLeftOut == 0) return drawRectangle();
    const unsigned height = target.getSize().y;
    zb::drawInTopRows(target, height > rowsLeftOut ? height - rowsLeftOut : 0, drawRectangle);
}

void Sky::setStarView(sf::RenderTarget& target) const {
    sf::Vector2f size = targetSize(target);
    sf::View view = target.getView();
    view.move(-size.x / 2.0f, -size.y);
    target.setView(view);
}

sf::Vector2f Sky::starCorner(const Star& star, float width) const {
    float turn = static_cast<float>(TWO_PI * (mTimeOfDay / TIME_AT_MIDNIGHT));
    float a = turn + star.angle;
    return sf::Vector2f(star.radius * std::cos(a) * width, star.radius * std::sin(a) * width);
}

void Sky::renderStars(sf::RenderTarget* target) {
    setStarView(*target);
    const sf::Vector2f size = targetSize(*target);
    const sf::Color colour(255, 255, 255, starAlpha());
    mStarVertices.resize(mStars.size() * 6);
    std::size_t v = 0;
    for (const Star& star : mStars) {
        sf::Vector2f p = starCorner(star, size.x);
        // Most of the field is outside the window at any hour; those squares would draw nothing.
        if (!squareInStarView(p, size)) continue;
        // The two triangles a rectangle shape's fan makes, split along the same diagonal.
        const sf::Vector2f corners[6] = {{p.x, p.y},
                                         {p.x + STAR_SIZE, p.y},
                                         {p.x + STAR_SIZE, p.y + STAR_SIZE},
                                         {p.x, p.y},
                                         {p.x + STAR_SIZE, p.y + STAR_SIZE},
                                         {p.x, p.y + STAR_SIZE}};
        for (const sf::Vector2f& c : corners)
            mStarVertices[v++] = sf::Vertex(c, colour, zb::WhiteTexel::coords());
    }
    mStarVertices.resize(v);
    target->draw(mStarVertices, sf::RenderStates(&mStarTexel.texture()));
    target->setView(pixelView(*target));
}

void Sky::renderStarsOneByOne(sf::RenderTarget* target) {
    setStarView(*target);
    const float width = targetSize(*target).x;
    sf::RectangleShape square(sf::Vector2f(STAR_SIZE, STAR_SIZE));
    square.setFillColor(sf::Color(255, 255, 255, starAlpha()));
    square.setOutlineThickness(0.0f);
    for (const Star& star : mStars) {
        square.setPosition(starCorner(star, width));
        target->draw(square);
    }
    target->setView(pixelView(*target));
}

// --- Background --------------------------------------------------------------------------------

Background::Background(bool shadersAvailable, Sky* sky) : mSky(sky), mUseShader(shadersAvailable) {
    if (!mUseShader) return;
    mShader = loadFragmentShader("bg_shader_frag.glsl");
    if (!mShader) {
        mUseShader = false;
        return;
    }
    sf::Image picture;
    mTexture = std::make_shared<sf::Texture>();
    bool loaded =
        zb::loadImageFile("core/xmas/entities/xmas/bg.png", picture) && mTexture->loadFromImage(picture);
    CHECK(loaded) << "Couldn't load bg layer!";
    mFirstShownRow = firstRowWithAlpha(picture);
    mClearOrOpaque = everyPixelClearOrOpaque(picture);
    mOpaqueBottomRows = opaqueBottomRows(picture);
}

void Background::update(double) {}

unsigned Background::opaqueRowsAtBottom() const {
    if (!mUseShader) return 0;
    return static_cast<unsigned>(LAYER_SCALE) * static_cast<unsigned>(mOpaqueBottomRows);
}

std::vector<float> Background::layerPositions(float cx, float layerWidth, float targetWidth) {
    std::vector<float> xs;
    if (layerWidth <= 0.0f) return xs;
    for (float x = -(cx / CHUNK_COLUMNS) * layerWidth; x < targetWidth; x += layerWidth) xs.push_back(x);
    return xs;
}

std::vector<float> Background::prepare(sf::RenderTarget& target, zb::Camera& camera, float& top) {
    sf::Vector2f size = targetSize(target);
    mShader->setUniform("texture", sf::Shader::CurrentTexture);
    setCommonUniforms(*mShader, size, static_cast<float>(mSky->getTimeOfDay() / 3600.0 / 24.0),
                      mSky->skyColourTexture());
    mShader->setUniform("fade", BACKGROUND_FADE);
    sf::Sprite layer(*mTexture);
    layer.setScale(LAYER_SCALE, LAYER_SCALE);
    top = size.y - layer.getGlobalBounds().height;
    return layerPositions(camera.getChunkRelativePosition().x, layer.getGlobalBounds().width, size.x);
}

void Background::render(sf::RenderTarget* target, zb::Camera* camera) {
    if (!mUseShader) return;
    float top = 0.0f;
    std::vector<float> xs = prepare(*target, *camera, top);
    // The rows above the first shown one are left out; the picture's anchor stays its top left.
    // Only where a pixel centre lies on an edge between texels (or within rounding of it) does
    // the texel it shows depend on the rounding in its triangle: the copies are then the
    // picture's own two triangles, uncut, as one sprite a copy draws them.
    const int firstRow = texelEdgesNearPixelCentres(xs) ? 0 : mFirstShownRow;
    zb::SpritePicture shown;
    sf::Vector2i picture(mTexture->getSize());
    shown.rect = sf::IntRect(0, firstRow, picture.x, picture.y - firstRow);
    shown.ay = static_cast<std::int16_t>(-firstRow);
    mCopies.begin(*target);
    for (float x : xs) mCopies.picture(*mTexture, shown, 0, x, top, LAYER_SCALE, LAYER_SCALE);
    sf::RenderStates states(mShader.get());
    if (mClearOrOpaque) {
        sf::RenderStates opaque = states;
        opaque.blendMode = sf::BlendNone;
        if (zb::drawOpaqueOrNothing(*target, [&] { mCopies.flush(opaque); })) return;
    }
    mCopies.flush(states);
}

void Background::renderOneCopyEach(sf::RenderTarget* target, zb::Camera* camera) {
    if (!mUseShader) return;
    float top = 0.0f;
    sf::Sprite layer(*mTexture);
    layer.setScale(LAYER_SCALE, LAYER_SCALE);
    for (float x : prepare(*target, *camera, top)) {
        layer.setPosition(x, top);
        target->draw(layer, mShader.get());
    }
}

}  // namespace xmas
