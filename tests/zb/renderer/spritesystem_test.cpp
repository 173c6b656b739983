/*
 * Checks how a sprite system turns an entity's sprite id into a playing animation, and how the
 * result reaches a sink or a render target. The system tests make records with withSprite, run
 * whole frames through the update passes and read each record's driver, which holds sprite, frame,
 * time and playing state. Sprite definitions and sheets live in the kit, which the system and
 * renderSpriteDriver both draw on. The drawing tests add an off-screen target and compare single
 * pixels with the sheet's colours.
 */
#include "zb/renderer/spritesystem.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>

#include "zb/system/attreg.h"
#include "zb/system/systemregistry.h"
#include "zbtest/logcapture.h"
#include "zbtest/spritekit.h"
#include "zbtest/testlog.h"

namespace {

using zb::InvalidID;

// Differs from each sheet pixel, whose blue is 200, so a probe can tell bare target from picture.
const sf::Color BACKGROUND(0, 0, 0, 255);

// Every pixel of the 8 x 4 test sheet has its own colour.
sf::Color sheetColour(int x, int y) {
    // The largest levels are 10 + 30 * 7 = 220 and 10 + 60 * 3 = 190, so nothing wraps in a byte
    // and a colour identifies its pixel: (4, 0) gives (130, 10, 200).
    return sf::Color(static_cast<sf::Uint8>(10 + 30 * x), static_cast<sf::Uint8>(10 + 60 * y), 200);
}

sf::Image testSheet() {
    sf::Image image;
    image.create(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) image.setPixel(x, y, sheetColour(x, y));
    return image;
}

class SpriteSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // withSprite finds the sprite_id attribute through AttReg, so this setup has to come
        // before the first record.
        zb::createRegistries();
        zb::registerCoreAttributesV1();
        kit.sheet("sheet.png", testSheet());
    }

    // A record of the system for a new entity whose "sprite_id" is spriteId.
    unsigned withSprite(unsigned spriteId) {
        unsigned e = entities.add();
        entities.lookup(e)->attributes[zb::AttReg::sAttReg->sprite_id] = spriteId;
        unsigned handle = system.add();
        // The driver holds InvalidID until the next frame's snapshot pass reads the attribute.
        system.attach(handle, e);
        return handle;
    }

    // Returns the id of a sprite whose 2 x 2 frames last 0.25 s each. Four frames fill the sheet's
    // width of 8; zero gives an animation with nothing to show.
    unsigned animation(const std::string& name, bool loop, int frames) {
        return kit.sprite("{name='" + name +
                          "', sprite_sheet='sheet.png', width=2, height=2, animated=true," +
                          " duration=0.25, loop=" + (loop ? "true" : "false") +
                          ", framestrip={num=" + std::to_string(frames) + "}}");
    }

    // The order matters: the snapshot pass gives a new record its sprite and the simulate pass
    // then advances its time, so one call both starts and moves an animation.
    void frame(double dt) {
        for (zb::Pass pass : {zb::PASS_SNAPSHOT, zb::PASS_MIDDLE, zb::PASS_SIMULATE}) system.update(pass, dt);
    }

    // Looked up anew at each use, since a removal can move a record to another place.
    zb::SpriteDriver& driver(unsigned handle) { return system.lookup(handle)->driver; }

    zbtest::SpriteKit kit;
    zb::EntitySystem entities;
    // Declared last, so it is destroyed before the entities and the kit it points to. It has no
    // render target; tests that need pictures pass a sink or build another system.
    zb::SpriteSystem system{nullptr, &entities, &kit.sprites, &kit.textures};
};

TEST_F(SpriteSystemTest, AnimationTiming) {
    struct Case {
        bool loop;
        double dt;
        int frame;
        bool playing;
    };
    // Four frames of 0.25 s; the time advances in the frame's one pass 2.
    const Case cases[] = {
        {true, 0.5, 2, true},  {true, 0.9, 3, true},  {true, 1.0, 0, true},   {true, 1.3, 1, true},
        {false, 0.5, 2, true}, {false, 0.9, 3, true}, {false, 1.0, 3, false}, {false, 1.3, 3, false},
    };
    unsigned looping = animation("looping", true, 4);
    unsigned once = animation("once", false, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.loop ? "looping" : "once") + " at " + std::to_string(c.dt));
        unsigned handle = withSprite(c.loop ? looping : once);
        frame(c.dt);
        // The frame is the number of whole 0.25 s steps: 0.9 s gives 3. At 1.3 s that is 5, which
        // wraps to 5 - 4 = 1 when looping and is held at 3, with playing off, when not.
        EXPECT_EQ(driver(handle).frame, c.frame);
        EXPECT_EQ(driver(handle).playing, c.playing);
        // The time is neither wrapped nor clamped in that frame: 1.3 stays 1.3 although the four
        // frames last 1.0 s.
        EXPECT_DOUBLE_EQ(driver(handle).time, c.dt);
    }
}

TEST_F(SpriteSystemTest, AStoppedAnimationStaysOnItsLastFrame) {
    unsigned handle = withSprite(animation("once", false, 4));
    frame(1.0);
    // Playing ended in the frame before, so this 0.3 s is not added.
    frame(0.3);
    EXPECT_FALSE(driver(handle).playing);
    EXPECT_EQ(driver(handle).frame, 3);
    EXPECT_DOUBLE_EQ(driver(handle).time, 1.0);
}

TEST_F(SpriteSystemTest, StaticSpritesAndFramelessAnimationsNeverPlay) {
    unsigned still = kit.sprite("{name='still', sprite_sheet='sheet.png', width=2, height=2, frame={}}");
    unsigned empty = withSprite(animation("empty", true, 0));
    unsigned handle = withSprite(still);
    frame(0.5);
    frame(0.5);
    EXPECT_EQ(driver(handle).sprite, still);
    EXPECT_FALSE(driver(handle).playing);
    EXPECT_EQ(driver(handle).frame, 0);
    EXPECT_FALSE(driver(empty).playing);
    EXPECT_EQ(driver(empty).frame, 0);
}

TEST_F(SpriteSystemTest, TheSpriteIsTakenFromTheEntityOnceOnly) {
    unsigned first = animation("first", true, 4);
    unsigned second = animation("second", true, 2);
    unsigned handle = withSprite(first);
    EXPECT_EQ(driver(handle).sprite, InvalidID) << "before its first pass 0";
    frame(0.25);
    zb::Entity& e = *entities.lookup(system.lookup(handle)->entity);
    e.attrib<unsigned>(zb::AttReg::sAttReg->sprite_id) = second;
    // The time is now 0.25 + 0.5 = 0.75 s, frame 3 of the first sprite; the second, with two
    // frames, would show 3 - 2 = 1.
    frame(0.5);
    EXPECT_EQ(driver(handle).sprite, first);
    EXPECT_EQ(driver(handle).frame, 3);
}

TEST_F(SpriteSystemTest, ARecordAddedAfterARemovalStartsAfresh) {
    unsigned first = animation("first", true, 4);
    unsigned second = animation("second", true, 2);
    unsigned removed = withSprite(first);
    unsigned last = withSprite(first);
    frame(0.5);
    // The last record moves into the hole; its old place keeps a copy until reused.
    system.remove(removed);
    // If this record gets the old place, a driver that was not reset would show the first sprite
    // here instead of InvalidID.
    unsigned fresh = withSprite(second);
    EXPECT_EQ(driver(fresh).sprite, InvalidID) << "before its first pass 0";
    frame(0.25);
    EXPECT_EQ(driver(fresh).sprite, second);
    EXPECT_EQ(driver(fresh).frame, 1);
    // The time tells a fresh start from a carried-over one where the frame cannot: 0.75 s is step
    // 3, which also wraps to 1 in a strip of two.
    EXPECT_EQ(driver(fresh).time, 0.25);
    EXPECT_EQ(driver(last).frame, 3) << "the moved record goes on";
}

TEST_F(SpriteSystemTest, AnIdNamingNoSpriteNeverPlays) {
    unsigned handle = withSprite(77);
    frame(0.5);
    EXPECT_EQ(driver(handle).sprite, 77u);
    EXPECT_FALSE(driver(handle).playing);
}

TEST_F(SpriteSystemTest, DebugRenderAllIsFatal) {
    // The statement runs in a child process, which the fatal line ends; the log goes to stderr
    // because EXPECT_EXIT matches its pattern there.
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            system.debugRenderAll(0, 0, 0, false);
        },
        ::testing::ExitedWithCode(1), zbtest::fatalLine("Unimplemented!"));
}

// Everything a sprite system hands a sink for one picture.
struct Sent {
    // Compared by address: the two sheets of the test below hold equal pixels, so only the texture
    // object tells them apart.
    const sf::Texture* texture;
    sf::IntRect rect;
    std::int16_t ax, ay;
    std::uint32_t flip;
    float x, y, sx, sy;
    bool operator==(const Sent& o) const {
        return texture == o.texture && rect == o.rect && ax == o.ax && ay == o.ay && flip == o.flip &&
               x == o.x && y == o.y && sx == o.sx && sy == o.sy;
    }
};

// Keeps the pictures in the order they arrive, so comparing two sinks compares the drawing order
// too; other drawables are ignored.
class RecordingSink final : public zb::SpriteSink {
public:
    void picture(const sf::Texture& texture, const zb::SpritePicture& p, std::uint32_t flip, float x, float y,
                 float sx, float sy) override {
        sent.push_back({&texture, p.rect, p.ax, p.ay, flip, x, y, sx, sy});
    }
    void drawable(const sf::Drawable&) override {}

    std::vector<Sent> sent;
};

// Runs of one sprite, in one frame and in frames changing from record to record, and sprites
// changing from record to record, on two sheets, one mirrored, a frameless animation and an id
// naming no sprite between them.
TEST_F(SpriteSystemTest, ManyRecordsAtOnceAreSentAsEachAlone) {
    kit.sheet("other.png", testSheet());
    unsigned walking = animation("walking", true, 4);
    unsigned still =
        kit.sprite("{name='still', sprite_sheet='other.png', width=2, height=2, frame={x=2, y=0}}");
    unsigned mirrored = kit.sprite("{name='mirrored', copy_sprite='still', transform=1}");
    unsigned empty = animation("empty", true, 0);
    std::vector<zb::SpriteAnchor> anchors;
    // Each record gets its own x, 1.5 times its index, so a picture sent out of turn or with
    // another record's anchor shows up.
    for (unsigned sprite :
         {walking, walking, walking, walking, still, 77u, still, walking, mirrored, empty, walking, still})
        anchors.push_back({withSprite(sprite), 1.5f * static_cast<float>(anchors.size()), -2.25f});
    frame(0.6);
    // 0.6 s puts the walking records at frame 2; this makes the first four alternate 2, 3, 2, 3.
    for (int record : {1, 3}) driver(anchors[record].handle).frame = 3;
    RecordingSink together, alone;
    system.renderSprites(together, 0.125f, 0.5f, anchors);
    for (const zb::SpriteAnchor& a : anchors) system.renderSprite(alone, 0.125f, 0.5f, a.x, a.y, a.handle);
    EXPECT_EQ(alone.sent.size(), 10u) << "no picture for the id naming none and the frameless animation";
    EXPECT_TRUE(together.sent == alone.sent);
}

// Drawing into a render texture under a display.
class SpriteDrawing : public SpriteSystemTest {
protected:
    void SetUp() override {
        SpriteSystemTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so nothing draws into a
        // target that was not created.
        ASSERT_TRUE(target.create(32, 32));
        target.clear(BACKGROUND);
    }

    sf::Color pixel(unsigned x, unsigned y) {
        // Without display() the texture need not show the latest drawing.
        target.display();
        return target.getTexture().copyToImage().getPixel(x, y);
    }

    sf::RenderTexture target;
};

TEST_F(SpriteDrawing, PlacesThePictureByItsAnchorAndMirrorsIt) {
    struct Probe {
        unsigned x, y;       // in the target
        int sheetX, sheetY;  // -1: nothing drawn there
    };
    struct Case {
        const char* name;
        int frame;
        std::vector<Probe> probes;
    };
    kit.sprite("{name='still', sprite_sheet='sheet.png', width=4, height=4, frame={x=0, y=0, ax=1, ay=3}}");
    kit.sprite("{name='mirrored', copy_sprite='still', transform=1}");
    kit.sprite("{name='flipped', copy_sprite='still'}");
    kit.sprite("{name='both', copy_sprite='still', transform=1}");
    kit.sprite(
        "{name='strip', sprite_sheet='sheet.png', width=4, height=4, animated=true, duration=0.25,"
        " framestrip={num=2, ax=1, ay=3}}");
    kit.sprites.getSprite(kit.sprites.getSpriteId("flipped"))->flip = zb::Sprite::FLIP_Y;
    // The mirroring copied in from transform=1 has to stay, hence |= here.
    kit.sprites.getSprite(kit.sprites.getSpriteId("both"))->flip |= zb::Sprite::FLIP_Y;
    // Drawn at (10, 10) at scale 1: the anchor pixel (1, 3) lands on (10, 10) whatever the mirroring.
    const Case cases[] = {
        {"still",
         0,
         {{9, 7, 0, 0}, {12, 10, 3, 3}, {10, 10, 1, 3}, {8, 7, -1, -1}, {13, 10, -1, -1}, {9, 6, -1, -1}}},
        {"mirrored", 0, {{8, 7, 3, 0}, {11, 7, 0, 0}, {10, 10, 1, 3}, {12, 7, -1, -1}}},
        {"flipped", 0, {{9, 7, 0, 3}, {9, 10, 0, 0}, {12, 7, 3, 3}, {9, 11, -1, -1}}},
        {"both", 0, {{8, 7, 3, 3}, {11, 10, 0, 0}, {10, 7, 1, 3}}},
        {"strip", 1, {{9, 7, 4, 0}, {12, 10, 7, 3}}},
        {"strip", 0, {{9, 7, 0, 0}, {12, 10, 3, 3}}},
        {"strip", 5, {{9, 7, 4, 0}}},  // beyond the strip: its last frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " frame " + std::to_string(c.frame));
        target.clear(BACKGROUND);
        zb::SpriteDriver d;
        d.sprite = kit.sprites.getSpriteId(c.name);
        d.frame = c.frame;
        sf::IntRect r = zb::renderSpriteDriver(d, 10, 10, 1, 1, target, kit.sprites, kit.textures, true);
        // The position returned is the point asked for, not the picture's corner, which is (9, 7)
        // for the unmirrored sprite.
        EXPECT_EQ(r, sf::IntRect(10, 10, 4, 4));
        // Unmirrored, the picture covers x 9 to 12 and y 7 to 10. Mirrored, column c lands at x =
        // 11 - c, so it covers 8 to 11. With FLIP_Y it still covers y 7 to 10, with sheet row 3 at
        // y = 7.
        for (const Probe& p : c.probes) {
            sf::Color expected = p.sheetX < 0 ? BACKGROUND : sheetColour(p.sheetX, p.sheetY);
            EXPECT_EQ(pixel(p.x, p.y), expected) << "at " << p.x << "," << p.y;
        }
    }
}

TEST_F(SpriteDrawing, AtAnEighthA16By24SpriteCoversTwoByThreeBlocks) {
    kit.root.png("big.png", 16, 24, sf::Color::Green);
    unsigned handle =
        withSprite(kit.sprite("{name='big', sprite_sheet='big.png', width=16, height=24, frame={}}"));
    // Needed for its snapshot pass, which puts the sprite id into the driver copied below.
    frame(1.0 / 60);
    zb::SpriteSystem drawing(&target, &entities, &kit.sprites, &kit.textures);
    unsigned drawn = drawing.add();
    drawing.lookup(drawn)->driver = driver(handle);
    // Eight target pixels a block; the anchor, bottom centre, goes to block (2, 4).
    ASSERT_TRUE(target.create(64, 64));
    // Has to follow create, which gives the target its default view again.
    target.setView(sf::View(sf::FloatRect(0, 0, 8, 8)));
    target.clear(BACKGROUND);
    drawing.renderSprite(0.125f, 0.125f, 2, 4, drawn, false);
    // The picture covers blocks 1 to 3 across and 1 to 4 down, so pixels 8 to 23 and 8 to 31.
    // These are two opposite corners; the loop probes just outside each edge.
    EXPECT_EQ(pixel(8, 8), sf::Color::Green);
    EXPECT_EQ(pixel(23, 31), sf::Color::Green);
    for (auto outside : {sf::Vector2u(7, 8), sf::Vector2u(24, 8), sf::Vector2u(8, 7), sf::Vector2u(8, 32)})
        EXPECT_EQ(pixel(outside.x, outside.y), BACKGROUND) << outside.x << "," << outside.y;
    // The position loses its fraction, 2.9 to 2 and 4.5 to 4, and the size is 16 / 8 = 2 by 24 / 8
    // = 3.
    EXPECT_EQ(zb::renderSpriteDriver(driver(handle), 2.9f, 4.5f, 0.125f, 0.125f, target, kit.sprites,
                                     kit.textures, false),
              sf::IntRect(2, 4, 2, 3));
}

TEST_F(SpriteDrawing, AnIdNamingNoSpriteDrawsNothing) {
    kit.sprite("{name='still', sprite_sheet='sheet.png', width=4, height=4, frame={}}");
    for (unsigned id : {InvalidID, 1u, 999u}) {
        SCOPED_TRACE(id);
        zb::SpriteDriver d;
        d.sprite = id;
        EXPECT_EQ(zb::renderSpriteDriver(d, 10, 10, 1, 1, target, kit.sprites, kit.textures, false),
                  sf::IntRect(0, 0, 0, 0));
        target.display();
        // Copied once for each id; pixel() would copy the whole texture for each of the 1024
        // pixels.
        sf::Image image = target.getTexture().copyToImage();
        for (unsigned y = 0; y < 32; ++y)
            for (unsigned x = 0; x < 32; ++x) ASSERT_EQ(image.getPixel(x, y), BACKGROUND) << x << "," << y;
    }
}

}  // namespace
