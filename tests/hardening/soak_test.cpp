// The real game stepped in this process for many frames with random play: held movement keys, net
// swings, block painting, teleports home, zoom 1 to 12, time multipliers from each case's range,
// and now and then an artist's save of the moonbug sheet in the game's folder (a copy of its own):
// new pixels, a half-written file, a picture larger than any texture, the original again. It must
// not crash, log no ERROR or FATAL line, its heap may grow only by the chunks it generated, and
// those are the chunks around where the player went.
// ZB_SOAK_FRAMES sets the length (default 5,000; about half an hour of play is 100,000).
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "zb/world/world.h"
#include "zbtest/copytree.h"
#include "zbtest/gamefixture.h"
#include "zbtest/temproot.h"

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime; GCC ships no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Bytes the program holds on the heap now (freed blocks waiting in a sanitizer's quarantine are
// not counted).
std::size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
#endif
}

long peakRssKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The chunk list is the world's own; a member pointer taken through a subclass reads it without
// pretending the world is of another type.
struct ChunkCount : zb::World {
    static std::size_t of(zb::World& world) { return (world.*(&ChunkCount::chunks)).size(); }
};

// One chunk's blocks plus its bookkeeping (list node, index entry), generously.
constexpr std::size_t BYTES_PER_CHUNK =
    zb::Chunk::CHUNK_SIZE * zb::Chunk::CHUNK_SIZE * sizeof(zb::Block) + 4096;
// Allocator and library noise that does not scale with the frames played.
constexpr std::size_t FIXED_SLACK = 8u << 20;

// New chunks are generated where the player goes: the view shows at most 2 x 2 chunks around the
// camera, which follows the player, and the player's sensors reach into the neighbouring chunks.
// After a teleport the camera crosses the chunks on the way.
constexpr std::size_t CHUNKS_PER_PLAYER_CHUNK = 9;
constexpr std::size_t CHUNKS_PER_JUMP = 16;

int soakFrames() {
    const char* text = std::getenv("ZB_SOAK_FRAMES");
    return text ? std::atoi(text) : 5000;
}

struct SoakCase {
    const char* name;
    double slowest, fastest;  // the time multipliers random play picks from
};

const SoakCase soakCases[] = {
    {"MixedSpeeds", 0.0, 5.0},
    // Steps so long that a camera closing a fixed share of its distance per second would overshoot.
    {"TenTimesSpeed", 10.0, 10.0},
};

void PrintTo(const SoakCase& c, std::ostream* out) { *out << c.name; }

using ChunkKey = std::pair<unsigned, unsigned>;

ChunkKey chunkOf(const zb::WorldPosition& p) { return {p.x >> 8, p.y >> 8}; }

// Frames between two saves of the sheet: each save is seen (a sheet is looked at every 30 frames)
// before the next.
constexpr int FRAMES_PER_SHEET_SAVE = 250;
const char* const SHEET = "core/xmas/entities/xmas/moonbug.png";

class Soak : public zbtest::GameFixture, public ::testing::WithParamInterface<SoakCase> {
protected:
    void SetUp() override {
        zbtest::copyTree(ZB_GAME_DIR, mGame.dir());
        boost::filesystem::current_path(mGame.dir());
        std::ifstream in(SHEET, std::ios::binary);
        mSheet.assign(std::istreambuf_iterator<char>(in), {});
        GameFixture::SetUp();
    }
    void TearDown() override {
        GameFixture::TearDown();
        boost::filesystem::current_path(mPreviousFolder);
    }

    // One frame of random play: every so often a new set of held keys and buttons, a teleport,
    // a zoom step, a new time multiplier, a right-button press that starts painting.
    void playOneFrame() {
        std::vector<sf::Event> events;
        if (chance(0.05)) holdRandomKeys();
        if (chance(0.02)) toggle(sf::Mouse::Left);
        if (chance(0.01)) {
            heldButtons.insert(sf::Mouse::Right);
            events.push_back(button(sf::Event::MouseButtonPressed, sf::Mouse::Right));
        }
        if (chance(0.02)) heldButtons.erase(sf::Mouse::Right);
        if (chance(0.1)) mouse = {below(800), below(600)};
        if (chance(0.0005)) events.push_back(keyPress(sf::Keyboard::T));
        if (chance(0.001)) jumpSomewhere();
        if (chance(0.0007)) mHeading = chance(0.5) ? sf::Keyboard::D : sf::Keyboard::A;
        if (chance(0.01)) events.push_back(zoomStep());
        if (chance(0.003)) events.push_back(keyPress(sf::Keyboard::P));
        const SoakCase& c = GetParam();
        if (chance(0.005))
            game->timeMultiplier = std::uniform_real_distribution<double>(c.slowest, c.fastest)(mRandom);
        if (chance(0.005))
            events.push_back(keyPress(chance(0.5) ? sf::Keyboard::Add : sf::Keyboard::Subtract));
        game->timeMultiplier = std::clamp(game->timeMultiplier, c.slowest, c.fastest);
        if (++mFrames % FRAMES_PER_SHEET_SAVE == 0) saveSheet();
        step(events);
        playerChunks.insert(chunkOf(xmas::positionOf(player())));
        // As the frame loop does: the driver frees a frame's drawing work when it is shown.
        xmas::G->window->display();
    }

    // The next of the artist's saves, in turn.
    void saveSheet() {
        sf::Image image;
        switch (mSaves++ % 4) {
            case 0:
                image.loadFromMemory(mSheet.data(), mSheet.size());
                image.flipHorizontally();
                image.saveToFile(SHEET);
                break;
            case 1:
                std::ofstream(SHEET, std::ios::binary) << mSheet.substr(0, mSheet.size() / 2);
                break;
            case 2:
                image.create(sf::Texture::getMaximumSize() + 1, 1, sf::Color::Green);
                image.saveToFile(SHEET);
                break;
            default:
                std::ofstream(SHEET, std::ios::binary) << mSheet;
        }
    }

    // Keeps the zoom inside 1..12: Z zooms in, shift-Z out.
    sf::Event zoomStep() {
        bool out = state().zoomLevel >= 12 || (state().zoomLevel > 1 && chance(0.5));
        return keyPress(sf::Keyboard::Z, out);
    }

    // A teleport of the test's own to anywhere within a few chunks of home, into the air, the
    // ground or a cave; new chunks are generated around where the player and camera go.
    void jumpSomewhere() {
        zb::WorldPosition p = xmas::PLAYER_START;
        p.x += static_cast<unsigned>(below(2048) - 1024);
        p.y += static_cast<unsigned>(below(512) - 256);
        xmas::setPosition(player(), p);
        ++jumps;
    }

    // Mostly walking one way for a long while, so the journey reaches new chunks.
    void holdRandomKeys() {
        heldKeys.clear();
        if (chance(0.7)) heldKeys.insert(mHeading);
        for (sf::Keyboard::Key key : {sf::Keyboard::A, sf::Keyboard::D, sf::Keyboard::W, sf::Keyboard::Left,
                                      sf::Keyboard::Right, sf::Keyboard::Up, sf::Keyboard::LShift})
            if (chance(0.25)) heldKeys.insert(key);
    }

    void toggle(sf::Mouse::Button which) {
        if (!heldButtons.erase(which)) heldButtons.insert(which);
    }

    // Fails on an ERROR or FATAL line, counts the sheet's reloads and refusals, then forgets the
    // log so that it does not count as growth.
    void checkAndClearLog() {
        std::string text = logText.str();
        EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
        EXPECT_EQ(text.find("FATAL"), std::string::npos) << text;
        sheetReloads += occurrences(text, std::string("Reloading \"./") + SHEET + "\"");
        brokenSheets += occurrences(text, "\"entities/xmas/moonbug.png\" changed but does not load");
        oversizedSheets +=
            occurrences(text, "\"entities/xmas/moonbug.png\" is " +
                                  std::to_string(sf::Texture::getMaximumSize() + 1) + " x 1 pixels");
        logText.str("");
    }
    static int occurrences(const std::string& text, const std::string& what) {
        int n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(mRandom); }
    bool chance(double p) { return std::bernoulli_distribution(p)(mRandom); }

    std::set<ChunkKey> playerChunks;  // every chunk the player stood in at the end of a frame
    int jumps = 0;                    // teleports of the test's own

    std::mt19937 mRandom{20261218};
    sf::Keyboard::Key mHeading = sf::Keyboard::D;
    zbtest::TempRoot mGame;
    boost::filesystem::path mPreviousFolder = boost::filesystem::current_path();
    std::string mSheet;  // the moonbug sheet as built
    int mFrames = 0;
    int mSaves = 0;
    int sheetReloads = 0;
    int brokenSheets = 0;
    int oversizedSheets = 0;
};

TEST_P(Soak, RandomPlayKeepsMemoryToTheChunksGenerated) {
    const int frames = soakFrames();
    const int warmUp = std::min(600, frames / 5);
    // Frames as fast as they come: the soak is about what a frame does, not about waiting for it.
    xmas::G->window->setFramerateLimit(0);
    xmas::G->window->setVerticalSyncEnabled(false);
    startPlaying();
    for (int f = 0; f < warmUp; ++f) playOneFrame();
    checkAndClearLog();
    std::size_t heapBefore = heapInUse();
    std::size_t chunksBefore = ChunkCount::of(*xmas::G->world);
    playerChunks.clear();
    jumps = 0;

    for (int f = warmUp; f < frames && xmas::G->window->isOpen(); ++f) {
        playOneFrame();
        if (f % 1000 == 0) checkAndClearLog();
    }
    checkAndClearLog();
    ASSERT_TRUE(xmas::G->window->isOpen());
    if (mSaves > 4) {
        // Every kind of save was seen: new pixels and the original reload, the others warn.
        EXPECT_GE(sheetReloads, 2);
        EXPECT_GE(brokenSheets, 1);
        EXPECT_GE(oversizedSheets, 1);
    }

    std::size_t heapAfter = heapInUse();
    std::size_t chunksAfter = ChunkCount::of(*xmas::G->world);
    std::size_t allowed = (chunksAfter - chunksBefore) * BYTES_PER_CHUNK + FIXED_SLACK;
    std::size_t growth = heapAfter > heapBefore ? heapAfter - heapBefore : 0;
    std::cout << "soak: " << frames << " frames, chunks " << chunksBefore << " -> " << chunksAfter
              << ", heap " << heapBefore / 1024 << " KiB -> " << heapAfter / 1024 << " KiB, peak RSS "
              << peakRssKilobytes() << " KiB, player at column start + "
              << static_cast<int>(xmas::positionOf(player()).x - xmas::PLAYER_START.x) << ", zoom "
              << state().zoomLevel << ", time multiplier " << game->timeMultiplier << ", player in "
              << playerChunks.size() << " chunks, " << jumps << " jumps, sheet saves " << mSaves << " ("
              << sheetReloads << " reloaded, " << brokenSheets << " broken, " << oversizedSheets
              << " too large)\n";
    EXPECT_LE(growth, allowed) << "heap grew by " << growth << " bytes for " << chunksAfter - chunksBefore
                               << " new chunks";
    EXPECT_LE(chunksAfter - chunksBefore,
              CHUNKS_PER_PLAYER_CHUNK * playerChunks.size() + CHUNKS_PER_JUMP * jumps)
        << "chunks generated away from the player";
}

INSTANTIATE_TEST_SUITE_P(Speeds, Soak, ::testing::ValuesIn(soakCases),
                         [](const ::testing::TestParamInfo<SoakCase>& c) {
                             return std::string(c.param.name);
                         });

}  // namespace
