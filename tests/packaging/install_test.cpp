// The game as players get it: installed into a temporary prefix, started by its launcher from
// anywhere, listed by its desktop entry with its icons, and packed into a .deb that apt installs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SFML/Graphics/Image.hpp>
#include <boost/filesystem.hpp>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "support/gameprocess.h"
#include "support/privatedisplay.h"
#include "support/temproot.h"
#include "support/x11window.h"

namespace fs = boost::filesystem;

namespace {

const std::string GAME_FOLDER = std::string(ZB_INSTALL_DATADIR) + "/zorbin-xmas";
const std::string LAUNCHER = std::string(ZB_INSTALL_BINDIR) + "/zorbin-xmas";
const unsigned ICON_SIZES[] = {16, 32, 48, 64, 128, 256};
// Written once the game has found its Lua module in its working directory and starts loading.
const char* const STARTED_LINE = "): Loading resource scripts\n";

struct Shell {
    int status;
    std::string output;
};

// Runs `command` with sh, stdout and stderr together.
Shell shell(const std::string& command) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return {-1, "popen failed"};
    std::string output;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

std::string contents(const fs::path& file) {
    std::ifstream in(file.string(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Relative paths of the files below `dir`, symlinks followed.
std::set<std::string> filesBelow(const fs::path& dir) {
    std::set<std::string> files;
    for (fs::recursive_directory_iterator it(dir), end; it != end; ++it)
        if (fs::is_regular_file(it->path())) files.insert(it->path().lexically_relative(dir).string());
    return files;
}

std::map<std::string, std::string> desktopKeys(const fs::path& entry) {
    std::map<std::string, std::string> keys;
    std::ifstream in(entry.string());
    for (std::string line; std::getline(in, line);) {
        auto equals = line.find('=');
        if (equals != std::string::npos) keys[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return keys;
}

// The package names of a Depends field ("a (>= 1), b" gives a and b).
std::set<std::string> packageNames(const std::string& depends) {
    std::set<std::string> names;
    std::istringstream items(depends);
    for (std::string item; std::getline(items, item, ',');) {
        std::istringstream words(item);
        std::string name;
        if (words >> name) names.insert(name);
    }
    return names;
}

bool waitForLog(const zbtest::GameProcess& game, const std::string& text, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (game.log().find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// Polls for the game's window while the game still runs.
Window waitForWindow(zbtest::X11Session& x, zbtest::GameProcess& game, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (game.running() && std::chrono::steady_clock::now() < deadline)
        if (Window window = x.findWindow("Zorbin's Xmas", 0.1)) return window;
    return 0;
}

// Starts `launcher` in `workDir` on a display of its own, waits for its window and start-up line,
// then closes it as a window manager does. The close request is read by the frame loop, so a
// clean exit after it means the game ran frames.
void expectLauncherRunsGame(const fs::path& workDir, const std::string& launcher) {
    zbtest::PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << "Xvfb did not start (package xvfb)";
    zbtest::X11Session x;
    ASSERT_TRUE(x.ok()) << "cannot reach the private display " << display.name();
    zbtest::GameProcess game(workDir.string(), {launcher});
    Window window = waitForWindow(x, game, 30.0);
    ASSERT_NE(window, 0u) << game.log();
    EXPECT_TRUE(waitForLog(game, STARTED_LINE, 30.0)) << game.log();
    x.requestClose(window);
    EXPECT_EQ(game.wait(30.0), 0) << game.log();
    EXPECT_EQ(game.log().find("FATAL"), std::string::npos) << game.log();
}

class InstalledGame : public ::testing::Test {
protected:
    void SetUp() override {
        Shell install =
            shell(std::string(ZB_CMAKE_COMMAND) + " --install " ZB_BUILD_DIR " --prefix " + quoted(prefix));
        ASSERT_EQ(install.status, 0) << install.output;
    }

    zbtest::TempRoot root;
    fs::path prefix = root / "prefix";
};

TEST_F(InstalledGame, HoldsEveryFileOfTheGameFolder) {
    const fs::path built = ZB_GAME_DIR;
    // The files the program opens by name; the scripts and sheets are whatever the build assembled.
    for (const char* named :
         {"zorbin_xmas", "data/BAVARG_.TTF", "sky_shader_frag.glsl", "bg_shader_frag.glsl", "xmas_skybox.png",
          "core/xmas/entities/xmas/bg.png", "core/main.lua", "core/xmas/main.lua"})
        ASSERT_TRUE(fs::is_regular_file(built / named)) << named << " is missing from " << built;

    const fs::path installed = prefix / GAME_FOLDER;
    std::set<std::string> builtFiles = filesBelow(built);
    EXPECT_EQ(filesBelow(installed), builtFiles);
    for (const std::string& file : builtFiles) {
        // Installing rewrites the executable's run path; its bytes may differ.
        if (file == "zorbin_xmas") continue;
        EXPECT_TRUE(contents(installed / file) == contents(built / file)) << file << " differs";
    }
    EXPECT_EQ(access((installed / "zorbin_xmas").c_str(), X_OK), 0);
}

TEST_F(InstalledGame, FontLinksToTheSystemsDejaVuFile) {
    fs::path font = prefix / GAME_FOLDER / "data/BAVARG_.TTF";
    ASSERT_TRUE(fs::is_symlink(font));
    EXPECT_EQ(fs::read_symlink(font).parent_path(), fs::path("/usr/share/fonts/truetype/dejavu"));
}

TEST_F(InstalledGame, DesktopEntryIsValidAndNamesTheLauncherAndIcon) {
    fs::path entry = prefix / ZB_INSTALL_DATADIR / "applications/zorbin-xmas.desktop";
    Shell validate = shell("desktop-file-validate " + quoted(entry));
    EXPECT_EQ(validate.status, 0) << validate.output;
    EXPECT_EQ(validate.output, "") << "warnings and hints count too";

    std::map<std::string, std::string> keys = desktopKeys(entry);
    EXPECT_EQ(keys["Type"], "Application");
    EXPECT_NE((";" + keys["Categories"]).find(";Game;"), std::string::npos) << keys["Categories"];
    EXPECT_EQ(access((prefix / ZB_INSTALL_BINDIR / keys["Exec"]).c_str(), X_OK), 0) << keys["Exec"];
    for (unsigned size : ICON_SIZES) {
        std::string square = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_TRUE(fs::is_regular_file(prefix / ZB_INSTALL_DATADIR / "icons/hicolor" / square / "apps" /
                                        (keys["Icon"] + ".png")))
            << square << " icon " << keys["Icon"];
    }
}

TEST_F(InstalledGame, IconsAreTransparentSquaresWithThePictureInside) {
    for (unsigned size : ICON_SIZES) {
        SCOPED_TRACE(size);
        std::string square = std::to_string(size) + "x" + std::to_string(size);
        sf::Image icon;
        ASSERT_TRUE(icon.loadFromFile(
            (prefix / ZB_INSTALL_DATADIR / "icons/hicolor" / square / "apps/zorbin-xmas.png").string()));
        ASSERT_EQ(icon.getSize(), sf::Vector2u(size, size));
        unsigned painted = 0, magenta = 0;
        for (unsigned y = 0; y < size; ++y)
            for (unsigned x = 0; x < size; ++x) {
                sf::Color c = icon.getPixel(x, y);
                painted += c.a > 0;
                magenta += c.r == 255 && c.g == 0 && c.b == 255;
            }
        EXPECT_EQ(magenta, 0u) << "the sheets' mask colour must become transparent";
        EXPECT_EQ(icon.getPixel(0, 0).a, 0);
        EXPECT_EQ(icon.getPixel(size - 1, 0).a, 0);
        EXPECT_GT(painted, size * size / 8) << "the picture is missing or tiny";
    }
}

TEST_F(InstalledGame, LauncherStartsTheGameFromAnyFolderAfterThePrefixMoved) {
    // Moved after installing and reached through a symlink, as from ~/.local/bin.
    fs::path moved = root / "moved";
    fs::rename(prefix, moved);
    fs::create_directories(root / "links");
    fs::create_directories(root / "elsewhere");
    fs::create_symlink(moved / LAUNCHER, root / "links/zorbin-xmas");
    expectLauncherRunsGame(root / "elsewhere", (root / "links/zorbin-xmas").string());
}

TEST_F(InstalledGame, LauncherWithoutItsGameFolderSaysWhereItLooked) {
    fs::path lone = root / "lone/bin/zorbin-xmas";
    fs::create_directories(lone.parent_path());
    fs::copy_file(prefix / LAUNCHER, lone);
    fs::permissions(lone, fs::owner_all);
    Shell run = shell(quoted(lone));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output.find("zorbin-xmas: the game is not installed in " +
                              fs::canonical(lone.parent_path()).string() + "/"),
              0u)
        << run.output;
}

// Packs the build with cpack, installs the .deb with apt as a player would, starts the
// installed game through PATH like the desktop entry does, and removes the package again.
TEST(DebianPackage, InstallsWithAptAndRuns) {
    if (geteuid() != 0)
        GTEST_SKIP() << "installing the .deb with apt-get needs root; run the tests as root to cover it";
    // One package test at a time on the machine: builds tested side by side would install and
    // remove each other's package. The lock goes with the process.
    int lock = open("/tmp/zorbin-xmas-package-test.lock", O_CREAT | O_RDWR, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    zbtest::TempRoot root;
    // apt reads a local package as its unprivileged _apt user.
    fs::permissions(root.dir(),
                    fs::owner_all | fs::group_read | fs::group_exe | fs::others_read | fs::others_exe);
    std::string inRoot = "cd " + quoted(root.dir()) + " && ";
    Shell pack = shell(inRoot + ZB_CPACK_COMMAND " -G DEB --config " ZB_BUILD_DIR "/CPackConfig.cmake -B " +
                       quoted(root.dir()));
    ASSERT_EQ(pack.status, 0) << pack.output;

    // The font by hand; the libraries from the executable, through dpkg-shlibdeps.
    Shell depends = shell(inRoot + "dpkg-deb -f zorbin-xmas_*.deb Depends");
    std::set<std::string> named = packageNames(depends.output);
    for (const char* package : {"fonts-dejavu-core", "libsfml-graphics2.5", "libluabind0.9.1d1",
                                "liblua5.2-0", "libboost-filesystem1.74.0", "libc6"})
        EXPECT_EQ(named.count(package), 1u) << package << " missing from " << depends.output;

    const std::string remove =
        "DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq -o DPkg::Lock::Timeout=120 zorbin-xmas";
    // Removes the package however the test ends, so that the machine stays as it was.
    struct Removal {
        const std::string& command;
        bool done = false;
        ~Removal() {
            if (!done) shell(command);
        }
    } removal{remove};
    Shell install = shell(inRoot +
                          "DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=120 "
                          "./zorbin-xmas_*.deb");
    ASSERT_EQ(install.status, 0) << install.output;
    EXPECT_EQ(shell("dpkg-query -W -f='${Status}' zorbin-xmas").output, "install ok installed");
    expectLauncherRunsGame(root.dir(), "zorbin-xmas");

    removal.done = true;
    Shell removed = shell(remove);
    EXPECT_EQ(removed.status, 0) << removed.output;
    EXPECT_FALSE(fs::exists("/usr/share/zorbin-xmas/zorbin_xmas"));
}

}  // namespace
