// The composite sprite system's pass 2 for one seven-part character (seven animations chosen from
// their maps and hung on each other's pivots), in its cached walk and in its recursive walk, beside
// two plain ways: the sprite system's pass 2 for seven single animated sprites, the same animation
// work without maps or pivots; and the character's whole work written out by hand for this one
// tree, without the system's records, checks or replacement maps.
#include <benchmark/benchmark.h>

#include <ostream>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <luabind/luabind.hpp>

#include "zb/logging/log.h"
#include "zb/renderer/compositespritesystem.h"
#include "zb/renderer/definitionloader.h"
#include "zb/renderer/spritemanager.h"
#include "zb/renderer/spritesystem.h"
#include "zb/renderer/texturemanager.h"
#include "zb/system/attreg.h"
#include "zb/system/luaspec.h"
#include "zb/system/systemregistry.h"

namespace {

constexpr double DT = 1.0 / 60;

const char* const PARTS[] = {"legs", "larm", "itml", "tors", "head", "itmr", "rarm"};

// Eight looping frames of a walk, each part with the pivots the tree hangs on it. The sheet is not
// a ".png", so no texture is loaded: pass 2 never draws.
std::string walkSprite(const std::string& name, int pivots) {
    std::string strip = "num=8, ax=4, ay=11";
    for (int p = 0; p < pivots; ++p)
        strip += ", p" + std::to_string(p) + "x=3, p" + std::to_string(p) + "y=2";
    return "{name='" + name +
           "', sprite_sheet='none', width=8, height=12, animated=true, duration=0.1, loop=true,"
           " pivots=" +
           std::to_string(pivots) + ", framestrip={" + strip + "}}";
}

struct Scene {
    Scene() {
        static std::ostream quiet(nullptr);
        zb::log = new cpplog::OstreamLogger(quiet);
        zb::createRegistries();
        zb::registerCoreAttributesV1();
        luabind::open(L);
        std::string components;
        for (const char* part : PARTS) {
            std::string p = part;
            int pivots = p == "tors" ? 3 : 1;
            zb::createCoreSprite(sprites, "", table(walkSprite(p, pivots)));
            zb::createCoreSpriteMap(sprites, "",
                                    table("{name='" + p + "', modes={facr='" + p + "', wlkr='" + p + "'}}"));
            components += p + "='" + p + "', ";
        }
        zb::createCoreSpriteTemplate(sprites, "",
                                     table("{name='guy', type=1, components={" + components + "}}"));
        addCharacter();
        for (unsigned s = 0; s < 7; ++s) addSprite(s);
        composite.update(zb::PASS_SNAPSHOT, DT);
        single.update(zb::PASS_SNAPSHOT, DT);
    }

    luabind::object table(const std::string& text) {
        luaL_dostring(L, ("return " + text).c_str());
        luabind::object o(luabind::from_stack(L, -1));
        lua_pop(L, 1);
        return o;
    }

    void addCharacter() {
        unsigned e = entities.add();
        entities.lookup(e)->attributes[zb::AttReg::sAttReg->composite_sprite_id] = 0u;
        unsigned id = composite.add();
        composite.attach(id, e);
    }

    void addSprite(unsigned spriteId) {
        unsigned e = entities.add();
        entities.lookup(e)->attributes[zb::AttReg::sAttReg->sprite_id] = spriteId;
        unsigned id = single.add();
        single.attach(id, e);
    }

    lua_State* L = luaL_newstate();
    zb::TextureManager textures;
    zb::LuaSpecManager specs{"./?.lua"};
    zb::SpriteManager sprites{&specs, &textures};
    zb::EntitySystem entities;
    zb::CompositeSpriteSystem composite{nullptr, &entities, &sprites, &textures};
    zb::SpriteSystem single{nullptr, &entities, &sprites, &textures};
};

Scene& scene() {
    static Scene* s = new Scene;  // kept to the end: its Lua state outlives every table reference
    return *s;
}

void BM_CompositePass2OneCharacter(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        s.composite.update(zb::PASS_SIMULATE, DT);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CompositePass2OneCharacter);

// The same pass the plain way: recursing through the template, every mode looked up in its map.
void BM_CompositePass2OneCharacterRecursive(benchmark::State& state) {
    Scene& s = scene();
    s.composite.partWalk = zb::PartWalk::Recursive;
    for (auto _ : state) {
        s.composite.update(zb::PASS_SIMULATE, DT);
        benchmark::ClobberMemory();
    }
    s.composite.partWalk = zb::PartWalk::Cached;
}
BENCHMARK(BM_CompositePass2OneCharacterRecursive);

// One part as the hand-written pass keeps it: its place in the fixed tree and its clock.
struct PlainPart {
    int parent;       // part number, -1 for the legs
    int parentPivot;  // pivot of the parent's picture it hangs on
    double time = 0.0;
    int frame = 0;
    int x = 0, y = 0;
};

// The parts in an order that has every parent before its children: legs, torso, arms, head, items.
const int PLAIN_ORDER[] = {zb::HP_LEGS, zb::HP_TORS, zb::HP_RARM, zb::HP_LARM,
                           zb::HP_HEAD, zb::HP_ITMR, zb::HP_ITML};

void BM_PlainCharacterPass2(benchmark::State& state) {
    Scene& s = scene();
    const zb::CompositeSprite& cs = *s.sprites.getCompositeSprite(0);
    PlainPart parts[zb::HP_COUNT] = {{-1, 0},          {zb::HP_TORS, 1}, {zb::HP_LARM, 0}, {zb::HP_LEGS, 0},
                                     {zb::HP_TORS, 2}, {zb::HP_RARM, 0}, {zb::HP_TORS, 0}};
    const zb::AnimatedSprite::Frame* shown[zb::HP_COUNT];
    const std::uint32_t mode = zb::modeKey("facr");
    for (auto _ : state) {
        for (int p : PLAIN_ORDER) {
            PlainPart& part = parts[p];
            const zb::Sprite& sprite = *s.sprites.getSprite(cs.children[p].modes.find(mode)->second);
            const zb::AnimatedSprite& a = boost::get<zb::AnimatedSprite>(sprite.data);
            part.time += DT;
            part.frame = static_cast<int>(part.time / a.duration) % a.numFrames;
            shown[p] = &a.frames[part.frame];
            if (part.parent < 0) continue;
            const zb::AnimatedSprite::Frame& up = *shown[part.parent];
            const zb::Pivot& pivot = up.pivots[part.parentPivot];
            part.x = pivot.x - up.ax + parts[part.parent].x;
            part.y = pivot.y - up.ay + parts[part.parent].y;
        }
        benchmark::DoNotOptimize(parts);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainCharacterPass2);

void BM_SpritePass2SevenSprites(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        s.single.update(zb::PASS_SIMULATE, DT);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SpritePass2SevenSprites);

}  // namespace

BENCHMARK_MAIN();
