// The game installed from source into a temporary prefix: its layout, started by its launcher
// from anywhere, and listed by its desktop entry with its icons.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SFML/Graphics/Image.hpp>
#include <boost/filesystem.hpp>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "launchcheck.h"
#include "zbtest/temproot.h"

namespace fs = boost::filesystem;

namespace {

// Each test runs the build's cmake install step into a prefix inside its own temporary root, so a
// test may move or copy that tree without affecting the next. The first tests only read the tree:
// they compare it with the build's game folder and look at the font link, the desktop entry and
// the icons. The last two start the launcher, once with the whole game present and then with parts
// of it removed. The path constants name places below a prefix and are joined to the original, the
// moved or the copied one.
const std::string GAME_FOLDER = std::string(ZB_INSTALL_DATADIR) + "/zorbin-xmas";
const std::string PROGRAM = std::string(ZB_INSTALL_LIBEXECDIR) + "/zorbin-xmas/zorbin_xmas";
const std::string LAUNCHER = std::string(ZB_INSTALL_BINDIR) + "/zorbin-xmas";
// Shared by the desktop entry and transparency tests. The table of pixel sides further down
// repeats these sizes, so a new size belongs in both.
const unsigned ICON_SIZES[] = {16, 24, 32, 48, 64, 128, 256};

using zbtest::contents;
using zbtest::filesBelow;
using zbtest::quoted;
using zbtest::shell;
using zbtest::Shell;

// Splits each line at its first '=', so a value may itself contain one. Group headers are skipped
// for lack of an '=', and groups are not kept apart: a key that appears twice keeps its last
// value.
std::map<std::string, std::string> desktopKeys(const fs::path& entry) {
    std::map<std::string, std::string> keys;
    std::ifstream in(entry.string());
    for (std::string line; std::getline(in, line);) {
        auto equals = line.find('=');
        if (equals != std::string::npos) keys[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return keys;
}

class InstalledGame : public ::testing::Test {
protected:
    void SetUp() override {
        Shell install =
            shell(std::string(ZB_CMAKE_COMMAND) + " --install " ZB_BUILD_DIR " --prefix " + quoted(prefix));
        // A fatal failure here keeps the test body from running on a half-installed prefix.
        ASSERT_EQ(install.status, 0) << install.output;
    }

    zbtest::TempRoot root;
    // Initialised from `root`, so it must stay declared after it.
    fs::path prefix = root / "prefix";
};

TEST_F(InstalledGame, HoldsEveryFileOfTheGameFolder) {
    const fs::path built = ZB_GAME_DIR;
    // The files the program opens by name; the scripts and sheets are whatever the build assembled.
    for (const char* named :
         {"zorbin_xmas", "data/BAVARG_.TTF", "sky_shader_frag.glsl", "bg_shader_frag.glsl", "xmas_skybox.png",
          "core/xmas/entities/xmas/bg.png", "core/main.lua", "core/xmas/main.lua"})
        ASSERT_TRUE(fs::is_regular_file(built / named)) << named << " is missing from " << built;

    // The executable goes to its own folder; the game folder holds the data alone.
    const fs::path installed = prefix / GAME_FOLDER;
    std::set<std::string> dataFiles = filesBelow(built);
    dataFiles.erase("zorbin_xmas");
    // Comparing whole sets catches stray installed files as well as missing ones.
    EXPECT_EQ(filesBelow(installed), dataFiles);
    for (const std::string& file : dataFiles)
        EXPECT_TRUE(contents(installed / file) == contents(built / file)) << file << " differs";
    EXPECT_EQ(access((prefix / PROGRAM).c_str(), X_OK), 0) << PROGRAM;
}

TEST_F(InstalledGame, FontLinksToTheSystemsDejaVuFile) {
    fs::path font = prefix / GAME_FOLDER / "data/BAVARG_.TTF";
    ASSERT_TRUE(fs::is_symlink(font));
    // Reads the link's stored target without following it, and compares only the folder, leaving
    // the file name open.
    EXPECT_EQ(fs::read_symlink(font).parent_path(), fs::path("/usr/share/fonts/truetype/dejavu"));
}

TEST_F(InstalledGame, DesktopEntryIsValidAndNamesTheLauncherAndIcon) {
    fs::path entry = prefix / ZB_INSTALL_DATADIR / "applications/zorbin-xmas.desktop";
    Shell validate = shell("desktop-file-validate " + quoted(entry));
    EXPECT_EQ(validate.status, 0) << validate.output;
    EXPECT_EQ(validate.output, "") << "warnings and hints count too";

    std::map<std::string, std::string> keys = desktopKeys(entry);
    EXPECT_EQ(keys["Type"], "Application");
    // The added ';' lets Game match in first place too: "Game;ArcadeGame;" becomes
    // ";Game;ArcadeGame;". Searching with both separators keeps "ArcadeGame;" alone from matching.
    EXPECT_NE((";" + keys["Categories"]).find(";Game;"), std::string::npos) << keys["Categories"];
    // The whole Exec value is taken as a file name in the launcher's folder, so arguments after it
    // would fail this check.
    EXPECT_EQ(access((prefix / ZB_INSTALL_BINDIR / keys["Exec"]).c_str(), X_OK), 0) << keys["Exec"];
    for (unsigned size : ICON_SIZES) {
        std::string square = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_TRUE(fs::is_regular_file(prefix / ZB_INSTALL_DATADIR / "icons/hicolor" / square / "apps" /
                                        (keys["Icon"] + ".png")))
            << square << " icon " << keys["Icon"];
    }
}

sf::Image loadIcon(const fs::path& prefix, unsigned size) {
    std::string square = std::to_string(size) + "x" + std::to_string(size);
    sf::Image icon;
    icon.loadFromFile(
        (prefix / ZB_INSTALL_DATADIR / "icons/hicolor" / square / "apps/zorbin-xmas.png").string());
    return icon;
}

TEST_F(InstalledGame, IconsAreTransparentSquaresWithThePictureInside) {
    for (unsigned size : ICON_SIZES) {
        SCOPED_TRACE(size);
        sf::Image icon = loadIcon(prefix, size);
        // Must stop the test on a mismatch: the loops below run to the nominal size and getPixel
        // does not check its range. It also catches an icon that failed to load, whose size is 0
        // by 0.
        ASSERT_EQ(icon.getSize(), sf::Vector2u(size, size));
        unsigned painted = 0, magenta = 0, blended = 0;
        for (unsigned y = 0; y < size; ++y)
            for (unsigned x = 0; x < size; ++x) {
                sf::Color c = icon.getPixel(x, y);
                painted += c.a > 0;
                // Counted whatever the alpha, so a transparent pixel that kept the magenta colour
                // fails too.
                magenta += c.r == 255 && c.g == 0 && c.b == 255;
                blended += c.a != 0 && c.a != 255;
            }
        EXPECT_EQ(magenta, 0u) << "the drawings' undrawn colour must become transparent";
        EXPECT_EQ(blended, 0u) << "a resampled icon has half-transparent edges";
        EXPECT_EQ(icon.getPixel(0, 0).a, 0);
        EXPECT_EQ(icon.getPixel(size - 1, 0).a, 0);
        // At size 16 the bound is 256 / 8 = 32, so at least 33 pixels must be painted.
        EXPECT_GT(painted, size * size / 8) << "the picture is missing or tiny";
    }
}

// The side of the squares of one colour that an icon is made of: 1 for an icon drawn pixel by
// pixel at its size, 2 for a drawing shown with doubled pixels, and so on.
unsigned drawnPixelSide(const sf::Image& icon) {
    unsigned size = icon.getSize().x;
    // Goes from large to small because an icon made of 4-pixel squares is also uniform at 2; the
    // first match is the true side.
    for (unsigned side = size; side > 1; --side) {
        if (size % side != 0) continue;
        bool uniform = true;
        for (unsigned y = 0; y < size && uniform; ++y)
            for (unsigned x = 0; x < size && uniform; ++x)
                uniform = icon.getPixel(x, y) == icon.getPixel(x - x % side, y - y % side);
        if (uniform) return side;
    }
    return 1;
}

TEST_F(InstalledGame, EachIconSizeUpTo64IsDrawnForItsSize) {
    // Above the largest drawing (64), a size shows it with whole enlarged pixels.
    const struct {
        unsigned size, pixelSide;
    } cases[] = {{16, 1}, {24, 1}, {32, 1}, {48, 1}, {64, 1}, {128, 2}, {256, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // Equality also rejects a small icon made by enlarging: a 24-pixel drawing doubled to 48
        // would give 2 instead of 1.
        EXPECT_EQ(drawnPixelSide(loadIcon(prefix, c.size)), c.pixelSide);
    }
}

TEST_F(InstalledGame, LauncherStartsTheGameFromAnyFolderAfterThePrefixMoved) {
    // Moved after installing and reached through a symlink, as from ~/.local/bin.
    fs::path moved = root / "moved";
    // After the rename nothing is left at the old prefix, so a launcher relying on that path would
    // fail.
    fs::rename(prefix, moved);
    fs::create_directories(root / "links");
    fs::create_directories(root / "elsewhere");
    fs::create_symlink(moved / LAUNCHER, root / "links/zorbin-xmas");
    zbtest::expectLauncherRunsGame(root / "elsewhere", {(root / "links/zorbin-xmas").string()});
}

TEST_F(InstalledGame, LauncherWithoutItsGameSaysWhatIsMissing) {
    // A copy of the prefix with one part of the game taken away.
    const struct { std::string removed; } cases[] = {{GAME_FOLDER}, {PROGRAM}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removed);
        fs::path copy = root / "copy";
        // The second case needs this: cp would put the tree inside an existing `copy` folder
        // instead of creating it under that name.
        fs::remove_all(copy);
        Shell copied = shell("cp -a " + quoted(prefix) + " " + quoted(copy));
        ASSERT_EQ(copied.status, 0) << copied.output;
        fs::remove_all(copy / c.removed);
        Shell run = shell(quoted(copy / LAUNCHER));
        EXPECT_EQ(run.status, 1);
        // Only `copy` is made canonical, since the removed part no longer exists and could not be
        // resolved. The launcher is expected to print the resolved path, and this as its entire
        // output.
        EXPECT_EQ(run.output, "zorbin-xmas: the game is not installed: " +
                                  (fs::canonical(copy) / c.removed).string() + " is missing\n");
    }
}

}  // namespace
