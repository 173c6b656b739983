// The real executable on a display of its own, played with xdotool and judged from what its window
// shows and what it logs. Every case ends by closing the window as a window manager does.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/filesystem.hpp>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "zbtest/gameprocess.h"
#include "zbtest/privatedisplay.h"
#include "zbtest/windowpicture.h"
#include "zbtest/x11window.h"
#include "zbtest/xdotool.h"

namespace {

using zbtest::exactly;
using zbtest::Picture;
using zbtest::PixelBox;
using zbtest::Rgb;
using zbtest::xdotool;

const Rgb TILE{179, 76, 78};
const Rgb HOUSE_WALL{48, 35, 45};
const Rgb ZORBIN_FACE{126, 214, 98};
const Rgb TEXT_GREEN{0, 255, 0};
const Rgb TEXT_WHITE{255, 255, 255};
const int BLOCK_PIXELS = 24;  // one block at the starting zoom of 3
const PixelBox HELP_CORNER{0, 0, 470, 100};

// Where `colour` is on the picture.
PixelBox where(const Picture& p, Rgb colour) { return p.bounds(p.whole(), exactly(colour)); }

bool bright(Rgb c) { return c.r >= 100 || c.b >= 100; }

bool notTile(Rgb c) { return !(c == TILE); }

PixelBox shrunk(PixelBox box, int by) {
    return {box.left + by, box.top + by, box.right - by, box.bottom - by};
}

PixelBox around(int x, int y, int half) { return {x - half, y - half, x + half + 1, y + half + 1}; }

bool contains(PixelBox box, int x, int y) {
    return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
}

// The pixels of `box` that passed `was` in `before` and pass `is` in `after`.
PixelBox changed(const Picture& before, const Picture& after, PixelBox box, const zbtest::PixelTest& was,
                 const zbtest::PixelTest& is) {
    Picture difference = after;
    for (size_t i = 0; i < difference.pixels.size(); ++i)
        difference.pixels[i] = was(before.pixels[i]) && is(after.pixels[i]) ? TEXT_WHITE : Rgb{};
    return difference.bounds(box, exactly(TEXT_WHITE));
}

// Whether `shown` is `plain` under black at alpha 200, as the story box draws it.
bool underBox(Rgb plain, Rgb shown) {
    auto near = [](int under, int over) { return std::abs(under * 55 / 255 - over) <= 8; };
    int dimmed = plain.r + plain.g + plain.b - shown.r - shown.g - shown.b;
    return dimmed >= 15 && near(plain.r, shown.r) && near(plain.g, shown.g) && near(plain.b, shown.b);
}

// The box that darkens the scene in `story` where `plain` shows the same scene without it: the rows
// and columns of which a quarter or more is dimmed so, so a sprite that moved between the two
// pictures does not count.
PixelBox darkenedBox(const Picture& story, const Picture& plain) {
    std::vector<int> rows(story.height), columns(story.width);
    for (int y = 0; y < story.height; ++y)
        for (int x = 0; x < story.width; ++x)
            if (underBox(plain.at(x, y), story.at(x, y))) ++rows[y], ++columns[x];
    PixelBox box{story.width, story.height, 0, 0};
    for (int y = 0; y < story.height; ++y)
        if (rows[y] * 4 >= story.width) box.top = std::min(box.top, y), box.bottom = y + 1;
    for (int x = 0; x < story.width; ++x)
        if (columns[x] * 4 >= story.height) box.left = std::min(box.left, x), box.right = x + 1;
    return box.empty() ? PixelBox{} : box;
}

bool storyShows(const Picture& p) { return p.count(p.whole(), exactly(TEXT_GREEN)) > 1000; }

bool helpShows(const Picture& p) {
    return p.count(p.whole(), exactly(TEXT_GREEN)) == 0 && p.count(HELP_CORNER, exactly(TEXT_WHITE)) > 500;
}

class PlayedGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(display.ok()) << "Xvfb did not start (package xvfb)";
        x = std::make_unique<zbtest::X11Session>();
        ASSERT_TRUE(x->ok()) << "cannot reach the private display " << display.name();
        game = std::make_unique<zbtest::GameProcess>();
        window = x->findWindow("Zorbin's Xmas", 20.0);
        ASSERT_NE(window, 0u) << game->log();
        // Without a window manager the keyboard goes to the window under the pointer.
        ASSERT_TRUE(xdotool("mousemove --window " + std::to_string(window) + " 400 300"));
        ASSERT_TRUE(waitFor(storyShows, 20.0)) << "no story screen\n" << game->log();
    }

    void TearDown() override {
        if (!window) return;
        if (HasFailure() && !shot.empty()) {
            boost::filesystem::create_directories(ZB_TEST_OUTPUT_DIR);
            std::string path = ZB_TEST_OUTPUT_DIR "/e2e_play_" + std::to_string(game->pid()) + ".ppm";
            if (shot.savePpm(path)) std::cout << "last capture: " << path << "\n";
        }
        x->requestClose(window);
        EXPECT_EQ(game->wait(20.0), 0) << game->log();
        EXPECT_EQ(game->log().find("FATAL"), std::string::npos) << game->log();
    }

    Picture capture() { return x->capture(window); }

    // Captures the window until `done` holds for what it shows, at most `seconds`; `shot` keeps
    // the last capture.
    bool waitFor(const std::function<bool(const Picture&)>& done, double seconds) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            shot = capture();
            if (!shot.empty() && done(shot)) return true;
            if (std::chrono::steady_clock::now() > deadline || !game->running()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    bool waitForLog(const std::string& text, double seconds) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (game->log().find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    void press(const std::string& key) { ASSERT_TRUE(xdotool("key " + key)); }

    void startPlaying() {
        press("x");
        ASSERT_TRUE(waitFor(helpShows, 10.0)) << "the story screen stayed";
    }

    // Captures until two captures in a row agree on which pixels pass `test`: the camera has come
    // to rest. (The sky changes all the time.)
    Picture settled(const zbtest::PixelTest& test) {
        auto mask = [&test](const Picture& p) {
            std::vector<bool> passes;
            for (Rgb c : p.pixels) passes.push_back(test(c));
            return passes;
        };
        std::vector<bool> last = mask(capture());
        waitFor(
            [&](const Picture& p) {
                std::vector<bool> now = mask(p);
                bool same = now == last;
                last = now;
                return same;
            },
            3.0);
        return shot;
    }

    // A point below the help text and well away from Zorbin whose square of `half` pixels about it
    // passes `wanted` in `p`: deep inside ground or sky.
    static bool pickSquare(const Picture& p, const zbtest::PixelTest& wanted, int half, int& px, int& py) {
        PixelBox face = where(p, ZORBIN_FACE);
        for (py = 120; py < p.height - half; py += 8)
            for (px = half; px < p.width - half; px += 8) {
                if (std::abs(px - (face.left + face.right) / 2) < 100) continue;
                PixelBox square = around(px, py, half);
                if (p.count(square, wanted) == square.width() * square.height()) return true;
            }
        return false;
    }

    void clickRight(int px, int py) {
        ASSERT_TRUE(xdotool("mousemove --window " + std::to_string(window) + " " + std::to_string(px) + " " +
                            std::to_string(py)));
        ASSERT_TRUE(xdotool("click 3"));
    }

    zbtest::PrivateDisplay display;
    std::unique_ptr<zbtest::X11Session> x;
    std::unique_ptr<zbtest::GameProcess> game;
    Window window = 0;
    Picture shot;
};

TEST_F(PlayedGame, StoryGivesWayToHelpOnAKeyAndZZoomsIn) {
    Picture story = shot;
    EXPECT_EQ(story.count(HELP_CORNER, exactly(TEXT_WHITE)), 0);

    startPlaying();
    Picture help = shot;
    PixelBox box = darkenedBox(story, help);
    ASSERT_GT(box.width(), 400) << "no dark box " << box.left << "," << box.top << " " << box.width() << "x"
                                << box.height();
    ASSERT_GT(box.height(), 200) << "no dark box";
    EXPECT_NEAR((box.left + box.right) / 2.0, story.width / 2.0, 2.0);
    EXPECT_NEAR((box.top + box.bottom) / 2.0, story.height / 2.0, 2.0);
    PixelBox text = where(story, TEXT_GREEN);
    EXPECT_TRUE(contains(box, text.left, text.top) && contains(box, text.right - 1, text.bottom - 1))
        << "green text beside the box";
    // The house lies behind the box: bright once the box is gone, darkened under it.
    PixelBox inside = shrunk(box, 2);
    int area = inside.width() * inside.height();
    EXPECT_LT(story.count(inside, bright), area / 100) << "the story box is not dark";
    EXPECT_GT(help.count(inside, bright), area / 20) << "nothing behind the story box to darken";
    PixelBox helpText = help.bounds(HELP_CORNER, exactly(TEXT_WHITE));
    EXPECT_LE(helpText.left, 4);
    EXPECT_LE(helpText.top, 8);

    press("z");
    EXPECT_TRUE(waitForLog("): Zoom: 4\n", 10.0)) << game->log();
}

// The display repeats a held key; the game takes a held Z as one press. Pressing P afterwards
// shows when the game has handled every repeat sent before it.
TEST_F(PlayedGame, HoldingZZoomsOnce) {
    startPlaying();
    x->watchKeyPresses(window);
    ASSERT_TRUE(xdotool("keydown z"));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (x->keyPressesSeen() < 4 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(xdotool("keyup z"));
    ASSERT_GE(x->keyPressesSeen(), 4) << "the display did not repeat the held key";
    press("p");
    ASSERT_TRUE(waitForLog("): Show Pivots And Anchors: 1\n", 60.0)) << game->log();
    std::string log = game->log();
    EXPECT_NE(log.find("): Zoom: 4\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("): Zoom: 5\n"), std::string::npos) << log;
}

TEST_F(PlayedGame, HoldingDMovesTheHouseLeftAndWJumps) {
    startPlaying();
    int houseLeft = where(shot, HOUSE_WALL).left;
    // Held until the house has moved: a loaded machine runs fewer frames a second.
    ASSERT_TRUE(xdotool("keydown d"));
    bool moved = waitFor(
        [&](const Picture& p) { return where(p, HOUSE_WALL).left < houseLeft - 2 * BLOCK_PIXELS; }, 60.0);
    ASSERT_TRUE(xdotool("keyup d"));
    EXPECT_TRUE(moved) << "house from x " << houseLeft << " to " << where(shot, HOUSE_WALL).left;

    // How far Zorbin's face is below the top of the house: the camera lags behind a jump, so
    // this is his height in the world, not on the screen.
    auto depth = [](const Picture& p) {
        PixelBox face = where(p, ZORBIN_FACE);
        PixelBox house = where(p, HOUSE_WALL);
        return face.empty() || house.empty() ? 1 << 20 : face.top - house.top;
    };
    // Out of the door and clear of the wall above it: nothing overhead.
    ASSERT_TRUE(xdotool("keydown d"));
    bool outside = waitFor(
        [&](const Picture& p) {
            PixelBox face = where(p, ZORBIN_FACE);
            return !face.empty() && face.left > where(p, HOUSE_WALL).right + 3 * BLOCK_PIXELS;
        },
        60.0);
    ASSERT_TRUE(xdotool("keyup d"));
    ASSERT_TRUE(outside) << "Zorbin did not leave the house";
    Picture standing = settled([](Rgb c) { return c == TILE || c == ZORBIN_FACE; });
    int before = depth(standing);
    ASSERT_LT(before, 1 << 20) << "Zorbin or the house is not on the screen";
    ASSERT_TRUE(xdotool("keydown w"));
    bool rose = waitFor([&](const Picture& p) { return depth(p) < before - 2 * BLOCK_PIXELS; }, 60.0);
    ASSERT_TRUE(xdotool("keyup w"));
    EXPECT_TRUE(rose) << "face " << before << " px below the house top, then " << depth(shot);
}

TEST_F(PlayedGame, KeysHeldWhileAnotherWindowHasTheFocusDoNothing) {
    startPlaying();
    Picture before = settled(exactly(HOUSE_WALL));
    int houseLeft = where(before, HOUSE_WALL).left;
    int sx = 0, sy = 0;
    ASSERT_TRUE(pickSquare(before, notTile, 2 * BLOCK_PIXELS, sx, sy)) << "no open sky on the screen";
    x->focus(x->openOtherWindow());
    // Held while the game shows it runs frames: a right click on open sky, which the game takes
    // without the focus, paints a block there a frame or two later, and the next takes it away.
    // Twenty frames of a walk would move the house by more than a block.
    // A walk moves the view, and the painted block with it: the wait ends then too.
    ASSERT_TRUE(xdotool("keydown d"));
    bool framesRan = true, moved = false;
    for (int click = 0; click < 10 && framesRan && !moved; ++click) {
        clickRight(sx, sy);
        bool dirt = click % 2 == 0;
        framesRan = waitFor(
            [&](const Picture& p) {
                moved = where(p, HOUSE_WALL).left != houseLeft;
                return moved || (p.at(sx, sy) == TILE) == dirt;
            },
            60.0);
    }
    ASSERT_TRUE(xdotool("keyup d"));
    ASSERT_TRUE(framesRan) << "the game did not paint where it was clicked";
    EXPECT_EQ(where(settled(exactly(HOUSE_WALL)), HOUSE_WALL).left, houseLeft) << "Zorbin walked";

    // Where the focus follows the pointer, the display names no window as focused, yet the keys
    // reach the game under the pointer and must count.
    x->letFocusFollowThePointer();
    ASSERT_TRUE(xdotool("keydown d"));
    bool walked = waitFor(
        [&](const Picture& p) { return where(p, HOUSE_WALL).left < houseLeft - 2 * BLOCK_PIXELS; }, 60.0);
    ASSERT_TRUE(xdotool("keyup d"));
    EXPECT_TRUE(walked) << "the keys did not count with the focus following the pointer";
}

TEST_F(PlayedGame, RightClickRemovesTheGroundBlockAndAddsDirtOnAir) {
    startPlaying();
    Picture before = settled(exactly(TILE));
    PixelBox face = where(before, ZORBIN_FACE);
    ASSERT_FALSE(face.empty());
    auto isTile = exactly(TILE);
    int gx = 0, gy = 0, ax = 0, ay = 0;
    ASSERT_TRUE(pickSquare(before, isTile, BLOCK_PIXELS, gx, gy)) << "no ground on the screen";
    ASSERT_TRUE(pickSquare(before, notTile, 2 * BLOCK_PIXELS, ax, ay)) << "no open sky on the screen";

    struct Case {
        const char* what;
        int x, y;
        zbtest::PixelTest was, is;
    } cases[] = {{"ground", gx, gy, isTile, notTile}, {"air", ax, ay, notTile, isTile}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clickRight(c.x, c.y);
        ASSERT_TRUE(waitFor([&](const Picture& p) { return c.is(p.at(c.x, c.y)); }, 5.0));
        Picture after = settled(exactly(TILE));
        // Exactly one block changed: the one the pointer was on.
        PixelBox block = changed(before, after, around(c.x, c.y, 3 * BLOCK_PIXELS), c.was, c.is);
        EXPECT_TRUE(contains(shrunk(block, -1), c.x, c.y));
        EXPECT_NEAR(block.width(), BLOCK_PIXELS, 2);
        EXPECT_NEAR(block.height(), BLOCK_PIXELS, 2);
        before = after;
    }
}

}  // namespace
