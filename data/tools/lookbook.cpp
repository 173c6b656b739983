// lookbook: pictures of the game's data as a player sees it, for checking art by eye and for the
// README. Run from build/game (it loads the data the way the game does) on a display:
//
//   cd build/game && xvfb-run -a ../data/lookbook OUTDIR
//
// writes OUTDIR/sheet.png (every sprite, every frame, then the character in every mode the
// controller selects, with and without the net, frame by frame; all at zoom 3),
// OUTDIR/backdrops.png (every sprite, its first frame, over each colour it is seen against: the
// tile colour, the sky's top and horizon at four hours, the background layer's three commonest
// colours; each with the share of the edge pixels of all its frames that read there),
// OUTDIR/backdrops-character.png (Zorbin with his net and a moonbug over the same colours) and
// OUTDIR/sky-<hour>.png (sky and background at midnight, dawn, noon and dusk, 800 x 600). It
// prints the shares as a table.
//
// The character is animated and drawn by the game's own composite sprite system.
#include <SFML/Graphics.hpp>
#include <algorithm>
#include <boost/filesystem.hpp>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "backdrops.h"
#include "spritereadings.h"
#include "xmas/sky.h"
#include "zb/renderer/compositespritesystem.h"
#include "zb/renderer/loadallresources.h"
#include "zb/renderer/spritemanager.h"
#include "zb/system/attreg.h"
#include "zb/system/coresystems.h"
#include "zb/system/coretemplates.h"
#include "zb/system/entreg.h"
#include "zb/system/instantiate.h"
#include "zb/system/systemregistry.h"
#include "zb/world/camera.h"

namespace {

const float ZOOM = 3.0f;  // window pixels per texture pixel, as in the game at its start zoom
const sf::Color BACKDROP(70, 80, 100);

struct Data {
    zb::TextureManager textures;
    zb::LuaSpecManager luaSpecs{"./?.lua"};
    zb::SpriteManager sprites{&luaSpecs, &textures};
    sf::Font font;
};

// One picture of a sprite: where it is on its sheet and where it is anchored.
struct Picture {
    const sf::Texture* texture;
    sf::IntRect rect;
    sf::Vector2i anchor;
    const zb::Pivots* pivots;
    bool flipX;
};

int frameCount(const zb::Sprite& s) {
    return s.type == zb::Sprite::Animated ? boost::get<zb::AnimatedSprite>(s.data).numFrames : 1;
}

Picture pictureOf(Data& data, const zb::Sprite& s, int frame) {
    bool flip = (s.flip & zb::Sprite::FLIP_X) != 0;
    if (s.type == zb::Sprite::Static) {
        const auto& st = boost::get<zb::StaticSprite>(s.data);
        return {data.textures.get(st.texture),
                {st.x, st.y, st.width, st.height},
                {st.ax, st.ay},
                &st.pivots,
                flip};
    }
    const auto& an = boost::get<zb::AnimatedSprite>(s.data);
    const auto& f = an.frames[frame % std::max<int>(1, an.numFrames)];
    return {data.textures.get(an.texture), {f.x, f.y, an.width, an.height}, {f.ax, f.ay}, &f.pivots, flip};
}

// Draws a picture with its anchor at `at`, as the game's sprite renderers do: a mirrored picture
// reads its sheet rectangle from right to left.
void drawPicture(sf::RenderTarget& target, const Picture& p, sf::Vector2f at) {
    sf::IntRect rect = p.rect;
    if (p.flipX) rect = sf::IntRect(rect.left + rect.width, rect.top, -rect.width, rect.height);
    sf::Sprite sprite(*p.texture, rect);
    sprite.setOrigin(static_cast<float>(p.anchor.x), static_cast<float>(p.anchor.y));
    sprite.setPosition(at);
    sprite.setScale(ZOOM, ZOOM);
    target.draw(sprite);
}

void label(Data& data, sf::RenderTarget& target, const std::string& text, sf::Vector2f at) {
    sf::Text t(text, data.font, 11);
    t.setPosition(at);
    t.setFillColor(sf::Color(230, 230, 240));
    target.draw(t);
}

sf::Image pixels(sf::RenderTexture& target) {
    target.display();
    return target.getTexture().copyToImage();
}

void save(const sf::Image& image, const boost::filesystem::path& file) {
    image.saveToFile(file.string());
    std::cout << "wrote " << file.string() << std::endl;
}

// One picture above the other.
sf::Image stack(const sf::Image& top, const sf::Image& bottom) {
    sf::Image both;
    both.create(std::max(top.getSize().x, bottom.getSize().x), top.getSize().y + bottom.getSize().y,
                BACKDROP);
    both.copy(top, 0, 0);
    both.copy(bottom, 0, top.getSize().y);
    return both;
}

// --- every sprite ------------------------------------------------------------------------------

sf::Image sheetOfSprites(Data& data) {
    const auto& entries = data.sprites.sprites().entries();
    const float cellW = 110.0f, cellH = 112.0f;
    int maxFrames = 1;
    for (const auto& e : entries) maxFrames = std::max(maxFrames, frameCount(e.value));
    sf::RenderTexture target;
    target.create(static_cast<unsigned>(150 + cellW * static_cast<float>(maxFrames)),
                  static_cast<unsigned>(cellH * static_cast<float>(entries.size())));
    target.clear(BACKDROP);
    float y = 0;
    for (const auto& e : entries) {
        const zb::Sprite& s = e.value;
        label(data, target, e.name, {4, y + 4});
        for (int f = 0; f < frameCount(s); ++f) {
            Picture p = pictureOf(data, s, f);
            sf::Vector2f at(150 + cellW * static_cast<float>(f) + cellW / 2, y + cellH - 16);
            drawPicture(target, p, at);
            sf::RectangleShape anchor({2, 2});
            anchor.setPosition(at);
            anchor.setFillColor(sf::Color::Yellow);
            target.draw(anchor);
        }
        y += cellH;
    }
    return pixels(target);
}

// --- the character -----------------------------------------------------------------------------

struct Pose {
    const char* label;
    std::vector<std::string> modes;  // by part number
    bool facingLeft;
};

std::vector<Pose> poses() {
    std::vector<Pose> list;
    for (char d : {'r', 'l'}) {
        std::string s(1, d);
        bool left = d == 'l';
        list.push_back({left ? "stand left" : "stand right", std::vector<std::string>(7, "fac" + s), left});
        list.push_back({left ? "walk left" : "walk right", std::vector<std::string>(7, "wlk" + s), left});
        Pose jump{left ? "jump left" : "jump right", std::vector<std::string>(7, "fac" + s), left};
        jump.modes[zb::HP_LEGS] = "jmp" + s;
        list.push_back(jump);
        Pose whack{left ? "swing left" : "swing right", std::vector<std::string>(7, "fac" + s), left};
        whack.modes[zb::HP_RARM] = whack.modes[zb::HP_ITMR] = "whk" + s;
        list.push_back(whack);
    }
    return list;
}

// The sprite a part shows in a pose, or null when the part is absent or lacks the mode.
const zb::Sprite* partSprite(Data& data, const zb::CompositeSprite& cs, const zb::SpriteMap* item,
                             const Pose& pose, int part) {
    const zb::SpriteMap* map = &cs.children[part].modes;
    if (part == zb::HP_ITMR && item)
        map = item;
    else if (!cs.children[part].present)
        return nullptr;
    auto it = map->find(zb::modeKey(pose.modes[part]));
    return it == map->end() ? nullptr : data.sprites.getSprite(it->second);
}

// The longest animation among the pose's parts: its frame count and seconds per frame.
std::pair<int, double> poseFrames(Data& data, const zb::CompositeSprite& cs, const zb::SpriteMap* item,
                                  const Pose& pose) {
    std::pair<int, double> longest(1, 0.0);
    for (int part = 0; part < zb::HP_COUNT; ++part) {
        const zb::Sprite* s = partSprite(data, cs, item, pose, part);
        if (s && frameCount(*s) > longest.first)
            longest = {frameCount(*s), boost::get<zb::AnimatedSprite>(s->data).duration};
    }
    return longest;
}

// Stands in for the systems the entity templates name besides the composite sprite system.
struct Member {
    unsigned id = 0;
};
class Idle final : public zb::PackedArraySystem<Member> {
public:
    void update(zb::Pass, double) override {}
    std::string displayName() const override { return "idle"; }
};

// Zorbin as the game makes him: an entity from the player's templates, animated and drawn by the
// composite sprite system.
class Stage {
public:
    Stage(Data& data, sf::RenderTarget* target)
        : mComposite(target, &mEntities, &data.sprites, &data.textures) {
        zb::registerStartUpSystems(&mIdle[0], &mIdle[1], &mIdle[2], &mComposite);
        zb::registerCoreEntitiesV1();
        unsigned player = zb::instantiateTemplates(mEntities, zb::EntReg::sEntReg->actor,
                                                   zb::EntReg::sEntReg->debug_composite_screen_sprite);
        zb::Entity& e = *mEntities.lookup(player);
        e.attributes[zb::AttReg::sAttReg->composite_sprite_id] =
            zb::AttributeValue(data.sprites.getCompositeSpriteId("zorbin_santa_template"));
        for (const auto& entry : e.systems)
            if (entry.first == &mComposite) mHandle = entry.second;
        mComposite.update(zb::PASS_SNAPSHOT, 0.0);
    }

    void hold(Data& data, const zb::SpriteMap* item) {
        if (item)
            mComposite.setNewSpritePart(mHandle, zb::HP_ITMR, data.sprites.getSpriteMapId("weapon_net"));
        else
            mComposite.unsetNewSpritePart(mHandle, zb::HP_ITMR, false);
    }

    // The pose `time` seconds after the controller would have set it, drawn with its root at `root`.
    void draw(const Pose& pose, double time, sf::Vector2f root) {
        for (int part = 0; part < zb::HP_COUNT; ++part)
            mComposite.setSpritePartMode(mHandle, part, zb::modeKey(pose.modes[part]), part != zb::HP_HEAD,
                                         0);
        mComposite.setSpriteFacingDirection(mHandle, pose.facingLeft ? zb::CompositeSpriteData::FacingLeft
                                                                     : zb::CompositeSpriteData::FacingRight);
        mComposite.update(zb::PASS_SIMULATE, time);
        mComposite.renderSprite(ZOOM, ZOOM, root.x, root.y, mHandle, false);
    }

private:
    Idle mIdle[3];
    zb::EntitySystem mEntities;
    zb::CompositeSpriteSystem mComposite;
    unsigned mHandle = zb::InvalidID;
};

// Part of a picture.
sf::Image cropped(const sf::Image& whole, sf::IntRect rect) {
    sf::Image part;
    part.create(static_cast<unsigned>(rect.width), static_cast<unsigned>(rect.height));
    part.copy(whole, 0, 0, rect);
    return part;
}

void fill(sf::RenderTarget& target, sf::FloatRect rect, sf::Color colour) {
    sf::RectangleShape shape({rect.width, rect.height});
    shape.setPosition(rect.left, rect.top);
    shape.setFillColor(colour);
    target.draw(shape);
}

// Text that shows on any backdrop: light on dark ones, dark on light ones.
void labelOn(Data& data, sf::RenderTarget& target, const std::string& text, sf::Vector2f at,
             sf::Color backdrop) {
    sf::Text t(text, data.font, 11);
    t.setPosition(at);
    t.setFillColor(art::luminance(backdrop) > 0.2 ? sf::Color(20, 20, 30) : sf::Color(230, 230, 240));
    target.draw(t);
}

struct CharacterPictures {
    sf::Image modes;      // every mode, frame by frame, with and without the net
    sf::Image backdrops;  // standing with the net, walking, and a moonbug, over each backdrop
};

// Both pictures come from one canvas: the stage draws into the target it was made with, and the
// game's registries hold one player template.
CharacterPictures picturesOfCharacter(Data& data, const std::vector<art::Backdrop>& backdrops) {
    const zb::CompositeSprite* cs =
        data.sprites.getCompositeSprite(data.sprites.getCompositeSpriteId("zorbin_santa_template"));
    const zb::SpriteMap* net = data.sprites.getSpriteMap(data.sprites.getSpriteMapId("weapon_net"));
    if (!cs) {
        std::cerr << "no zorbin_santa_template" << std::endl;
        std::exit(1);
    }
    const std::vector<Pose> list = poses();
    const float cellW = 100.0f, cellH = 130.0f;
    const float backdropW = 190.0f, backdropH = 120.0f;
    const std::size_t perRow = 6;
    const std::size_t backdropRows = (backdrops.size() + perRow - 1) / perRow;
    const unsigned modesW = static_cast<unsigned>(120 + cellW * 8);
    const unsigned modesH = static_cast<unsigned>(cellH * static_cast<float>(list.size()) * 2);
    const unsigned backdropsW = static_cast<unsigned>(backdropW * static_cast<float>(perRow));
    const unsigned backdropsH = static_cast<unsigned>(backdropH * static_cast<float>(backdropRows));
    sf::RenderTexture target;
    target.create(std::max(modesW, backdropsW), modesH + backdropsH);
    target.clear(BACKDROP);
    Stage stage(data, &target);
    float y = 0;
    for (const zb::SpriteMap* item : {static_cast<const zb::SpriteMap*>(nullptr), net}) {
        stage.hold(data, item);
        for (const Pose& pose : list) {
            label(data, target, std::string(pose.label) + (item ? " + net" : ""), {4, y + 4});
            auto frames = poseFrames(data, *cs, item, pose);
            for (int f = 0; f < frames.first; ++f)
                stage.draw(pose, (f + 0.5) * frames.second,
                           {120 + cellW * static_cast<float>(f) + cellW / 2, y + cellH - 14});
            y += cellH;
        }
    }

    const zb::Sprite* bug = data.sprites.getSprite(data.sprites.getSpriteId("moonbug_flying"));
    for (std::size_t b = 0; b < backdrops.size(); ++b) {
        const float left = backdropW * static_cast<float>(b % perRow);
        const float top = static_cast<float>(modesH) + backdropH * static_cast<float>(b / perRow);
        fill(target, {left, top, backdropW, backdropH}, backdrops[b].colour);
        labelOn(data, target, backdrops[b].name, {left + 4, top + 2}, backdrops[b].colour);
        const Pose& standing = list[0];
        const Pose& walking = list[1];
        stage.draw(standing, 0.01, {left + 30, top + backdropH - 12});
        stage.draw(walking, 0.11, {left + 80, top + backdropH - 12});
        if (bug) drawPicture(target, pictureOf(data, *bug, 0), {left + 160, top + backdropH - 40});
    }
    sf::Image whole = pixels(target);
    return {cropped(whole, {0, 0, static_cast<int>(modesW), static_cast<int>(modesH)}),
            cropped(whole, {0, static_cast<int>(modesH), static_cast<int>(backdropsW),
                            static_cast<int>(backdropsH)})};
}

// --- every sprite over every backdrop ----------------------------------------------------------

std::string percent(double share) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(share >= 0.9995 ? 0 : 1) << 100.0 * share;
    return text.str();
}

sf::Image spritesOverBackdrops(Data& data, const std::vector<art::Backdrop>& backdrops,
                               const std::vector<art::SpriteReading>& readings) {
    const auto& entries = data.sprites.sprites().entries();
    const float nameW = 200.0f, cellW = 90.0f, cellH = 96.0f;
    sf::RenderTexture target;
    target.create(static_cast<unsigned>(nameW + cellW * static_cast<float>(backdrops.size())),
                  static_cast<unsigned>(cellH * static_cast<float>(entries.size() + 1)));
    target.clear(BACKDROP);
    for (std::size_t b = 0; b < backdrops.size(); ++b) {
        std::string name = backdrops[b].name;
        std::replace(name.begin(), name.end(), ' ', '\n');  // a word a line: the names are wider than a cell
        label(data, target, name, {nameW + cellW * static_cast<float>(b) + 4, cellH - 34});
    }
    float y = cellH;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const art::SpriteReading& reading = readings[i];
        label(data, target, reading.name, {4, y + 4});
        label(data, target, art::kindName(reading.kind), {4, y + 20});
        for (std::size_t b = 0; b < backdrops.size(); ++b) {
            const float left = nameW + cellW * static_cast<float>(b);
            fill(target, {left, y, cellW - 2, cellH - 2}, backdrops[b].colour);
            drawPicture(target, pictureOf(data, entries[i].value, 0), {left + cellW / 2, y + cellH - 10});
            const double share = reading.counts[b].share();
            const bool short_ = share < art::leastShare(reading.kind);
            labelOn(data, target, percent(share) + (short_ ? "% (short)" : "%"), {left + 3, y + 1},
                    backdrops[b].colour);
        }
        y += cellH;
    }
    return pixels(target);
}

void printReadings(const std::vector<art::Backdrop>& backdrops,
                   const std::vector<art::SpriteReading>& readings) {
    std::cout << "Backdrops:\n";
    for (std::size_t b = 0; b < backdrops.size(); ++b) {
        const sf::Color c = backdrops[b].colour;
        std::cout << std::setw(4) << b + 1 << "  " << std::left << std::setw(18) << backdrops[b].name
                  << std::right << std::setw(4) << int{c.r} << std::setw(4) << int{c.g} << std::setw(4)
                  << int{c.b} << "\n";
    }
    std::cout << "Share of edge pixels that read (contrast at least " << art::READING_CONTRAST
              << ":1), in %, per backdrop; * marks a share below the sprite's least:\n";
    std::cout << std::left << std::setw(8) << "kind" << std::setw(32) << "sprite" << std::right
              << std::setw(6) << "least";
    for (std::size_t b = 0; b < backdrops.size(); ++b) std::cout << std::setw(7) << b + 1;
    std::cout << "\n";
    for (const art::SpriteReading& r : readings) {
        std::cout << std::left << std::setw(8) << art::kindName(r.kind) << std::setw(32) << r.name
                  << std::right << std::setw(6) << percent(art::leastShare(r.kind));
        for (const art::EdgeCount& count : r.counts)
            std::cout << std::setw(6) << percent(count.share())
                      << (count.share() < art::leastShare(r.kind) ? '*' : ' ');
        std::cout << "\n";
    }
}

// --- the sky -----------------------------------------------------------------------------------

void skies(const boost::filesystem::path& out) {
    xmas::Sky sky(sf::Shader::isAvailable());
    xmas::Background background(sf::Shader::isAvailable(), &sky);
    zb::Camera camera(zb::WorldPosition{0x80000004u, 0x48000007u, 0.5f, 0.0f});
    for (const art::SkyHour& h : art::skyHours()) {
        sf::RenderTexture target;
        target.create(800, 600);
        sky.setTimeOfDay(h.hour * 3600.0);
        sky.render(&target, &camera);
        background.render(&target, &camera);
        save(pixels(target), out / (std::string("sky-") + h.name + ".png"));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: lookbook OUTDIR   (run from build/game)" << std::endl;
        return 1;
    }
    boost::filesystem::path out = argv[1];
    boost::filesystem::create_directories(out);
    zb::createRegistries();
    zb::registerCoreAttributesV1();
    Data data;
    data.font.loadFromFile("data/BAVARG_.TTF");
    zb::loadAllResources(data.textures, data.luaSpecs, data.sprites);
    const std::vector<art::Backdrop> backdrops = art::backdrops();
    const std::vector<art::SpriteReading> readings = art::readSprites(data.sprites, data.textures, backdrops);
    printReadings(backdrops, readings);
    CharacterPictures character = picturesOfCharacter(data, backdrops);
    save(stack(sheetOfSprites(data), character.modes), out / "sheet.png");
    save(spritesOverBackdrops(data, backdrops, readings), out / "backdrops.png");
    save(character.backdrops, out / "backdrops-character.png");
    skies(out);
    return 0;
}
