// lookbook: pictures of the game's data as a player sees it, for checking art by eye and for the
// README. Run from build/game (it loads the data the way the game does) on a display:
//
//   cd build/game && xvfb-run -a ../data/lookbook OUTDIR
//
// writes OUTDIR/sheet.png (every sprite, every frame, then the character in every mode the
// controller selects, with and without the net, frame by frame; all at zoom 3) and
// OUTDIR/sky-<hour>.png (sky and background at midnight, dawn, noon and dusk, 800 x 600).
//
// Parts are placed the way the composite sprite system does: each part's anchor on its parent's
// pivot, the offsets summed from the legs up, drawn far side first.
#include <SFML/Graphics.hpp>
#include <algorithm>
#include <boost/filesystem.hpp>
#include <iostream>
#include <string>
#include <vector>

#include "xmas/sky.h"
#include "zb/renderer/loadallresources.h"
#include "zb/renderer/spritemanager.h"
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
    for (const auto& e : entries) maxFrames = std::max(maxFrames, frameCount(e.get<1>()));
    sf::RenderTexture target;
    target.create(static_cast<unsigned>(150 + cellW * maxFrames),
                  static_cast<unsigned>(cellH * entries.size()));
    target.clear(BACKDROP);
    float y = 0;
    for (const auto& e : entries) {
        const zb::Sprite& s = e.get<1>();
        label(data, target, e.get<2>(), {4, y + 4});
        for (int f = 0; f < frameCount(s); ++f) {
            Picture p = pictureOf(data, s, f);
            sf::Vector2f at(150 + cellW * f + cellW / 2, y + cellH - 16);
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

// Offsets of every part from the root anchor, in texture pixels, following the pivot tree.
void placeParts(Data& data, const zb::CompositeSprite& cs, const zb::SpriteMap* item, const Pose& pose,
                int frame, int part, sf::Vector2i at, std::vector<sf::Vector2i>& offsets) {
    const zb::Sprite* s = partSprite(data, cs, item, pose, part);
    if (!s) return;
    offsets[part] = at;
    Picture p = pictureOf(data, *s, frame);
    const auto& child = cs.children[part];
    for (int c = 0; c < child.numChildren; ++c) {
        int index = child.children[c];
        const zb::Pivot& pivot = (*p.pivots)[cs.children[index].parentPivot];
        placeParts(data, cs, item, pose, frame, index,
                   at + sf::Vector2i(pivot.x - p.anchor.x, pivot.y - p.anchor.y), offsets);
    }
}

void drawCharacter(Data& data, sf::RenderTarget& target, const zb::CompositeSprite& cs,
                   const zb::SpriteMap* item, const Pose& pose, int frame, sf::Vector2f root) {
    std::vector<sf::Vector2i> offsets(zb::HP_COUNT, sf::Vector2i(0, 0));
    placeParts(data, cs, item, pose, frame, zb::HP_LEGS, {0, 0}, offsets);
    for (int part : pose.facingLeft ? zb::left_order : zb::right_order) {
        const zb::Sprite* s = partSprite(data, cs, item, pose, part);
        if (!s) continue;
        sf::Vector2f at = root + ZOOM * sf::Vector2f(offsets[part]);
        drawPicture(target, pictureOf(data, *s, frame), at);
    }
}

int poseFrames(Data& data, const zb::CompositeSprite& cs, const zb::SpriteMap* item, const Pose& pose) {
    int frames = 1;
    for (int part = 0; part < zb::HP_COUNT; ++part)
        if (const zb::Sprite* s = partSprite(data, cs, item, pose, part))
            frames = std::max(frames, frameCount(*s));
    return frames;
}

sf::Image sheetOfCharacter(Data& data) {
    const zb::CompositeSprite* cs =
        data.sprites.getCompositeSprite(data.sprites.getCompositeSpriteId("zorbin_santa_template"));
    const zb::SpriteMap* net = data.sprites.getSpriteMap(data.sprites.getSpriteMapId("weapon_net"));
    if (!cs) {
        std::cerr << "no zorbin_santa_template" << std::endl;
        std::exit(1);
    }
    const std::vector<Pose> list = poses();
    const float cellW = 100.0f, cellH = 130.0f;
    sf::RenderTexture target;
    target.create(static_cast<unsigned>(120 + cellW * 8), static_cast<unsigned>(cellH * list.size() * 2));
    target.clear(BACKDROP);
    float y = 0;
    for (const zb::SpriteMap* item : {static_cast<const zb::SpriteMap*>(nullptr), net}) {
        for (const Pose& pose : list) {
            label(data, target, std::string(pose.label) + (item ? " + net" : ""), {4, y + 4});
            for (int f = 0; f < poseFrames(data, *cs, item, pose); ++f)
                drawCharacter(data, target, *cs, item, pose, f,
                              {120 + cellW * f + cellW / 2, y + cellH - 14});
            y += cellH;
        }
    }
    return pixels(target);
}

// --- the sky -----------------------------------------------------------------------------------

void skies(const boost::filesystem::path& out) {
    xmas::Sky sky(sf::Shader::isAvailable());
    xmas::Background background(sf::Shader::isAvailable(), &sky);
    zb::Camera camera(zb::WorldPosition{0x80000004u, 0x48000007u, 0.5f, 0.0f});
    struct Hour {
        const char* name;
        double hour;
    };
    for (Hour h : {Hour{"midnight", 0.0}, Hour{"dawn", 6.0}, Hour{"noon", 12.0}, Hour{"dusk", 18.0}}) {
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
    Data data;
    data.font.loadFromFile("data/BAVARG_.TTF");
    zb::loadAllResources(data.textures, data.luaSpecs, data.sprites);
    save(stack(sheetOfSprites(data), sheetOfCharacter(data)), out / "sheet.png");
    skies(out);
    return 0;
}
