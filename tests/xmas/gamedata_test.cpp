// The game's own data, loaded from build/game through the real loader: everything the program
// asks for by name exists, the character holds every mode the controller selects, and the
// pictures fit together (walk cycles in step, the net in step with the arm, frames on their sheet).
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <boost/filesystem.hpp>
#include <memory>
#include <string>
#include <vector>

#include "zb/renderer/loadallresources.h"
#include "zb/renderer/spritemanager.h"
#include "zbtest/logcapture.h"

namespace {

using zb::CompositeSprite;
using zb::InvalidID;
using zb::Sprite;
using zb::SpriteMap;

// The real data, loaded once for every test of this file.
class GameData : public ::testing::Test {
protected:
    // The log capture comes first so that it sees the lines of the load itself. The sprite manager
    // takes the other two managers, so they have to exist before it. Paths such as "./?.lua" are
    // relative, which makes the working directory part of the setup. The tests share these objects
    // and should only read from them.
    static void SetUpTestSuite() {
        log = new zbtest::LogCapture;
        textures = new zb::TextureManager;
        luaSpecs = new zb::LuaSpecManager("./?.lua");
        sprites = new zb::SpriteManager(luaSpecs, textures);
        zb::loadAllResources(*textures, *luaSpecs, *sprites);
    }

    static const CompositeSprite& santa() {
        const CompositeSprite* cs =
            sprites->getCompositeSprite(sprites->getCompositeSpriteId("zorbin_santa_template"));
        EXPECT_NE(cs, nullptr);
        return *cs;
    }

    // Takes a literal of exactly four letters plus the terminator. A missing mode gives nullptr,
    // which animated() passes on, so the caller's check on the animation also catches a mode that
    // isn't there.
    static const Sprite* spriteFor(const SpriteMap& map, const char (&mode)[5]) {
        auto it = map.find(zb::modeKey(mode));
        return it == map.end() ? nullptr : sprites->getSprite(it->second);
    }

    static zbtest::LogCapture* log;
    static zb::TextureManager* textures;
    static zb::LuaSpecManager* luaSpecs;
    static zb::SpriteManager* sprites;
};

zbtest::LogCapture* GameData::log;
zb::TextureManager* GameData::textures;
zb::LuaSpecManager* GameData::luaSpecs;
zb::SpriteManager* GameData::sprites;

// The type tag decides which alternative is read from the variant. The two have to agree, as
// boost::get on a reference throws when the variant holds something else.
int numPivots(const Sprite& s) {
    if (s.type == Sprite::Static) return boost::get<zb::StaticSprite>(s.data).numPivots;
    return boost::get<zb::AnimatedSprite>(s.data).numPivots;
}

int width(const Sprite& s) {
    if (s.type == Sprite::Static) return boost::get<zb::StaticSprite>(s.data).width;
    return boost::get<zb::AnimatedSprite>(s.data).width;
}

// Anchor x of every picture of the sprite.
std::vector<int> anchorsX(const Sprite& s) {
    if (s.type == Sprite::Static) return {boost::get<zb::StaticSprite>(s.data).ax};
    std::vector<int> xs;
    for (const auto& f : boost::get<zb::AnimatedSprite>(s.data).frames) xs.push_back(f.ax);
    return xs;
}

// Gives nullptr both for a missing sprite and for a static one, so a single null check covers the
// two cases.
const zb::AnimatedSprite* animated(const Sprite* s) {
    return s && s->type == Sprite::Animated ? &boost::get<zb::AnimatedSprite>(s->data) : nullptr;
}

// What one body part has to offer: extraModes come on top of the four standing and walking modes
// asked of each present part, and pivots is a minimum, not an exact count.
struct PartNeeds {
    int part;
    const char* name;
    std::vector<std::string> extraModes;
    int pivots;
};

// Rows are matched to children through part, so their order here is free. The pivots add up to 1 +
// 3 + 1 + 1 = 6 for seven parts, one for each part except a root that the others hang from. A mode
// newly selected for one part belongs in its row.
const std::vector<PartNeeds> PART_NEEDS = {
    {zb::HP_LEGS, "legs", {"jmpr", "jmpl"}, 1},
    {zb::HP_TORS, "tors", {}, 3},
    {zb::HP_HEAD, "head", {}, 0},
    {zb::HP_RARM, "rarm", {"whkr", "whkl"}, 1},
    {zb::HP_LARM, "larm", {}, 1},
    {zb::HP_ITMR, "itmr", {"whkr", "whkl"}, 0},
    {zb::HP_ITML, "itml", {}, 0},
};

TEST_F(GameData, LoadsWithoutFatalOrErrorLines) {
    EXPECT_EQ(log->text().find("FATAL"), std::string::npos) << log->text();
    EXPECT_EQ(log->text().find("ERROR"), std::string::npos) << log->text();
    // An empty log would pass the two checks above. This line shows that the load really ran and
    // got as far as the character.
    EXPECT_TRUE(log->hasLine("INFO", "Loaded zorbin_santa_template (sprite_template)")) << log->text();
}

TEST_F(GameData, EveryNamedDefinitionExists) {
    // Each name is resolved in two steps, name to id and id to object, and it is the object that
    // has to exist.
    for (const char* name : {"moonbug_flying", "xmas_tree_off", "xmas_tree_on", "door"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(sprites->getSprite(sprites->getSpriteId(name)), nullptr);
    }
    EXPECT_NE(sprites->getSpriteMap(sprites->getSpriteMapId("weapon_net")), nullptr);
    EXPECT_NE(sprites->getCompositeSprite(sprites->getCompositeSpriteId("zorbin_santa_template")), nullptr);
}

TEST_F(GameData, EveryPresentPartHoldsItsModesAndPivots) {
    const CompositeSprite& cs = santa();
    // Has to hold before the loop, which indexes children by part number without a further check.
    ASSERT_EQ(cs.children.size(), 7u);
    for (const PartNeeds& need : PART_NEEDS) {
        SCOPED_TRACE(need.name);
        const auto& child = cs.children[need.part];
        if (!child.present) {
            // The two hand items may be left out of the template; an absent leg, torso, head or
            // arm is a failure. Either way there are no modes to look at, so the loop moves on.
            EXPECT_TRUE(need.part == zb::HP_ITML || need.part == zb::HP_ITMR) << "required part absent";
            continue;
        }
        // For the legs this makes six modes: the four here plus jmpr and jmpl.
        std::vector<std::string> modes = {"facr", "facl", "wlkr", "wlkl"};
        modes.insert(modes.end(), need.extraModes.begin(), need.extraModes.end());
        for (const std::string& mode : modes) {
            SCOPED_TRACE(mode);
            auto it = child.modes.find(zb::modeKey(mode));
            // Stops the test before the iterator is used, since the end iterator must not be
            // dereferenced.
            ASSERT_NE(it, child.modes.end());
            const Sprite* s = sprites->getSprite(it->second);
            ASSERT_NE(s, nullptr);
            EXPECT_GE(numPivots(*s), need.pivots);
        }
    }
}

TEST_F(GameData, TheNetHoldsEveryModeOfTheRightHand) {
    const SpriteMap* net = sprites->getSpriteMap(sprites->getSpriteMapId("weapon_net"));
    ASSERT_NE(net, nullptr);
    // The same six modes that PART_NEEDS asks of HP_ITMR: the four common ones plus whkr and whkl.
    // Keep the two lists alike when either changes.
    for (const char* mode : {"facr", "facl", "wlkr", "wlkl", "whkr", "whkl"}) {
        SCOPED_TRACE(mode);
        auto it = net->find(zb::modeKey(std::string(mode)));
        ASSERT_NE(it, net->end());
        EXPECT_NE(sprites->getSprite(it->second), nullptr);
    }
}

// Legs and both arms are set walking in the same update, so equal frame counts and durations
// keep them in step; the net's swing is set together with the arm's.
TEST_F(GameData, AnimationsThatPlayTogetherMatch) {
    const CompositeSprite& cs = santa();
    const SpriteMap* net = sprites->getSpriteMap(sprites->getSpriteMapId("weapon_net"));
    ASSERT_NE(net, nullptr);
    // Two sprites that play side by side, with the fewest frames that the movement may have.
    struct Pair {
        const char* what;
        const Sprite* a;
        const Sprite* b;
        int minFrames;
    };
    // Each facing checks the legs against one arm only: the right arm when facing right, the left
    // arm when facing left. The swing is compared in both facings.
    const Pair pairs[] = {
        {"legs and right arm walking", spriteFor(cs.children[zb::HP_LEGS].modes, "wlkr"),
         spriteFor(cs.children[zb::HP_RARM].modes, "wlkr"), 4},
        {"legs and left arm walking", spriteFor(cs.children[zb::HP_LEGS].modes, "wlkl"),
         spriteFor(cs.children[zb::HP_LARM].modes, "wlkl"), 4},
        {"right arm and net swinging", spriteFor(cs.children[zb::HP_RARM].modes, "whkr"),
         spriteFor(*net, "whkr"), 3},
        {"the same swing facing left", spriteFor(cs.children[zb::HP_RARM].modes, "whkl"),
         spriteFor(*net, "whkl"), 3},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.what);
        const zb::AnimatedSprite* a = animated(p.a);
        const zb::AnimatedSprite* b = animated(p.b);
        // Fails for a missing mode as well as for a static picture, and protects the dereferences
        // below.
        ASSERT_TRUE(a && b) << "both animated";
        EXPECT_GE(a->numFrames, p.minFrames);
        // Starting together is not enough: with 4 frames against 5, or with different durations,
        // the two would drift apart after the first round. Both also have to loop, or one would
        // stop while the other went on.
        EXPECT_EQ(a->numFrames, b->numFrames);
        EXPECT_FLOAT_EQ(a->duration, b->duration);
        EXPECT_TRUE(a->loop && b->loop);
    }
}

// A mirrored copy turns about column (w - 1) / 2 of its own picture; unless every part stands
// the same way about its middle, the parts of a mirrored figure drift apart.
TEST_F(GameData, EveryPartOfOneFacingSitsTheSameWayOnItsAnchor) {
    const CompositeSprite& cs = santa();
    const SpriteMap* net = sprites->getSpriteMap(sprites->getSpriteMapId("weapon_net"));
    ASSERT_NE(net, nullptr);
    // The facings are judged apart because mirroring turns the sign of the offset. In a picture 8
    // wide, an anchor at column 3 gives 8 - 1 - 6 = 1; mirrored it sits at column 4 and gives 8 -
    // 1 - 8 = -1.
    for (char facing : {'r', 'l'}) {
        std::vector<int> offsets;
        auto collect = [&](const SpriteMap& map) {
            for (const auto& entry : map) {
                // The top byte of a mode key holds the last of its four letters, which is the
                // facing: 'r' for "wlkr", 'l' for "jmpl".
                if (static_cast<char>(entry.first >> 24) != facing) continue;
                const Sprite* s = sprites->getSprite(entry.second);
                // An ASSERT inside the lambda leaves the lambda alone; the test is marked as
                // failed but goes on with the next map.
                ASSERT_NE(s, nullptr);
                // Twice the distance from the anchor to the picture's middle at (w - 1) / 2.
                // Doubling keeps it a whole number for even widths too, so offsets can be compared
                // exactly.
                for (int ax : anchorsX(*s)) offsets.push_back(width(*s) - 1 - 2 * ax);
            }
        };
        for (const auto& child : cs.children) collect(child.modes);
        // The net is a sprite map of its own and not one of the template's children, so it has to
        // be added separately.
        collect(*net);
        // Guards front() below, and keeps the test from passing when no key matched the facing.
        ASSERT_FALSE(offsets.empty());
        for (int o : offsets) EXPECT_EQ(o, offsets.front()) << "facing " << facing;
    }
}

TEST_F(GameData, SceneSpritesFitTheScene) {
    const Sprite* door = sprites->getSprite(sprites->getSpriteId("door"));
    ASSERT_NE(door, nullptr);
    ASSERT_EQ(door->type, Sprite::Static);
    const auto& d = boost::get<zb::StaticSprite>(door->data);
    EXPECT_EQ(d.width, 8) << "one block: the doorway's width";
    EXPECT_EQ(d.height, 24) << "three blocks: the doorway's height";

    const zb::AnimatedSprite* bug = animated(sprites->getSprite(sprites->getSpriteId("moonbug_flying")));
    ASSERT_NE(bug, nullptr);
    EXPECT_GE(bug->numFrames, 3) << "flapping";
    EXPECT_TRUE(bug->loop);

    const zb::AnimatedSprite* lit = animated(sprites->getSprite(sprites->getSpriteId("xmas_tree_on")));
    const Sprite* unlit = sprites->getSprite(sprites->getSpriteId("xmas_tree_off"));
    ASSERT_TRUE(lit && unlit);
    EXPECT_GE(lit->numFrames, 2) << "twinkling";
    EXPECT_TRUE(lit->loop);
    ASSERT_EQ(unlit->type, Sprite::Static);
    const auto& off = boost::get<zb::StaticSprite>(unlit->data);
    // Compares each frame and not just the first, because a single differing anchor would make the
    // tree jump while it twinkles.
    for (const auto& f : lit->frames) {
        EXPECT_EQ(f.ax, off.ax) << "lighting the tree must not move it";
        EXPECT_EQ(f.ay, off.ay);
    }
}

// Each picture lies on its sheet and shows something.
TEST_F(GameData, EveryPictureIsOnItsSheetAndNotEmpty) {
    // Walks all the sprites the manager holds, so newly added ones are covered without being named
    // here.
    for (const auto& entry : sprites->sprites().entries()) {
        const Sprite& s = entry.value;
        SCOPED_TRACE(entry.name);
        struct Rect {
            int x, y, w, h;
        };
        // A static sprite gives one rectangle. An animated one gives a rectangle per frame, with a
        // position of its own but a width and height shared by the whole animation.
        std::vector<Rect> rects;
        unsigned texture;
        if (s.type == Sprite::Static) {
            const auto& st = boost::get<zb::StaticSprite>(s.data);
            rects.push_back({st.x, st.y, st.width, st.height});
            texture = st.texture;
        } else {
            const auto& an = boost::get<zb::AnimatedSprite>(s.data);
            for (const auto& f : an.frames) rects.push_back({f.x, f.y, an.width, an.height});
            texture = an.texture;
        }
        ASSERT_NE(texture, InvalidID);
        // Copies the texture's pixels back from the graphics card, which is slow, so it is done
        // once per sprite and not once per frame.
        sf::Image sheet = textures->get(texture)->copyToImage();
        for (const Rect& r : rects) {
            // Has to come before the pixel loop, as getPixel does not check its coordinates. The
            // far edge may touch the border: x 24 with width 8 fits a sheet 32 wide, x 25 does
            // not.
            ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= static_cast<int>(sheet.getSize().x) &&
                        r.y + r.h <= static_cast<int>(sheet.getSize().y))
                << "frame at " << r.x << "," << r.y;
            // One pixel that isn't fully transparent is enough, and both loops stop as soon as it
            // is found.
            bool drawn = false;
            for (int y = r.y; y < r.y + r.h && !drawn; ++y)
                for (int x = r.x; x < r.x + r.w && !drawn; ++x) drawn = sheet.getPixel(x, y).a > 0;
            EXPECT_TRUE(drawn) << "frame at " << r.x << "," << r.y << " is empty";
        }
    }
}

// Pictures the program opens itself, and every sheet below the resource root, load as PNGs.
TEST(GameFiles, EveryPictureLoadsAsPng) {
    // These two are listed by path so that a missing one fails under its own name. The second lies
    // below core/xmas, so the walk adds it again; loading it twice does no harm, but it counts
    // twice toward the minimum of six.
    std::vector<boost::filesystem::path> pictures = {"xmas_skybox.png", "core/xmas/entities/xmas/bg.png"};
    // A default-constructed iterator marks the end of the walk. If the folder is missing, the
    // constructor throws and the test fails. The extension is compared exactly, so a file ending
    // in ".PNG" would be passed over.
    for (boost::filesystem::recursive_directory_iterator it("core/xmas"), end; it != end; ++it)
        if (it->path().extension() == ".png") pictures.push_back(it->path());
    // Keeps an almost empty folder from passing just because there was little to load.
    EXPECT_GE(pictures.size(), 6u);
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.string());
        sf::Image image;
        EXPECT_TRUE(image.loadFromFile(p.string()));
        EXPECT_GT(image.getSize().x, 0u);
    }
}

TEST(GameFiles, TheFontAndItsLicenceAreThere) {
    // Asks only that both are ordinary files at these relative paths; the font itself is not
    // opened.
    EXPECT_TRUE(boost::filesystem::is_regular_file("data/BAVARG_.TTF"));
    EXPECT_TRUE(boost::filesystem::is_regular_file("data/BAVARG_.TTF.LICENCE"));
}

}  // namespace
