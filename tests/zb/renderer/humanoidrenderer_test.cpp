/*
 * Draws composite records through zb::renderHumanoidSpriteDriver into a render texture and reads
 * pixels back to check draw order, replaced parts, placement, pivot markers and the returned box.
 * HumanoidDrawing provides crosses in distinct colours, whose crossings show which of two parts
 * came later. HumanoidPlacement extends it with a two-part figure and an enlarged view. Sprites
 * and maps are registered before the template that names them, then a character is made and
 * frame() is run before drawing. The target keeps earlier drawings, so it is cleared between
 * pictures that must not mix.
 */
#include "zb/renderer/humanoidrenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "compositefixture.h"

namespace {

using zb::CompositeSpriteData;
using zb::modeKey;

const sf::Color BACKGROUND(0, 0, 0, 255);
const sf::Color WHITE(255, 255, 255, 255);
const std::array<sf::Color, 7> PART_COLOURS = {
    sf::Color(200, 30, 30),  sf::Color(30, 200, 30),  sf::Color(30, 30, 200),  sf::Color(200, 200, 30),
    sf::Color(30, 200, 200), sf::Color(240, 130, 20), sf::Color(130, 40, 160),
};
const sf::Color ALT(90, 90, 90);
const sf::Color MAGENTA(255, 0, 255);

// Part p's picture is a 7 x 7 cross of its colour along row p and column p, transparent elsewhere,
// so pixel (p, q) is covered by exactly parts p and q and shows the one drawn later. Picture 7 is
// the same cross for part 4 in another colour.
sf::Image crossSheet() {
    sf::Image image;
    image.create(56, 7, MAGENTA);
    for (int p = 0; p < 8; ++p)
        for (int i = 0; i < 7; ++i) {
            sf::Color c = p < 7 ? PART_COLOURS[p] : ALT;
            int line = p < 7 ? p : 4;
            image.setPixel(7 * p + line, i, c);
            image.setPixel(7 * p + i, line, c);
        }
    return image;
}

class HumanoidDrawing : public zbtest::CompositeFixture {
protected:
    void SetUp() override {
        CompositeFixture::SetUp();
        ASSERT_TRUE(target.create(64, 64));
        target.clear(BACKGROUND);
    }

    unsigned crosses() {
        kit.sheet("cross.png", crossSheet());
        for (int p = 0; p < 8; ++p) {
            std::string n = std::to_string(p);
            // With the anchor and all pivots at 0, the parts stack exactly on the root, so at
            // scale 1 and root (0, 0) picture pixels are target pixels.
            kit.sprite("{name='cross" + n +
                       "', sprite_sheet='cross.png', width=7, height=7, pivots=3, frame={x=" +
                       std::to_string(7 * p) + ", ax=0, ay=0, p0x=0, p0y=0, p1x=0, p1y=0, p2x=0, p2y=0}}");
            kit.spriteMap("{name='m" + n + "', modes={facr='cross" + n + "'}}");
        }
        // Map m0 goes to the legs, m3 to the torso and m6 to the right arm, matching the part
        // numbers. The tests depend on this when they use one number as both part and colour
        // index.
        return kit.spriteTemplate(
            "{name='crosses', type=1, components={legs='m0', larm='m1', itml='m2', tors='m3',"
            " head='m4', itmr='m5', rarm='m6'}}");
    }

    sf::Image picture() {
        // The texture has to be finished with display() before its pixels are read.
        target.display();
        return target.getTexture().copyToImage();
    }

    // The part whose colour is at (x, y), or -1.
    static int owner(const sf::Image& image, unsigned x, unsigned y) {
        // The match is exact, so the background and the replacement colour ALT both give -1.
        auto it = std::find(PART_COLOURS.begin(), PART_COLOURS.end(), image.getPixel(x, y));
        return it == PART_COLOURS.end() ? -1 : static_cast<int>(it - PART_COLOURS.begin());
    }

    void draw(unsigned id, float x, float y, float scale, bool pivots = false) {
        zb::renderHumanoidSpriteDriver(record(id), x, y, scale, scale, target, kit.sprites, kit.textures,
                                       pivots);
    }
};

TEST_F(HumanoidDrawing, TheFarArmAndItemAreDrawnFirst) {
    // The order runs from the first part drawn to the last. Facing left, part 6 has rank 0 and
    // part 1 has rank 6, so pixels (1, 6) and (6, 1) must show part 1.
    struct Case {
        int facing;
        std::array<int, 7> order;
    };
    const Case cases[] = {
        {CompositeSpriteData::FacingLeft, {6, 5, 0, 3, 4, 2, 1}},
        {CompositeSpriteData::FacingRight, {1, 2, 0, 3, 4, 5, 6}},
        {0, {1, 2, 0, 3, 4, 5, 6}},
    };
    unsigned id = character(crosses());
    frame(0.1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.facing);
        // The facing is changed after the only frame() call, so the draw itself has to pick the
        // order from the record.
        record(id).facing = static_cast<CompositeSpriteData::FacingDirection>(c.facing);
        target.clear(BACKGROUND);
        draw(id, 0, 0, 1);
        sf::Image image = picture();
        auto rank = [&](int part) {
            return std::find(c.order.begin(), c.order.end(), part) - c.order.begin();
        };
        // The 21 pairs are each checked at both of their crossings, which pins the whole order and
        // not just neighbours in it.
        for (int p = 0; p < 7; ++p)
            for (int q = p + 1; q < 7; ++q) {
                int later = rank(p) > rank(q) ? p : q;
                EXPECT_EQ(owner(image, p, q), later) << "parts " << p << " and " << q;
                EXPECT_EQ(owner(image, q, p), later) << "parts " << q << " and " << p;
            }
    }
}

TEST_F(HumanoidDrawing, DisabledPartsAreLeftOutAndReplacementsDrawn) {
    unsigned id = character(crosses());
    unsigned alt = kit.spriteMap("{name='alt', modes={facr='cross7'}}");
    system.unsetNewSpritePart(id, zb::HP_TORS, false);
    system.setNewSpritePart(id, zb::HP_HEAD, alt);
    frame(0.1);
    draw(id, 0, 0, 1);
    sf::Image image = picture();
    // Pixel (p, p) is covered by part p alone, so without the torso (3, 3) is bare and (4, 4)
    // shows only what the head draws.
    EXPECT_EQ(image.getPixel(3, 3), BACKGROUND);
    EXPECT_EQ(owner(image, 0, 3), 0) << "the legs, no longer under the torso";
    EXPECT_EQ(image.getPixel(4, 4), ALT);
}

TEST_F(HumanoidDrawing, AModeTheMapLacksShowsSpriteZeroAndLeavesTheMapAlone) {
    unsigned t = crosses();
    unsigned id = character(t);
    frame(0.1);
    system.setSpritePartMode(id, zb::HP_RARM, modeKey("whkr"), true, 0);
    record(id).facing = CompositeSpriteData::FacingLeft;
    // With the other six parts off, only the right arm can paint. Its own cross leaves (0, 3)
    // transparent, while the cross of sprite 0 covers it along column 0.
    for (int p = 0; p < 6; ++p) system.unsetNewSpritePart(id, p, false);
    draw(id, 0, 0, 1);
    EXPECT_EQ(owner(picture(), 0, 3), 0) << "sprite 0 is the legs' cross";
    // The lookup uses count, which cannot insert the key itself, so a mode added to the shared
    // template by the draw would show up here.
    EXPECT_EQ(kit.sprites.getCompositeSprite(t)->children[zb::HP_RARM].modes.count(modeKey("whkr")), 0u);
}

TEST_F(HumanoidDrawing, DebugRenderAllLaysTheRecordsOutInRows) {
    unsigned t = crosses();
    for (int i = 0; i < 3; ++i) character(t);
    frame(0.1);
    // 24 texture pixels apart; the third would end past the 64-pixel width, so it starts a row.
    system.debugRenderAll(1, 0, 0, false);
    sf::Image image = picture();
    for (sf::Vector2u at : {sf::Vector2u(0, 0), sf::Vector2u(24, 0), sf::Vector2u(0, 24)})
        EXPECT_EQ(owner(image, at.x + 6, at.y + 6), 6) << at.x << "," << at.y;
    // This is where the third record's pixel (6, 6) would fall if the first row had gone on.
    EXPECT_EQ(image.getPixel(48 + 6, 6), BACKGROUND);
}

class HumanoidPlacement : public HumanoidDrawing {
protected:
    void SetUp() override {
        HumanoidDrawing::SetUp();
        sf::Image sheet;
        sheet.create(2, 9, LEGS);
        sheet.setPixel(1, 0, TORS);
        kit.sheet("place.png", sheet);
        // The legs are anchored at their bottom row, 8, and their pivot is at row 0, so the torso
        // hanging on it sits 8 texture pixels above the root.
        kit.sprite(
            "{name='legs', sprite_sheet='place.png', width=1, height=9, pivots=1,"
            " frame={ax=0, ay=8, p0x=0, p0y=0}}");
        kit.sprite(
            "{name='tors', sprite_sheet='place.png', width=1, height=1, pivots=3,"
            " frame={x=1, ax=0, ay=0, p0x=0, p0y=0, p1x=0, p1y=0, p2x=0, p2y=0}}");
        kit.spriteMap("{name='legs', modes={facr='legs'}}");
        kit.spriteMap("{name='tors', modes={facr='tors'}}");
        templateId = kit.spriteTemplate(
            "{name='t', type=1, components={legs='legs', tors='tors', larm='tors',"
            " head='tors', rarm='tors'}}");
        id = character(templateId);
        for (int p : {zb::HP_LARM, zb::HP_HEAD, zb::HP_RARM}) system.unsetNewSpritePart(id, p, false);
        frame(0.1);
        // Eight target pixels a block: block (10, 20) is pixel (16, 32).
        ASSERT_TRUE(target.create(32, 64));
        // The view is set after create, which resets it. It shows 4 x 8 blocks on 32 x 64 pixels,
        // so block 10 starts at (10 - 8) * 8 = 16.
        target.setView(sf::View(sf::FloatRect(8, 16, 4, 8)));
        target.clear(BACKGROUND);
    }

    const sf::Color LEGS = sf::Color(200, 30, 30);
    const sf::Color TORS = sf::Color(30, 30, 200);
    unsigned templateId = 0;
    unsigned id = 0;
};

TEST_F(HumanoidPlacement, EachAnchorGoesToTheRootPlusItsScaledOffset) {
    ASSERT_EQ(part(id, zb::HP_TORS).y, -8);
    // The fractions of the position are dropped from the box. Its size follows the scale, not the
    // parts: 8 x 24 at scale 1 becomes 1 x 3 at 0.125.
    sf::IntRect box = zb::renderHumanoidSpriteDriver(record(id), 10.7f, 20.2f, 0.125f, 0.125f, target,
                                                     kit.sprites, kit.textures, false);
    EXPECT_EQ(box, sf::IntRect(10, 20, 1, 3));
    target.clear(BACKGROUND);
    draw(id, 10, 20, 0.125f);
    sf::Image image = picture();
    // The offset -8 times 0.125 is one block, so the torso lands at 19 and pixel (19 - 16) * 8 =
    // 24. The legs fill rows 24 to 32, and the torso covers their top one.
    EXPECT_EQ(image.getPixel(16, 24), TORS) << "the torso's anchor at (10, 19)";
    EXPECT_EQ(image.getPixel(16, 25), LEGS);
    EXPECT_EQ(image.getPixel(16, 32), LEGS) << "the legs' anchor row";
    EXPECT_EQ(image.getPixel(16, 33), BACKGROUND);
    EXPECT_EQ(image.getPixel(17, 24), BACKGROUND);
    EXPECT_EQ(
        zb::renderHumanoidSpriteDriver(record(id), 10, 20, 1, 1, target, kit.sprites, kit.textures, false),
        sf::IntRect(10, 20, 8, 24));
}

TEST_F(HumanoidPlacement, PivotMarkersOnlyWhenAsked) {
    draw(id, 10, 20, 0.125f, true);
    sf::Image image = picture();
    // The marker replaces the torso's only pixel, so it has to be drawn after that part.
    EXPECT_EQ(image.getPixel(16, 24), WHITE) << "the torso's anchor";
    EXPECT_EQ(image.getPixel(16, 32), WHITE) << "the legs' anchor";
    EXPECT_EQ(image.getPixel(16, 25), LEGS) << "one texture pixel wide";
    EXPECT_EQ(image.getPixel(17, 32), BACKGROUND);
}

TEST_F(HumanoidPlacement, ARecordWithoutPartsDrawsNothingButKeepsItsBox) {
    // The record never goes through the system and gets nothing but a template id, so neither the
    // box nor the absence of markers can rest on part data.
    zb::CompositeSpriteData empty;
    empty.driver.compositeSprite = templateId;
    sf::IntRect box = zb::renderHumanoidSpriteDriver(empty, 10, 20, 0.125f, 0.125f, target, kit.sprites,
                                                     kit.textures, true);
    EXPECT_EQ(box, sf::IntRect(10, 20, 1, 3));
    sf::Image image = picture();
    for (unsigned y = 0; y < 64; ++y)
        for (unsigned x = 0; x < 32; ++x) ASSERT_EQ(image.getPixel(x, y), BACKGROUND) << x << "," << y;
}

TEST_F(HumanoidDrawing, AStoppedPartDrawsTheLastFrameOfAShorterReplacement) {
    sf::Image sheet;
    sheet.create(4, 1);
    // Frame k is one pixel of colour k, so in this test owner() returns the frame shown, not the
    // part.
    for (unsigned x = 0; x < 4; ++x) sheet.setPixel(x, 0, PART_COLOURS[x]);
    kit.sheet("frames.png", sheet);
    for (const char* strip : {"four", "two"}) {
        std::string n = strip;
        kit.sprite("{name='" + n +
                   "', sprite_sheet='frames.png', width=1, height=1, pivots=3, animated=true," +
                   " duration=0.25, framestrip={num=" + (n == "four" ? "4" : "2") +
                   ", ax=0, ay=0, p0x=0, p0y=0, p1x=0, p1y=0, p2x=0, p2y=0}}");
        kit.spriteMap("{name='" + n + "', modes={facr='" + n + "'}}");
    }
    unsigned id =
        character(kit.spriteTemplate("{name='t', type=1, components=" + zbtest::everyPart("four") + "}"));
    // The right arm hangs on the torso and the legs: facing right it is drawn over both.
    for (int p : {zb::HP_LARM, zb::HP_ITML, zb::HP_HEAD, zb::HP_ITMR})
        system.unsetNewSpritePart(id, p, false);
    frame(1.0);
    draw(id, 0, 0, 1);
    EXPECT_EQ(owner(picture(), 0, 0), 3);
    // The part stopped on frame 3, but the new strip has only frames 0 and 1. With no frame() call
    // in between, the draw has to limit the index to 1 itself.
    system.setNewSpritePart(id, zb::HP_RARM, kit.sprites.getSpriteMapId("two"));
    target.clear(BACKGROUND);
    draw(id, 0, 0, 1);
    EXPECT_EQ(owner(picture(), 0, 0), 1) << "drawn before any update brings the frame into range";
}

}  // namespace
