// The moonbugs' attribute slots change nothing: the same game, started from the same random
// sequence, is played once with the rules and the drawing reading the attribute maps and once
// through the slots, in a crowd where the net catches a moonbug on most frames (each catch moves
// another entity's record into the hole), and every frame's moonbugs, catches, log and picture
// must agree bit for bit. Through the slots, a step's drawing shows the moonbugs where its rules
// left them; a redraw after the moonbugs moved must show them where they are now.
#include <gtest/gtest.h>

#include <SFML/Graphics/Texture.hpp>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "zb/world/noise.h"
#include "zbtest/gamefixture.h"
#include "zbtest/moonbugswarm.h"

namespace {

constexpr int FRAMES = 90;
constexpr int PICTURE_PERIOD = 15;  // frames between compared pictures

std::uint32_t bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

struct PlayedFrames {
    std::vector<std::vector<std::uint32_t>> frames;  // per frame: catches, then each moonbug's attributes
    std::vector<sf::Image> pictures;
    std::string log;
};

class MoonbugSlots : public zbtest::GameFixture {
protected:
    // A fresh game from the random sequence a process starts with, with a fresh log and nothing
    // held.
    void restart() {
        TearDown();
        zb::restartRandom(1);
        logText.str("");
        heldKeys.clear();
        heldButtons.clear();
        SetUp();
    }

    // Walks right swinging the net through a crowd of moonbugs, then turns back left.
    PlayedFrames play(xmas::AttributeAccess access) {
        game->attributeAccess = access;
        startPlaying();
        zbtest::swarmMoonbugs(state(), 2000);
        heldButtons = {sf::Mouse::Left};
        PlayedFrames run;
        for (int frame = 0; frame < FRAMES; ++frame) {
            heldKeys = {frame < FRAMES / 2 ? sf::Keyboard::D : sf::Keyboard::A};
            step();
            run.frames.push_back(snapshot());
            if (frame % PICTURE_PERIOD != 0) continue;
            run.pictures.push_back(picture());
            run.pictures.push_back(movedAndRedrawn());
        }
        run.log = logText.str();
        return run;
    }

    std::vector<std::uint32_t> snapshot() {
        const zb::AttReg& a = att();
        zb::WorldPosition p = xmas::positionOf(player());
        std::vector<std::uint32_t> words{static_cast<std::uint32_t>(xmas::G->moonbugsCaught),
                                         state().netSwinging,
                                         static_cast<std::uint32_t>(xmas::G->controller->lookup(0)->facing),
                                         p.x,
                                         p.y,
                                         bits(p.dx),
                                         bits(p.dy)};
        for (const xmas::Moonbug& bug : state().moonbugs) {
            zb::Entity& e = *xmas::G->entitySystem->lookup(bug.entity);
            words.insert(words.end(), {bug.entity, e.attrib<unsigned>(a.x), e.attrib<unsigned>(a.y),
                                       bits(e.attrib<float>(a.dx)), bits(e.attrib<float>(a.dy)),
                                       bits(e.attrib<float>(a.vx)), bits(e.attrib<float>(a.vy)),
                                       bits(e.attrib<float>(a.gv)), e.attrib<bool>(a.on_ground)});
        }
        return words;
    }

    // Every moonbug two columns to the right, the frame drawn again, and the moonbugs put back.
    sf::Image movedAndRedrawn() {
        auto shift = [this](unsigned columns) {
            for (const xmas::Moonbug& bug : state().moonbugs)
                xmas::G->entitySystem->lookup(bug.entity)->attrib<unsigned>(att().x) += columns;
        };
        shift(2);
        game->redraw();
        sf::Image moved = picture();
        shift(-2u);
        return moved;
    }

    sf::Image picture() {
        sf::RenderWindow& window = *xmas::G->window;
        sf::Texture shot;
        shot.create(window.getSize().x, window.getSize().y);
        shot.update(window);
        return shot.copyToImage();
    }
};

TEST_F(MoonbugSlots, RulesAndDrawingGiveTheSameFramesAsThroughTheMap) {
    PlayedFrames plain = play(xmas::AttributeAccess::Map);
    restart();
    PlayedFrames slots = play(xmas::AttributeAccess::Slots);
    ASSERT_EQ(plain.frames.size(), slots.frames.size());
    EXPECT_GT(plain.frames.back()[0], 10u) << "the net caught moonbugs, so records moved";
    for (std::size_t f = 0; f < plain.frames.size(); ++f) {
        SCOPED_TRACE(f);
        ASSERT_EQ(plain.frames[f], slots.frames[f]);
    }
    EXPECT_EQ(plain.log, slots.log);
    ASSERT_EQ(plain.pictures.size(), slots.pictures.size());
    for (std::size_t i = 0; i < plain.pictures.size(); ++i) {
        SCOPED_TRACE(i);
        const sf::Image &p = plain.pictures[i], &s = slots.pictures[i];
        ASSERT_EQ(p.getSize(), s.getSize());
        EXPECT_EQ(std::memcmp(p.getPixelsPtr(), s.getPixelsPtr(), 4u * p.getSize().x * p.getSize().y), 0);
    }
}

}  // namespace
