/*
 * Measures how much of each registered sprite's outline stands out against each backdrop colour.
 * The definitions of the character, the net and the moonbug are first turned into a map from
 * sprite id to kind. Each sprite's frames are then cut from its sheet as images, and their edge
 * counts are added up per backdrop.
 */
#include "spritereadings.h"

#include <map>

namespace art {

namespace {

struct Cut {
    unsigned texture;
    sf::IntRect rect;
};

// The type tag must agree with what data holds, since boost::get by reference throws on a
// mismatch. An animated sprite's cuts share one texture and size and differ only in x and y.
std::vector<Cut> cutsOf(const zb::Sprite& s) {
    if (s.type == zb::Sprite::Static) {
        const auto& st = boost::get<zb::StaticSprite>(s.data);
        return {{st.texture, {st.x, st.y, st.width, st.height}}};
    }
    const auto& an = boost::get<zb::AnimatedSprite>(s.data);
    std::vector<Cut> cuts;
    for (const auto& f : an.frames) cuts.push_back({an.texture, {f.x, f.y, an.width, an.height}});
    return cuts;
}

void markMap(const zb::SpriteMap& map, Kind kind, std::map<unsigned, Kind>& kinds) {
    // Assignment overwrites, so the last mark wins: a sprite id used by both the character and the
    // net ends as Net, because kindsById marks the net later.
    for (const auto& entry : map) kinds[entry.second] = kind;
}

std::map<unsigned, Kind> kindsById(zb::SpriteManager& sprites) {
    std::map<unsigned, Kind> kinds;
    if (const zb::CompositeSprite* santa =
            sprites.getCompositeSprite(sprites.getCompositeSpriteId("zorbin_santa_template")))
        for (const auto& child : santa->children)
            if (child.present) markMap(child.modes, Kind::Zorbin, kinds);
    if (const zb::SpriteMap* net = sprites.getSpriteMap(sprites.getSpriteMapId("weapon_net")))
        markMap(*net, Kind::Net, kinds);
    kinds[sprites.getSpriteId("moonbug_flying")] = Kind::Moonbug;
    return kinds;
}

}  // namespace

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Zorbin:
            return "zorbin";
        case Kind::Net:
            return "net";
        case Kind::Moonbug:
            return "moonbug";
        case Kind::Scenery:
            break;
    }
    return "scenery";
}

double leastShare(Kind kind) {
    switch (kind) {
        case Kind::Zorbin:
        case Kind::Moonbug:
            return 0.95;
        case Kind::Net:
            return 0.80;
        case Kind::Scenery:
            break;
    }
    return 0.0;
}

std::vector<sf::Image> framesOf(const zb::Sprite& sprite, zb::TextureManager& textures) {
    // copyToImage reads the texture back from graphics memory, which is slow, so cuts from the
    // same sheet share one copy during this call.
    std::map<unsigned, sf::Image> sheets;
    std::vector<sf::Image> frames;
    for (const Cut& cut : cutsOf(sprite)) {
        auto it = sheets.find(cut.texture);
        if (it == sheets.end())
            it = sheets.emplace(cut.texture, textures.get(cut.texture)->copyToImage()).first;
        const sf::Image& sheet = it->second;
        sf::Image frame;
        frame.create(static_cast<unsigned>(cut.rect.width), static_cast<unsigned>(cut.rect.height),
                     sf::Color::Transparent);
        frame.copy(sheet, 0, 0, cut.rect);
        if (sprite.flip & zb::Sprite::FLIP_X) frame.flipHorizontally();
        frames.push_back(frame);
    }
    return frames;
}

std::vector<SpriteReading> readSprites(zb::SpriteManager& sprites, zb::TextureManager& textures,
                                       const std::vector<Backdrop>& backdrops) {
    const std::map<unsigned, Kind> kinds = kindsById(sprites);
    std::vector<SpriteReading> readings;
    for (const auto& entry : sprites.sprites().entries()) {
        auto kind = kinds.find(entry.id);
        SpriteReading reading{entry.name, kind == kinds.end() ? Kind::Scenery : kind->second, 0,
                              std::vector<EdgeCount>(backdrops.size())};
        for (const sf::Image& frame : framesOf(entry.value, textures)) {
            ++reading.frames;
            // Counts are summed, not shares averaged, so frames with more edge pixels weigh more:
            // 10 of 10 and 15 of 30 give 25 / 40 = 0.625, not 0.75.
            for (std::size_t b = 0; b < backdrops.size(); ++b)
                reading.counts[b] += countReadingEdges(frame, backdrops[b].colour);
        }
        readings.push_back(reading);
    }
    return readings;
}

}  // namespace art
