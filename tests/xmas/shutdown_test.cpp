// The end of a run: the game's state points into G (the sheet watcher at the texture manager),
// so the game goes first and G after it.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "xmas/game.h"
#include "xmas/globals.h"
#include "xmas/window.h"

namespace {

// Says, as it goes, whether the texture manager is still there.
struct TexturesWatch {
    std::weak_ptr<zb::TextureManager> textures;
    bool* aliveAtEnd;
    ~TexturesWatch() { *aliveAtEnd = !textures.expired(); }
};

TEST(ShutDown, ReleasesTheGameWhileTheTextureManagerItWatchesIsAlive) {
    std::ostringstream logText;
    zb::log = new cpplog::OstreamLogger(logText);
    xmas::G = new xmas::Globals;
    xmas::G->window = std::make_shared<sf::RenderWindow>();
    xmas::createGameWindow(*xmas::G->window);
    bool texturesAliveAtGameEnd = false;
    std::unique_ptr<xmas::Game> game;
    {
        auto watch = std::make_shared<TexturesWatch>();
        watch->aliveAtEnd = &texturesAliveAtGameEnd;
        // The input seam is the game's first member, so it is released after the game's state;
        // from here on only the game holds the watch.
        xmas::LiveInput input;
        input.keyDown = [watch](sf::Keyboard::Key) { return false; };
        game = std::make_unique<xmas::Game>(input);
        game->startUp();
        watch->textures = xmas::G->textureManager;
    }
    std::weak_ptr<zb::TextureManager> textures = xmas::G->textureManager;

    xmas::shutDown(std::move(game));
    EXPECT_TRUE(texturesAliveAtGameEnd);
    EXPECT_TRUE(textures.expired());
    EXPECT_EQ(xmas::G, nullptr);
}

}  // namespace
