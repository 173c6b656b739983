/*
 * Runs zb::loadAllResources on a small data folder and checks that the core script runs before the
 * xmas one, that both root paths end at core/xmas, and that the sprite and template defined there
 * can be looked up. The fixture switches the working directory, which is shared by the whole
 * process, and puts it back afterwards.
 */
#include "zb/renderer/loadallresources.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include "zbtest/glcontext.h"
#include "zbtest/temproot.h"

namespace {

// The data folder is found from the working directory, as the game finds it in build/game.
class InGameFolder : public ::testing::Test {
protected:
    void SetUp() override { boost::filesystem::current_path(root.dir()); }
    void TearDown() override { boost::filesystem::current_path(previous); }

    zbtest::TempRoot root;
    // Initialised when the fixture is constructed, before SetUp changes the directory, so it holds
    // the folder to return to.
    boost::filesystem::path previous = boost::filesystem::current_path();
};

TEST_F(InGameFolder, LoadsCoreMainThenTheXmasRootAndBuildsItsDefinitions) {
    root.write("core/main.lua", "core_loaded = true");
    root.png("core/xmas/sheets/guy.png", 8, 8, sf::Color::Green);
    // The assert fails unless core/main.lua has already set its global in the same Lua state.
    root.write("core/xmas/main.lua", R"(assert(core_loaded)
                                        load_resource("sheets/guy.lua"))");
    root.write("core/xmas/sheets/guy.lua", R"(
        sprite{name="stand", sprite_sheet="sheets/guy.png", width=8, height=8, pivots=3,
               frame={p0x=0, p0y=0, p1x=0, p1y=0, p2x=0, p2y=0}}
        sprite_map{name="body", modes={facr="stand"}}
        sprite_template{name="guy", type=1,
                        components={legs="body", larm="body", tors="body", head="body", rarm="body"}})");
    zbtest::GlContext gl;
    zb::TextureManager textures;
    zb::LuaSpecManager specs("./?.lua");
    zb::SpriteManager sprites(&specs, &textures);
    zb::loadAllResources(textures, specs, sprites);

    boost::filesystem::path xmasRoot = boost::filesystem::path(".") / "core" / "xmas";
    EXPECT_EQ(textures.getRootPath(), xmasRoot);
    EXPECT_EQ(specs.getRootPath(), xmasRoot);
    EXPECT_EQ(specs.getAllResources().size(), 3u);
    unsigned stand = sprites.getSpriteId("stand");
    ASSERT_NE(sprites.getSprite(stand), nullptr);
    EXPECT_EQ(boost::get<zb::StaticSprite>(sprites.getSprite(stand)->data).texture,
              textures.getId("sheets/guy.png"));
    // Without this check, the comparison above could pass with both sides invalid.
    EXPECT_NE(textures.getId("sheets/guy.png"), zb::InvalidID);
    ASSERT_NE(sprites.getCompositeSprite(sprites.getCompositeSpriteId("guy")), nullptr);
}

}  // namespace
