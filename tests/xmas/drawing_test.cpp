// The game's frames drawn with batched submission and with one draw call per sprite and per
// background copy, compared pixel for pixel.
#include <gtest/gtest.h>

#include <SFML/Graphics/Texture.hpp>

#include "zb/world/camera.h"
#include "zbtest/gamefixture.h"
#include "zbtest/moonbugswarm.h"

namespace {

class Drawing : public zbtest::GameFixture {
protected:
    // The current state drawn the given way, as the window shows it before display.
    sf::Image picture(xmas::Submission submission) {
        game->submission = submission;
        game->redraw();
        sf::RenderWindow& window = *xmas::G->window;
        sf::Texture shot;
        shot.create(window.getSize().x, window.getSize().y);
        shot.update(window);
        return shot.copyToImage();
    }

    // Pixels that differ between the two ways of drawing the current state.
    unsigned differingPixels() {
        sf::Image plain = picture(xmas::Submission::OneCallEach);
        sf::Image batched = picture(xmas::Submission::Batched);
        EXPECT_EQ(plain.getSize(), batched.getSize());
        unsigned differing = 0;
        for (unsigned y = 0; y < plain.getSize().y; ++y)
            for (unsigned x = 0; x < plain.getSize().x; ++x)
                differing += plain.getPixel(x, y) != batched.getPixel(x, y);
        return differing;
    }

    // Moonbugs whose anchor the window shows.
    unsigned moonbugsInView() {
        sf::FloatRect view(state().view.getCenter() - state().view.getSize() / 2.0f, state().view.getSize());
        unsigned shown = 0;
        for (const xmas::Moonbug& bug : state().moonbugs) {
            zb::WorldPosition q = xmas::positionOf(*xmas::G->entitySystem->lookup(bug.entity));
            sf::Vector2f r = zb::worldToChunkRelativeCoords(*xmas::G->camera, q);
            float cy = xmas::G->camera->getChunkRelativePosition().y;
            shown += view.contains(r.x, 2 * cy - r.y);
        }
        return shown;
    }

    void walk(sf::Keyboard::Key key, int frames) {
        heldKeys = {key};
        for (int i = 0; i < frames; ++i) step();
        heldKeys.clear();
    }
};

TEST_F(Drawing, TheStoryScreenIsTheSameEitherWay) {
    for (int i = 0; i < 20; ++i) step();
    EXPECT_EQ(differingPixels(), 0u);
}

// Facing right and left (mirrored pictures), the net in hand and swinging, pivots shown, the tree
// lit, at the game's zoom and zoomed out.
TEST_F(Drawing, PlayingFramesAreTheSameEitherWay) {
    startPlaying();
    walk(sf::Keyboard::D, 30);
    EXPECT_EQ(differingPixels(), 0u) << "facing right";
    walk(sf::Keyboard::A, 30);
    EXPECT_EQ(differingPixels(), 0u) << "facing left";
    heldButtons = {sf::Mouse::Left};
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(differingPixels(), 0u) << "swinging the net";
    heldButtons.clear();
    step({keyPress(sf::Keyboard::P)});
    ASSERT_TRUE(state().showPivots);
    EXPECT_EQ(differingPixels(), 0u) << "pivots shown";
    state().xmasTreeLit = true;
    for (int i = 0; i < 10; ++i) step();
    EXPECT_EQ(differingPixels(), 0u) << "tree lit";
    step({keyPress(sf::Keyboard::Z, true)});
    step({keyPress(sf::Keyboard::Z, true)});
    ASSERT_EQ(state().zoomLevel, 1);
    EXPECT_EQ(differingPixels(), 0u) << "zoom 1";
}

TEST_F(Drawing, ThreeThousandMoonbugsAreTheSameEitherWay) {
    startPlaying();
    for (int zoom : {3, 1}) {
        SCOPED_TRACE(zoom);
        if (zoom == 1) {
            step({keyPress(sf::Keyboard::Z, true)});
            step({keyPress(sf::Keyboard::Z, true)});
            ASSERT_EQ(state().zoomLevel, 1);
        }
        zbtest::swarmMoonbugs(state(), zoom == 3 ? 3000 : 6000);
        for (int i = 0; i < 3; ++i) step();
        EXPECT_GT(moonbugsInView(), zoom == 3 ? 1000u : 2000u);
        EXPECT_EQ(differingPixels(), 0u);
    }
}

}  // namespace
