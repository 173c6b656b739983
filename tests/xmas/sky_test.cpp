// Sky and background, drawn into render textures with the game's real shaders and pictures.
#include "xmas/sky.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <boost/filesystem.hpp>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>

#include "zb/world/camera.h"
#include "zb/world/noise.h"
#include "zbtest/testlog.h"

namespace {

using xmas::Background;
using xmas::Sky;

// Times of day are given in seconds, so 6.0 * HOUR is 21600.
const double HOUR = 3600.0;

// Runs paint between clear and display, then copies the texture back into an image that outlives
// the render texture. The clear colour stays wherever paint leaves a pixel alone, so a test picks
// one that the drawing under test would not produce.
sf::Image draw(unsigned w, unsigned h, sf::Color clear, const std::function<void(sf::RenderTarget*)>& paint) {
    sf::RenderTexture target;
    EXPECT_TRUE(target.create(w, h));
    target.clear(clear);
    paint(&target);
    target.display();
    return target.getTexture().copyToImage();
}

// Averages (r + g + b) / 3 over the picture, giving 0 for black up to 255 for white; alpha is
// ignored. The picture must not be empty, since the sum is divided by the pixel count.
double meanBrightness(const sf::Image& image) {
    double sum = 0;
    for (unsigned y = 0; y < image.getSize().y; ++y)
        for (unsigned x = 0; x < image.getSize().x; ++x) {
            sf::Color c = image.getPixel(x, y);
            sum += (c.r + c.g + c.b) / 3.0;
        }
    return sum / (image.getSize().x * image.getSize().y);
}

// The low byte of 0x80000000 is 0, so columns 0 to 255 all lie in one chunk and the column is also
// the distance from the chunk's left edge: 128 is its middle. dx adds a fraction of a block.
zb::Camera cameraAtColumn(unsigned column, float dx) {
    return zb::Camera(zb::WorldPosition{0x80000000u + column, 0x48000007u, dx, 0.0f});
}

TEST(Sky, BothShadersCompile) {
    // Without shader support the checks below would say nothing about the files, so the test stops
    // here.
    ASSERT_TRUE(sf::Shader::isAvailable());
    for (const char* file : {"sky_shader_frag.glsl", "bg_shader_frag.glsl"}) {
        SCOPED_TRACE(file);
        sf::Shader shader;
        EXPECT_TRUE(shader.loadFromFile(file, sf::Shader::Fragment));
    }
    // Loading each file by itself first puts a failure against its file name; the two classes must
    // then report that they took their shaders into use.
    Sky sky(true);
    EXPECT_TRUE(sky.usesShader());
    EXPECT_TRUE(Background(true, &sky).usesShader());
}

TEST(Sky, StarAlphaFollowsTheTimeOfDayAndNeverDropsBelow200) {
    struct Case {
        double time;
        int alpha;
    };
    // The rows mirror about noon: one hour after the start of the day and one hour before its end
    // both give 246. Both ends of the day give 255, and the floor of 200 is already reached at
    // three hours and still holds at noon.
    const Case cases[] = {{0.0, 255},
                          {1.0 * HOUR, 246},
                          {3.0 * HOUR, 200},
                          {6.0 * HOUR, 200},
                          {Sky::TIME_AT_NOON - HOUR, 200},
                          {Sky::TIME_AT_NOON, 200},
                          {Sky::TIME_AT_NOON + HOUR, 200},
                          {23.0 * HOUR, 246},
                          {Sky::TIME_AT_MIDNIGHT, 255}};
    Sky sky(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        sky.setTimeOfDay(c.time);
        EXPECT_EQ(sky.starAlpha(), c.alpha);
    }
}

TEST(Sky, EachStarComesFromTwoRandomDraws) {
    // The same seed is set again before the Sky is built, so both sides see the same random
    // sequence. This holds as long as the constructor draws nothing before the stars and takes x
    // before y; one extra draw would shift every star after it.
    std::srand(5);
    std::vector<Sky::Star> expected;
    for (int i = 0; i < Sky::NUM_STARS; ++i) {
        float x = static_cast<float>(zb::random(-1.5, 1.5));
        float y = static_cast<float>(zb::random(-1.5, 1.5));
        // The drawn point becomes polar: x = 0.3 and y = 0.4 give radius 0.5 and an angle of about
        // 0.927.
        expected.push_back({std::sqrt(x * x + y * y), std::atan2(y, x)});
    }
    std::srand(5);
    Sky sky(true);
    ASSERT_EQ(sky.stars().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(sky.stars()[i].radius, expected[i].radius) << i;
        EXPECT_FLOAT_EQ(sky.stars()[i].angle, expected[i].angle) << i;
    }
}

// Without shaders the sky is black; a star's 2 x 2 square turns about the middle of the lower
// edge, both axes scaled by the width, and shines with the alpha of the hour.
TEST(Sky, WithoutShadersStarsTurnOnBlackAboutTheLowerMiddle) {
    const unsigned W = 400, H = 300;
    Sky sky(false);
    EXPECT_FALSE(sky.usesShader());
    for (double time : {0.0, Sky::TIME_AT_NOON, 5.0 * HOUR}) {
        SCOPED_TRACE(time);
        sky.setTimeOfDay(time);
        sf::Image image = draw(W, H, sf::Color::Red, [&](sf::RenderTarget* t) { sky.render(t, nullptr); });
        // A whole day is one full turn, so a quarter of the day adds pi / 2 to every star's angle.
        double turn = 2.0 * M_PI * time / Sky::TIME_AT_MIDNIGHT;
        int checked = 0;
        for (const Sky::Star& star : sky.stars()) {
            double a = turn + star.angle;
            // Radii are in window widths on both axes, and the added 1 moves from the square's
            // corner to its middle. Radius 0.5 at angle -pi / 2 gives x = 200 + 0 + 1 = 201 and y
            // = 300 - 200 + 1 = 101.
            double x = W / 2.0 + star.radius * std::cos(a) * W + 1.0;
            double y = H + star.radius * std::sin(a) * W + 1.0;
            // Coordinates are drawn up to 1.5 widths either way, so many stars fall outside the
            // window. Skipping them also keeps negative values away from the casts to unsigned and
            // getPixel inside the picture.
            if (x < 3 || y < 3 || x > W - 3 || y > H - 3) continue;
            sf::Color c = image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
            EXPECT_EQ(c, sf::Color(sky.starAlpha(), sky.starAlpha(), sky.starAlpha())) << x << "," << y;
            ++checked;
        }
        // Guards against a pass in which the loop above skipped nearly every star.
        EXPECT_GT(checked, 10);
        EXPECT_EQ(image.getPixel(0, 0), sf::Color::Black) << "the sky covers the old picture";
    }
}

TEST(Sky, BatchedStarsCoverTheSamePixelsAsOneSquareEach) {
    Sky sky(false);
    for (double time : {0.0, 2.5 * HOUR, Sky::TIME_AT_NOON}) {
        SCOPED_TRACE(time);
        sky.setTimeOfDay(time);
        // Both pictures are drawn at the same time of day from the same stars, so only the way of
        // drawing differs between them.
        sf::Image batched =
            draw(800, 600, sf::Color::Black, [&](sf::RenderTarget* t) { sky.renderStars(t); });
        sf::Image plain =
            draw(800, 600, sf::Color::Black, [&](sf::RenderTarget* t) { sky.renderStarsOneByOne(t); });
        int differing = 0, lit = 0;
        for (unsigned y = 0; y < 600; ++y)
            for (unsigned x = 0; x < 800; ++x) {
                // Each comparison adds 0 or 1, which makes the sums pixel counts.
                differing += batched.getPixel(x, y) != plain.getPixel(x, y);
                lit += plain.getPixel(x, y) != sf::Color::Black;
            }
        // Two pictures without stars would also match, so enough lit pixels are required first.
        EXPECT_GT(lit, 100);
        EXPECT_EQ(differing, 0);
    }
}

TEST(Sky, NightIsDarkDayIsBrightDawnAndDuskBetween) {
    Sky sky(true);
    // Sets the hour before drawing. The red clear colour has a mean of 255 / 3 = 85, which fails
    // both the night limit of 40 and the noon limit of 120, so a sky that draws nothing cannot
    // pass.
    auto brightness = [&](double time) {
        sky.setTimeOfDay(time);
        return meanBrightness(
            draw(320, 240, sf::Color::Red, [&](sf::RenderTarget* t) { sky.render(t, nullptr); }));
    };
    double night = brightness(0.0), dawn = brightness(6.0 * HOUR), noon = brightness(Sky::TIME_AT_NOON),
           dusk = brightness(18.0 * HOUR);
    EXPECT_LT(night, 40.0);
    EXPECT_GT(noon, 120.0);
    EXPECT_GT(dawn, night + 20.0);
    EXPECT_GT(dusk, night + 20.0);
    EXPECT_LT(dawn, noon);
    EXPECT_LT(dusk, noon);
}

// The sky leaves out the last rows it is told are covered, and only those: above them every pixel
// is the whole sky's, at any hour, in the game's window and a large one; in them only the stars
// are drawn.
TEST(Sky, TheSkyLeavesOutOnlyTheRowsCoveredBelow) {
    Sky sky(true);
    ASSERT_TRUE(sky.usesShader());
    const struct {
        sf::Vector2u size;
        double day;
        unsigned covered;
    } cases[] = {{{800, 600}, 0.0, 144}, {{800, 600}, 0.3, 1},     {{800, 600}, 0.8, 599},
                 {{800, 600}, 0.5, 600}, {{800, 600}, 0.75, 1000}, {{1920, 1080}, 0.995, 144}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.x << " x " << c.size.y << " at " << c.day << ", "
                                        << c.covered << " rows covered");
        sky.setTimeOfDay(c.day * Sky::TIME_AT_MIDNIGHT);
        sky.setRowsCoveredBelow(c.covered);
        sf::Image game =
            draw(c.size.x, c.size.y, sf::Color::Red, [&](sf::RenderTarget* t) { sky.render(t, nullptr); });
        sf::Image whole = draw(c.size.x, c.size.y, sf::Color::Red,
                               [&](sf::RenderTarget* t) { sky.renderThroughShader(t, nullptr); });
        const unsigned shown = c.covered < c.size.y ? c.size.y - c.covered : 0;
        int differing = 0, red = 0;
        for (unsigned y = 0; y < c.size.y; ++y)
            for (unsigned x = 0; x < c.size.x; ++x) {
                if (y < shown)
                    differing += game.getPixel(x, y) != whole.getPixel(x, y);
                else
                    red += game.getPixel(x, y) == sf::Color::Red;
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GE(red, static_cast<int>((c.size.y - shown) * c.size.x * 9 / 10));
    }
}

// Runs the statement in an empty folder holding only the named files of the game folder.
void inFolderWith(const std::vector<std::string>& files, const std::function<void()>& statement) {
    // Kept as an absolute path, because it is needed both as the source of the copies and for the
    // way back after the working folder has changed.
    boost::filesystem::path game = boost::filesystem::current_path();
    boost::filesystem::path dir = boost::filesystem::temp_directory_path() / boost::filesystem::unique_path();
    // The nested folders must exist before the copies, as copy_file does not create the parents of
    // its target.
    boost::filesystem::create_directories(dir / "core/xmas/entities/xmas");
    for (const std::string& f : files) boost::filesystem::copy_file(game / f, dir / f);
    // The pictures and shaders are opened by relative path, so changing the working folder decides
    // which of them can be found.
    boost::filesystem::current_path(dir);
    statement();
    // A failed ASSERT inside the statement returns from the statement alone, so the game folder is
    // still restored. The temporary folder is left before it is removed.
    boost::filesystem::current_path(game);
    boost::filesystem::remove_all(dir);
}

TEST(Sky, AShaderThatDoesNotLoadFallsBackSilently) {
    // Both pictures are present, so the absent shaders are the one reason left for falling back.
    inFolderWith({"xmas_skybox.png", "core/xmas/entities/xmas/bg.png"}, [] {
        Sky sky(true);
        EXPECT_FALSE(sky.usesShader());
        Background background(true, &sky);
        EXPECT_FALSE(background.usesShader());
    });
}

// A folder, a named pipe or a dangling link where a shader should be is a shader that cannot be
// read: the same silent fallback as a missing one, never an exception or a wait for a writer.
TEST(Sky, AShaderThatCannotBeReadFallsBackSilently) {
    namespace fs = boost::filesystem;
    // Each row makes one kind of unreadable entry at the path it is given; the loop below uses it
    // for both shader names.
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
    } rows[] = {
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"a named pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"a link to nothing", [](const fs::path& p) { fs::create_symlink("absent.glsl", p); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        inFolderWith({"xmas_skybox.png", "core/xmas/entities/xmas/bg.png"}, [&] {
            // Relative names land in the temporary folder, which is already the working folder
            // here.
            for (const char* shader : {"sky_shader_frag.glsl", "bg_shader_frag.glsl"}) row.make(shader);
            Sky sky(true);
            EXPECT_FALSE(sky.usesShader());
            Background background(true, &sky);
            EXPECT_FALSE(background.usesShader());
        });
    }
}

TEST(SkyDeathTest, MissingPicturesAreFatalWhenTheShadersLoad) {
    inFolderWith({"sky_shader_frag.glsl", "bg_shader_frag.glsl"}, [] {
        // The statement runs in a child process that must exit with code 1. Logging is sent to
        // stderr first, since that is where the expected message is looked for.
        EXPECT_EXIT(
            {
                zbtest::logToStderr();
                Sky sky(true);
            },
            ::testing::ExitedWithCode(1), "Check failed: loaded: Couldn't load skybox!");
    });
    // With the skybox picture present the Sky is built in the test process itself, so the exit can
    // come only from the background's missing layer.
    inFolderWith({"sky_shader_frag.glsl", "bg_shader_frag.glsl", "xmas_skybox.png"}, [] {
        Sky sky(true);
        EXPECT_EXIT(
            {
                zbtest::logToStderr();
                Background background(true, &sky);
            },
            ::testing::ExitedWithCode(1), "Check failed: loaded: Couldn't load bg layer!");
    });
}

TEST(Background, CopiesStartOneChunkFractionOfAPictureLeftAndCoverTheWidth) {
    struct Case {
        float cx, layerWidth, targetWidth;
        float first;
        std::size_t copies;
    };
    // The first copy starts at -cx / 256 * layerWidth: cx 128 gives -256, and 255.5 gives -511.
    // Further copies follow one width apart while they start left of the target's right edge, so
    // -256, 256 and 768 make three for a width of 800. A width of 1024 is filled exactly by two,
    // and 1025 needs a third.
    const Case cases[] = {
        {0.0f, 512.0f, 800.0f, 0.0f, 2},      {128.0f, 512.0f, 800.0f, -256.0f, 3},
        {255.5f, 512.0f, 800.0f, -511.0f, 3}, {128.0f, 512.0f, 3000.0f, -256.0f, 7},
        {0.0f, 512.0f, 1024.0f, 0.0f, 2},     {0.0f, 512.0f, 1025.0f, 0.0f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cx " << c.cx << " width " << c.targetWidth);
        std::vector<float> xs = Background::layerPositions(c.cx, c.layerWidth, c.targetWidth);
        ASSERT_EQ(xs.size(), c.copies);
        EXPECT_FLOAT_EQ(xs.front(), c.first);
        EXPECT_LT(xs.back(), c.targetWidth);
        EXPECT_GE(xs.back() + c.layerWidth, c.targetWidth);
    }
}

// The picture's bottom rows are opaque snow, so a covered window has no gap along its lower edge.
TEST(Background, AWindowSeveralPicturesWideIsCoveredAndHalfAPictureShiftsAtMidChunk) {
    Sky sky(true);
    Background background(true, &sky);
    sf::Texture layer;
    ASSERT_TRUE(layer.loadFromFile("core/xmas/entities/xmas/bg.png"));
    // A copy on screen is twice the picture's width. The extra 37 columns make the window end
    // inside a copy rather than on a seam.
    const unsigned sw = layer.getSize().x * 2, W = sw * 4 + 37, H = 400;
    zb::Camera start = cameraAtColumn(0, 0.0f), middle = cameraAtColumn(128, 0.0f);
    sf::Image atStart =
        draw(W, H, sf::Color::Transparent, [&](sf::RenderTarget* t) { background.render(t, &start); });
    sf::Image atMiddle =
        draw(W, H, sf::Color::Transparent, [&](sf::RenderTarget* t) { background.render(t, &middle); });
    for (unsigned x = 0; x < W; ++x) ASSERT_EQ(atMiddle.getPixel(x, H - 1).a, 255) << "column " << x;
    int matching = 0, compared = 0;
    // Looks at the lowest rows, as high as the doubled picture. The subtraction is unsigned, so
    // the picture may be at most 200 pixels high for this window.
    for (unsigned y = H - 2 * layer.getSize().y; y < H; y += 3)
        for (unsigned x = 0; x + sw / 2 < W; x += 3) {
            // Column 128 is half a chunk, so the layer stands half a copy further left: what is at
            // x now was at x + sw / 2 at the start. The loop bound keeps that second column inside
            // the window.
            matching += atMiddle.getPixel(x, y).a == atStart.getPixel(x + sw / 2, y).a;
            ++compared;
        }
    // The shader lights by window position, so the outline (alpha) is what must match.
    EXPECT_EQ(matching, compared) << "the middle-of-chunk layer is the start layer moved half a copy left";
}

int differingPixels(const sf::Image& a, const sf::Image& b) {
    EXPECT_EQ(a.getSize(), b.getSize());
    int differing = 0;
    for (unsigned y = 0; y < a.getSize().y; ++y)
        for (unsigned x = 0; x < a.getSize().x; ++x) differing += a.getPixel(x, y) != b.getPixel(x, y);
    return differing;
}

// At the camera's column, as the game draws them: the sky, leaving out the rows the layer covers,
// and the layer in one call; the plain way: the sky through its shader over the whole target and
// the layer one sprite a copy, blended; and that sky alone.
struct SkyWithLayer {
    sf::Image inOneCall, oneCopyEach, skyAlone;
};

SkyWithLayer drawSkyWithLayer(Sky& sky, Background& background, sf::Vector2u size, float cx) {
    zb::Camera camera = cameraAtColumn(static_cast<unsigned>(cx), cx - std::floor(cx));
    sky.setRowsCoveredBelow(background.opaqueRowsAtBottom());
    auto drawn = [&](void (Sky::*skyWay)(sf::RenderTarget*, zb::Camera*),
                     void (Background::*layer)(sf::RenderTarget*, zb::Camera*)) {
        return draw(size.x, size.y, sf::Color::Red, [&](sf::RenderTarget* t) {
            (sky.*skyWay)(t, nullptr);
            if (layer) (background.*layer)(t, &camera);
        });
    };
    return {drawn(&Sky::render, &Background::render),
            drawn(&Sky::renderThroughShader, &Background::renderOneCopyEach),
            drawn(&Sky::renderThroughShader, nullptr)};
}

// The copies in one call, their wholly transparent top rows left out, give the pixels of one
// sprite a copy at any hour and scroll, in the game's window and a large one; also where the
// texel edges pass through pixel centres (a copy's left edge half a pixel off the grid), or near.
// The game's picture is wholly clear or wholly opaque pixel by pixel, so its copies are drawn
// with the alpha test in place of blending, and its bottom rows are opaque through, so the sky
// leaves them out.
TEST(Background, TheLayerInOneCallGivesTheOneCopyEachPixels) {
    Sky sky(true);
    Background background(true, &sky);
    ASSERT_TRUE(background.pictureClearOrOpaque());
    ASSERT_GT(background.opaqueRowsAtBottom(), 100u);
    const struct {
        sf::Vector2u size;
        double day;
        float cx;
    } cases[] = {{{800, 600}, 0.0, 0.0f},
                 {{800, 600}, 0.25, 37.3f},
                 {{800, 600}, 0.3, 128.25f},  // texel edges on pixel centres
                 {{800, 600}, 0.3, 128.25f + 1.0f / 256.0f},
                 {{800, 600}, 0.3, 128.25f + 1.0f / 32.0f},
                 {{800, 600}, 0.5, 200.61f},
                 {{800, 600}, 0.75, 255.9f},
                 {{800, 600}, 0.995, 91.125f},
                 {{1920, 1080}, 0.3, 12.75f},
                 {{1920, 1080}, 0.5, 128.0f},
                 {{1920, 1080}, 0.8, 240.37f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.size.x << " x " << c.size.y << " at " << c.day << ", cx " << c.cx);
        sky.setTimeOfDay(c.day * Sky::TIME_AT_MIDNIGHT);
        SkyWithLayer drawn = drawSkyWithLayer(sky, background, c.size, c.cx);
        EXPECT_GT(differingPixels(drawn.oneCopyEach, drawn.skyAlone), static_cast<int>(c.size.x * 100))
            << "the layer shows";
        EXPECT_EQ(differingPixels(drawn.inOneCall, drawn.oneCopyEach), 0);
    }
}

// A picture with a pixel neither clear nor opaque is blended as the plain way blends it; below
// the half-transparent row only the last row is opaque through.
TEST(Background, APictureWithHalfTransparentPixelsIsBlended) {
    sf::Image picture;
    ASSERT_TRUE(picture.loadFromFile("core/xmas/entities/xmas/bg.png"));
    const sf::Vector2u size = picture.getSize();
    for (unsigned x = 0; x < size.x; x += 5) picture.setPixel(x, size.y - 2, sf::Color(250, 10, 10, 128));
    inFolderWith({"sky_shader_frag.glsl", "bg_shader_frag.glsl", "xmas_skybox.png"}, [&] {
        ASSERT_TRUE(picture.saveToFile("core/xmas/entities/xmas/bg.png"));
        Sky sky(true);
        sky.setTimeOfDay(0.5 * Sky::TIME_AT_MIDNIGHT);
        Background background(true, &sky);
        EXPECT_FALSE(background.pictureClearOrOpaque());
        EXPECT_EQ(background.opaqueRowsAtBottom(), 2u);
        SkyWithLayer drawn = drawSkyWithLayer(sky, background, {800, 600}, 64.5f);
        EXPECT_EQ(differingPixels(drawn.inOneCall, drawn.oneCopyEach), 0);
    });
}

TEST(Background, NothingIsDrawnWithoutShaders) {
    Sky sky(false);
    Background background(false, &sky);
    EXPECT_FALSE(background.usesShader());
    zb::Camera camera = cameraAtColumn(10, 0.5f);
    // Blue stands for the old picture; finding it unchanged at the sampled points shows that
    // render left the target alone.
    sf::Image image =
        draw(300, 200, sf::Color::Blue, [&](sf::RenderTarget* t) { background.render(t, &camera); });
    for (unsigned y = 0; y < 200; y += 7)
        for (unsigned x = 0; x < 300; x += 7) ASSERT_EQ(image.getPixel(x, y), sf::Color::Blue);
}

}  // namespace
