/*
 * Checks how a texture manager loads PNG files, hands textures out by id, masks magenta and
 * reloads in place. Each test writes images into a temporary root of its own, points a manager at
 * it, adds files by relative path and reads the pixels back from the texture. The reload tests
 * share one edited sheet and one check of it, so a reload from disk and a reload from a given
 * image are held to the same result. Failures that end the process are run in a child, which
 * builds its own manager.
 */
#include "zb/renderer/texturemanager.h"

#include <gtest/gtest.h>

#include "zbtest/glcontext.h"
#include "zbtest/logcapture.h"
#include "zbtest/temproot.h"
#include "zbtest/testlog.h"

namespace {

using zb::InvalidID;
using zbtest::TempRoot;

const sf::Color MAGENTA(255, 0, 255, 255);

// Exposes the slots so a test can leave one empty.
struct Textures : zbtest::GlContext, zb::TextureManager {
    // Bases are built in the order listed, so the GlContext base exists before the TextureManager
    // base and outlives it.
    explicit Textures(const TempRoot& root) { setRootPath(root.dir()); }
    // The null entry uses up the next id, so that id is in range and still has no texture behind
    // it.
    void addEmptySlot() { mResources.push_back(nullptr); }
};

// Keeps id and pointer of each notification in order, so a test can check how many came as well as
// what they carried.
struct Recorder : zb::ResourceManagerListener<sf::Texture> {
    void onResourceChanged(unsigned id, sf::Texture* texture) override { calls.emplace_back(id, texture); }
    std::vector<std::pair<unsigned, sf::Texture*>> calls;
};

// Boost streams a path in quotes with & as the escape character, so an & in it comes out doubled.
// This helper escapes nothing and fits only paths that hold neither an & nor a quote.
std::string quoted(const boost::filesystem::path& p) { return "\"" + p.string() + "\""; }

// The edited sheet of the reload tests: 3 x 1, blue with a magenta pixel at the right.
sf::Image editedSheet() {
    // The size differs from the 2 x 2 files it replaces, so a reload that kept the old dimensions
    // would be noticed.
    sf::Image image;
    image.create(3, 1, sf::Color::Blue);
    image.setPixel(2, 0, MAGENTA);
    return image;
}

// The texture shows the edited sheet, its magenta made transparent, still unsmoothed.
void expectShowsEditedSheet(const sf::Texture& texture) {
    sf::Image shown = texture.copyToImage();
    // getPixel does not check its coordinates, so a wrong size has to stop the check before pixel
    // 2 is read. The ASSERT leaves only this function; the calling test goes on.
    ASSERT_EQ(shown.getSize(), sf::Vector2u(3, 1));
    EXPECT_EQ(shown.getPixel(0, 0), sf::Color::Blue);
    // Only alpha is compared, which leaves open what colour lies under a fully transparent pixel.
    EXPECT_EQ(shown.getPixel(2, 0).a, 0);
    EXPECT_FALSE(texture.isSmooth());
}

// Three kinds of missing id have to share one texture: InvalidID, an id whose slot is null and an
// id beyond the last slot. With a at 0, the empty slot is 1 and the first id past the end is 2.
TEST(TextureManager, MissingIdsGiveTheMagentaNullTexture) {
    TempRoot root;
    root.png("a.png", 2, 2, sf::Color::Green);
    Textures textures(root);
    unsigned a = textures.add("a.png");
    textures.addEmptySlot();
    sf::Texture* null = textures.get(InvalidID);
    ASSERT_NE(null, nullptr);
    EXPECT_EQ(textures.get(a + 1), null) << "empty slot";
    EXPECT_EQ(textures.get(a + 2), null) << "past the end";
    // Without this, a manager that gave the null texture for every id would pass the checks above.
    EXPECT_NE(textures.get(a), null);

    sf::Image pixels = null->copyToImage();
    ASSERT_EQ(pixels.getSize(), sf::Vector2u(8, 8));
    for (unsigned y = 0; y < 8; ++y)
        for (unsigned x = 0; x < 8; ++x) ASSERT_EQ(pixels.getPixel(x, y), MAGENTA) << x << "," << y;
}

// Both files exist on disk, so the refusal comes from the extension and not from a failed read. It
// is reported by InvalidID and an ERROR line, and the process goes on.
TEST(TextureManager, OnlyLowerCasePngIsAccepted) {
    TempRoot root;
    root.png("r&d.PNG", 2, 2, sf::Color::Green);
    root.png("sheet.jpg", 2, 2, sf::Color::Green);
    Textures textures(root);
    zbtest::LogCapture log;
    EXPECT_EQ(textures.add("r&d.PNG"), InvalidID);
    EXPECT_EQ(textures.add("sheet.jpg"), InvalidID);
    // The single & of r&d.PNG is logged doubled, which quoted() would not do, so the expected text
    // is spelled out.
    EXPECT_TRUE(log.hasLine("ERROR", "Image \"" + (root / "r&&d.PNG").string() + "\" in unacceptable format"))
        << log.text();
    EXPECT_TRUE(log.hasLine("ERROR", "Image " + quoted(root / "sheet.jpg") + " in unacceptable format"));
    // A refused file takes up neither a slot nor a path entry.
    EXPECT_TRUE(textures.getAllResources().empty());
    EXPECT_TRUE(textures.getPathIds().empty());
}

// add does not reuse an earlier load of the same path: ids 0 and 1 hold separate textures, while
// the path map keeps only the newer id.
TEST(TextureManager, SamePathTwiceLoadsTwiceAndMapsToTheSecond) {
    TempRoot root;
    root.png("a.png", 2, 2, sf::Color::Green);
    Textures textures(root);
    // Asking for a path does not load it, as the add below still gets id 0.
    EXPECT_EQ(textures.getId("a.png"), InvalidID);
    EXPECT_EQ(textures.add("a.png"), 0u);
    EXPECT_EQ(textures.add("a.png"), 1u);
    EXPECT_EQ(textures.getId("a.png"), 1u);
    EXPECT_NE(textures.get(0), textures.get(1));
    EXPECT_NE(textures.get(0), textures.get(InvalidID));
    EXPECT_EQ(textures.getAllResourcePaths().size(), 1u);
    EXPECT_EQ(textures.getId("b.png"), InvalidID);
}

TEST(TextureManager, PathsAreListedInPathOrder) {
    TempRoot root;
    for (const char* name : {"b.png", "a.png", "a/z.png"}) root.png(name, 1, 1, sf::Color::Green);
    Textures textures(root);
    // b.png is added twice and must still be listed once.
    for (const char* name : {"b.png", "a.png", "a/z.png", "b.png"}) textures.add(name);
    // Element by element "a" sorts before "a.png", although '/' sorts after '.' in a string.
    std::vector<boost::filesystem::path> expected{"a/z.png", "a.png", "b.png"};
    EXPECT_EQ(textures.getAllResourcePaths(), expected);
}

// The mask has to match in all four channels. Pixel 2 has the colour of magenta at alpha 128 and
// pixel 3 has green 1 instead of 0, so both must come back unchanged.
TEST(TextureManager, OnlyOpaqueMagentaBecomesTransparent) {
    TempRoot root;
    sf::Image image;
    image.create(4, 1, sf::Color::Green);
    image.setPixel(1, 0, MAGENTA);
    image.setPixel(2, 0, sf::Color(255, 0, 255, 128));
    image.setPixel(3, 0, sf::Color(255, 1, 255, 255));
    root.png("mask.png", image);
    Textures textures(root);
    sf::Texture* texture = textures.get(textures.add("mask.png"));
    EXPECT_FALSE(texture->isSmooth());
    sf::Image loaded = texture->copyToImage();
    EXPECT_EQ(loaded.getPixel(0, 0), sf::Color::Green);
    EXPECT_EQ(loaded.getPixel(1, 0).a, 0);
    EXPECT_EQ(loaded.getPixel(2, 0), sf::Color(255, 0, 255, 128));
    EXPECT_EQ(loaded.getPixel(3, 0), sf::Color(255, 1, 255, 255));
}

TEST(TextureManager, FileChangedReloadsInPlaceAndTellsListeners) {
    TempRoot root;
    root.png("a.png", 2, 2, sf::Color::Green);
    root.png("b.png", 2, 2, sf::Color::Green);
    Textures textures(root);
    // Takes id 0, so that b.png gets id 1 and a reload that changed or reported the wrong slot
    // would fail.
    textures.add("a.png");
    unsigned id = textures.add("b.png");
    sf::Texture* before = textures.get(id);
    Recorder recorder;
    // Listening starts after both files are loaded, so the one recorded call can only come from
    // the reload.
    textures.addListener(&recorder);

    root.png("b.png", editedSheet());
    zbtest::LogCapture log;
    textures.fileChanged("b.png");

    EXPECT_EQ(textures.getId("b.png"), id);
    // The pointer has to survive the reload, because sprites hold a pointer to their texture and
    // would otherwise dangle.
    EXPECT_EQ(textures.get(id), before);
    expectShowsEditedSheet(*before);
    EXPECT_TRUE(log.hasLine("INFO", "Reloading " + quoted(root / "b.png"))) << log.text();
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0], std::make_pair(id, before));
}

TEST(TextureManager, ReloadPutsTheImageGivenInPlaceWithoutReadingTheFile) {
    TempRoot root;
    root.png("a.png", 2, 2, sf::Color::Green);
    Textures textures(root);
    unsigned id = textures.add("a.png");
    sf::Texture* before = textures.get(id);
    Recorder recorder;
    textures.addListener(&recorder);
    // The file can no longer be decoded, so a reload that read it would end the process.
    root.write("a.png", "saved again, half written");

    sf::Image read = editedSheet();
    zbtest::LogCapture log;
    // These differ from the loaded path in case, in name or by the missing extension. A path has
    // to match exactly, and one that does not is ignored rather than loaded as new.
    for (const char* path : {"a.PNG", "other.png", "a"}) textures.reload(path, read);
    EXPECT_TRUE(recorder.calls.empty()) << "no texture came from those";
    textures.reload("a.png", read);

    EXPECT_EQ(textures.get(id), before);
    expectShowsEditedSheet(*before);
    // First and last position agree if the word occurs once or not at all, and the next check
    // rules out the latter. So the ignored paths logged no reload.
    EXPECT_EQ(log.text().find("Reloading"), log.text().rfind("Reloading")) << log.text();
    EXPECT_TRUE(log.hasLine("INFO", "Reloading " + quoted(root / "a.png"))) << log.text();
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0], std::make_pair(id, before));
}

TEST(TextureManager, FileChangedIgnoresPathsNoTextureCameFrom) {
    TempRoot root;
    root.png("a.png", 2, 2, sf::Color::Green);
    // Exists beside a.png, given a file system that tells case apart, so it is ignored because of
    // its path and not because it is missing.
    root.png("a.PNG", 2, 2, sf::Color::Green);
    root.png("other.png", 2, 2, sf::Color::Green);
    Textures textures(root);
    textures.add("a.png");
    Recorder recorder;
    textures.addListener(&recorder);
    zbtest::LogCapture log;
    for (const char* path : {"a.PNG", "other.png", "a", "missing.png"}) textures.fileChanged(path);
    EXPECT_TRUE(recorder.calls.empty());
    // Unknown paths are dropped without a log line, even missing.png, whose read would have
    // failed.
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(textures.get(0)->copyToImage().getPixel(0, 0), sf::Color::Green);
}

TEST(TextureManagerDeath, UnreadablePngIsFatal) {
    TempRoot root;
    root.write("broken.png", "not a picture");
    // EXPECT_EXIT matches what the child writes to standard error, so the log is sent there before
    // the manager is used.
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            zbtest::graphicsMessagesToStdout();
            Textures(root).add("missing.png");
        },
        ::testing::ExitedWithCode(1),
        zbtest::fatalLine("Check failed: success: Error loading " + quoted(root / "missing.png")));
    // This file exists but is no image; it has to give the same message as the missing one.
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            zbtest::graphicsMessagesToStdout();
            Textures(root).add("broken.png");
        },
        ::testing::ExitedWithCode(1),
        zbtest::fatalLine("Check failed: success: Error loading " + quoted(root / "broken.png")));
}

TEST(TextureManagerDeath, UnreadableReloadIsFatal) {
    TempRoot root;
    root.png("a.png", 2, 2, sf::Color::Green);
    root.png("wide.png", 2, 2, sf::Color::Green);
    // The first load succeeds in the child and the file is spoilt only then, so the failure
    // belongs to the reload. Its message says reloading where add says loading.
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            zbtest::graphicsMessagesToStdout();
            Textures textures(root);
            textures.add("a.png");
            root.write("a.png", "half written");
            textures.fileChanged("a.png");
        },
        ::testing::ExitedWithCode(1),
        zbtest::fatalLine("Check failed: success: Error reloading " + quoted(root / "a.png")));
    // Wider than any texture the graphics driver can hold: the image loads, the texture refuses it.
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            zbtest::graphicsMessagesToStdout();
            Textures textures(root);
            textures.add("wide.png");
            root.png("wide.png", sf::Texture::getMaximumSize() + 1, 1, sf::Color::Green);
            textures.fileChanged("wide.png");
        },
        ::testing::ExitedWithCode(1), zbtest::fatalLine("Check failed: success: "));
}

}  // namespace
