// The game's own sprites against what the player sees behind them: every share of edge pixels
// that read must reach the least for its kind of sprite, against every backdrop.
#include <gtest/gtest.h>

#include <SFML/Graphics/Shader.hpp>
#include <map>
#include <string>
#include <vector>

#include "backdrops.h"
#include "spritereadings.h"
#include "zb/renderer/loadallresources.h"
#include "zb/system/attreg.h"
#include "zb/system/systemregistry.h"
#include "zbtest/logcapture.h"

namespace {

class ArtReading : public ::testing::Test {
protected:
    void SetUp() override {
        zb::createRegistries();
        zb::registerCoreAttributesV1();
        zb::loadAllResources(textures, luaSpecs, sprites);
    }

    zbtest::LogCapture log;
    zb::TextureManager textures;
    zb::LuaSpecManager luaSpecs{"./?.lua"};
    zb::SpriteManager sprites{&luaSpecs, &textures};
};

// The backdrops are read from the game's own drawing, not made up: the sky is dark at midnight and
// blue at noon, and the hills' colours come from their picture.
TEST_F(ArtReading, BackdropsComeFromTheGame) {
    ASSERT_TRUE(sf::Shader::isAvailable());
    std::map<std::string, sf::Color> by;
    for (const art::Backdrop& b : art::backdrops()) by[b.name] = b.colour;
    ASSERT_EQ(by.size(), 12u);
    EXPECT_EQ(by["tile"], sf::Color(179, 76, 78));
    EXPECT_LT(art::luminance(by["midnight top"]), 0.02);
    EXPECT_GT(by["noon top"].b, by["noon top"].r);
    EXPECT_GT(art::luminance(by["noon top"]), 0.1);
    EXPECT_NE(by["dawn horizon"], by["dawn top"]);
    EXPECT_NE(by["dusk horizon"], by["dawn horizon"]);
    for (const char* hill : {"hills 1", "hills 2", "hills 3"}) EXPECT_EQ(by[hill].a, 255) << hill;
}

TEST_F(ArtReading, EverySpriteOfThePlayerTheNetAndTheMoonbugReadsAgainstEveryBackdrop) {
    const std::vector<art::Backdrop> backdrops = art::backdrops();
    std::map<art::Kind, int> held;
    for (const art::SpriteReading& r : art::readSprites(sprites, textures, backdrops)) {
        if (r.kind == art::Kind::Scenery) continue;
        ++held[r.kind];
        SCOPED_TRACE(r.name);
        EXPECT_GE(r.frames, 1);
        for (std::size_t b = 0; b < backdrops.size(); ++b) {
            EXPECT_GT(r.counts[b].edges, 0);
            EXPECT_GE(r.counts[b].share(), art::leastShare(r.kind))
                << "against " << backdrops[b].name << ": " << r.counts[b].reading << " of "
                << r.counts[b].edges << " edge pixels read";
        }
    }
    // The kinds come from the definitions: the parts' modes, the net's map, the moonbug.
    EXPECT_GE(held[art::Kind::Zorbin], 10);
    EXPECT_GE(held[art::Kind::Net], 2);
    EXPECT_EQ(held[art::Kind::Moonbug], 1);
}

}  // namespace
