// Zorbin drawn from the game's real data by the real composite sprite system, in every mode the
// controller selects, into a render texture.
#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <string>
#include <vector>

#include "zb/renderer/compositespritesystem.h"
#include "zb/renderer/loadallresources.h"
#include "zb/system/attreg.h"
#include "zb/system/coresystems.h"
#include "zb/system/coretemplates.h"
#include "zb/system/entreg.h"
#include "zb/system/instantiate.h"
#include "zb/system/packedarraysystem.h"
#include "zb/system/systemregistry.h"

namespace {

using Facing = zb::CompositeSpriteData::FacingDirection;

// Stands in for the systems the templates name besides the composite sprite system.
struct Member {
    unsigned id = 0;
};
class Idle final : public zb::PackedArraySystem<Member> {
public:
    void update(zb::Pass, double) override {}
    std::string displayName() const override { return "idle"; }
};

const unsigned W = 96, H = 100;
const float SCALE = 3.0f;  // window pixels per texture pixel, the game's start zoom
const sf::Vector2f ROOT(48.0f, 92.0f);

// The part settings the controller makes, by name: stand, walk, jump and swing, each way.
struct Pose {
    std::string name;
    std::string modes[zb::HP_COUNT];  // by part number
    bool playing[zb::HP_COUNT];
    Facing facing;
};

Pose pose(const std::string& name, char d) {
    const std::string s(1, d);
    Pose p{name + " " + s, {}, {}, d == 'l' ? Facing::FacingLeft : Facing::FacingRight};
    for (int part = 0; part < zb::HP_COUNT; ++part) {
        p.modes[part] = "fac" + s;
        p.playing[part] = false;
    }
    if (name == "walk") {
        for (int part = 0; part < zb::HP_COUNT; ++part) {
            p.modes[part] = "wlk" + s;
            p.playing[part] = part != zb::HP_HEAD;
        }
    } else if (name == "jump") {
        p.modes[zb::HP_LEGS] = "jmp" + s;
    } else if (name == "swing") {
        p.modes[zb::HP_RARM] = p.modes[zb::HP_ITMR] = "whk" + s;
        p.playing[zb::HP_RARM] = p.playing[zb::HP_ITMR] = true;
    }
    return p;
}

class Character : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(target.create(W, H));
        zb::createRegistries();
        zb::registerStartUpSystems(&renderer, &physics, &sprite, &composite);
        zb::registerCoreAttributesV1();
        zb::registerCoreEntitiesV1();
        zb::loadAllResources(textures, luaSpecs, sprites);
        unsigned player = zb::instantiateTemplates(entities, zb::EntReg::sEntReg->actor,
                                                   zb::EntReg::sEntReg->debug_composite_screen_sprite);
        zb::Entity& e = *entities.lookup(player);
        e.attributes[zb::AttReg::sAttReg->composite_sprite_id] =
            zb::AttributeValue(sprites.getCompositeSpriteId("zorbin_santa_template"));
        for (const auto& entry : e.systems)
            if (entry.first == &composite) handle = entry.second;
        composite.update(zb::PASS_SNAPSHOT, 0.0);
    }

    void equipNet() { composite.setNewSpritePart(handle, zb::HP_ITMR, sprites.getSpriteMapId("weapon_net")); }

    // The pose `time` seconds after its modes were set.
    sf::Image draw(const Pose& p, double time) {
        for (int part = 0; part < zb::HP_COUNT; ++part)
            composite.setSpritePartMode(handle, part, zb::modeKey(p.modes[part]), p.playing[part], 0);
        composite.setSpriteFacingDirection(handle, p.facing);
        composite.update(zb::PASS_SIMULATE, time);
        target.clear(sf::Color::Transparent);
        composite.renderSprite(SCALE, SCALE, ROOT.x, ROOT.y, handle, false);
        target.display();
        return target.getTexture().copyToImage();
    }

    sf::RenderTexture target;
    Idle renderer, physics, sprite;
    zb::EntitySystem entities;
    zb::TextureManager textures;
    zb::LuaSpecManager luaSpecs{"./?.lua"};
    zb::SpriteManager sprites{&luaSpecs, &textures};
    zb::CompositeSpriteSystem composite{&target, &entities, &sprites, &textures};
    unsigned handle = zb::InvalidID;
};

int drawnPixels(const sf::Image& image) {
    int n = 0;
    for (unsigned y = 0; y < image.getSize().y; ++y)
        for (unsigned x = 0; x < image.getSize().x; ++x) n += image.getPixel(x, y).a > 0;
    return n;
}

// Pixels that differ (in colour, or with `shapeOnly` in whether anything is drawn there) between
// a and b, b taken shifted right by shiftB and, on request, mirrored about the root's column.
int differingPixels(const sf::Image& a, const sf::Image& b, int shiftB = 0, bool mirrorB = false,
                    bool shapeOnly = false) {
    int n = 0;
    for (unsigned y = 0; y < H; ++y)
        for (unsigned x = 0; x < W; ++x) {
            int bx = mirrorB ? static_cast<int>(2 * ROOT.x) - 1 - static_cast<int>(x) + shiftB
                             : static_cast<int>(x) + shiftB;
            sf::Color cb = bx >= 0 && bx < static_cast<int>(W) ? b.getPixel(bx, y) : sf::Color::Transparent;
            sf::Color ca = a.getPixel(x, y);
            n += shapeOnly ? (ca.a > 0) != (cb.a > 0) : ca != cb;
        }
    return n;
}

// Every pose, with and without the net, shows a figure about the size of three blocks, and no
// two of the standing, jumping and swinging poses look alike.
TEST_F(Character, EveryModeDrawsAFigureAndTheModesDiffer) {
    for (bool net : {false, true}) {
        if (net) equipNet();
        std::vector<std::pair<std::string, sf::Image>> seen;
        for (char d : {'r', 'l'})
            for (const char* name : {"stand", "walk", "jump", "swing"}) {
                Pose p = pose(name, d);
                SCOPED_TRACE(p.name + (net ? " with the net" : ""));
                sf::Image image = draw(p, 0.01);
                int pixels = drawnPixels(image);
                EXPECT_GT(pixels, static_cast<int>(8 * 18 * SCALE * SCALE * 0.5))
                    << "about 8 x 24 texture pixels";
                for (const auto& other : seen)
                    EXPECT_GT(differingPixels(image, other.second), 0) << "looks like " << other.first;
                seen.emplace_back(p.name, image);
            }
    }
}

// Facing left is the mirror image of facing right, every part turned about the same line. Only
// the outline is compared: facing left, the other arm is in front.
TEST_F(Character, FacingLeftMirrorsFacingRight) {
    equipNet();
    for (const char* name : {"stand", "walk", "jump", "swing"}) {
        SCOPED_TRACE(name);
        for (double time : {0.01, 0.12, 0.26}) {
            sf::Image right = draw(pose(name, 'r'), time);
            sf::Image left = draw(pose(name, 'l'), time);
            int best = W * H;
            const int maxShift = static_cast<int>(SCALE) * 2;
            for (int shift = -maxShift; shift <= maxShift; ++shift)
                best = std::min(best, differingPixels(left, right, shift, true, true));
            EXPECT_EQ(best, 0) << "at " << time << " s";
        }
    }
}

// The walk and the swing move: pictures taken a few frames apart differ.
TEST_F(Character, WalkAndSwingAnimate) {
    equipNet();
    for (const char* name : {"walk", "swing"})
        for (char d : {'r', 'l'}) {
            Pose p = pose(name, d);
            SCOPED_TRACE(p.name);
            sf::Image first = draw(p, 0.01);
            sf::Image later = draw(p, 0.16);
            EXPECT_GT(differingPixels(first, later), 0);
        }
}

}  // namespace
