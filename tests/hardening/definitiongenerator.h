#pragma once
// Random resource scripts for the definition loader, one per seed, always the same for a seed.
// Each script defines sprites, sprite maps and templates in a random order; every field may be
// missing, of the wrong Lua type, huge, negative, non-finite or a deeply nested table, and names
// refer to a small pool so that copies, maps and templates sometimes find what they name and
// sometimes do not. The scripts are valid Lua: what is tested is the loader, not the parser.
#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace zbtest {

class DefinitionGenerator {
public:
    // A seed's scripts are tame (rare faults, so most of them load and later definitions get
    // built) or wild (faults everywhere); the mix is part of the seed.
    explicit DefinitionGenerator(unsigned seed) : mRandom(seed) {
        const double wildness[] = {0.005, 0.02, 0.1, 0.3};
        mWildness = wildness[below(4)];
    }

    // The resource root's main.lua.
    std::string mainScript() {
        std::ostringstream out;
        std::vector<int> kinds(below(12));
        for (int& k : kinds) k = below(10);
        // Tame seeds mostly keep the order a sprite map or template needs: sprites first.
        if (mWildness <= 0.02 && chance(0.8)) std::sort(kinds.begin(), kinds.end());
        for (int kind : kinds) out << definition(kind) << "\n";
        if (chance(0.1))
            out << "load_resource(" << pick({"\"sub.lua\"", "\"absent.lua\"", "7", "{}"}) << ")\n";
        if (chance(0.05)) out << "reload_resource(\"sub.lua\")\n";
        if (chance(0.1)) out << definition(below(10)) << "\n";
        return out.str();
    }

    // A second script that main.lua may load.
    std::string subScript() {
        std::ostringstream out;
        int count = below(4);
        for (int i = 0; i < count; ++i) out << definition(below(10)) << "\n";
        return out.str();
    }

private:
    // key=value pairs written in a shuffled order.
    struct Fields {
        std::vector<std::string> pairs;
        std::string table(std::mt19937& random) {
            std::shuffle(pairs.begin(), pairs.end(), random);
            std::string out = "{";
            for (const std::string& p : pairs) out += p + ",";
            return out + "}";
        }
    };

    // Kinds 0-4 are sprites, 5-7 sprite maps, 8-9 templates.
    std::string definition(int kind) {
        if (wild() && chance(0.3)) return "sprite(" + anyValue(2) + ")";
        switch (kind) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
                return "sprite(" + spriteTable() + ")";
            case 5:
            case 6:
            case 7:
                return "sprite_map(" + spriteMapTable() + ")";
            default:
                return "sprite_template(" + templateTable() + ")";
        }
    }

    std::string spriteTable() {
        Fields f;
        field(f, 1 - mWildness / 5, "name", [&] { return quoted(named(mSprites, spriteName())); });
        if (chance(0.2)) {
            field(f, 0.9, "copy_sprite", [&] { return quoted(reference(mSprites, spriteName())); });
            field(f, 0.5, "transform", [&] { return pick({"1", "0", "2", "-1", "1.0", "\"1\""}); });
        }
        required(f, "sprite_sheet", [&] {
            if (!wild()) return pick({"\"sheet.png\"", "\"sheet.png\"", "\"sheet.png\"", "\"sheet.txt\""});
            return pick({"\"missing.png\"", "\"bad.png\"", "\"\"", "\"sub/../sheet.png\"", "5", "{}"});
        });
        required(f, "width", [&] { return size(); });
        required(f, "height", [&] { return size(); });
        field(f, 0.3, "orientable", [&] { return boolean(); });
        field(f, 0.6, "pivots", [&] {
            return !wild() ? std::to_string(below(5)) : pick({"5", "-1", "260", "1e10", "\"2\"", "2.9"});
        });
        bool animated = chance(0.5);
        field(f, animated ? 0.95 : 0.1, "animated", [&] { return animated ? boolean() : "false"; });
        if (animated) required(f, "duration", [&] { return !wild() ? "0.1" : number(); });
        field(f, 0.4, "loop", [&] { return boolean(); });
        if (!animated) required(f, "frame", [&] { return frameTable(); });
        if (animated && wild()) field(f, 0.5, "frame", [&] { return frameTable(); });
        field(f, animated ? 0.5 : 0.1, "frames", [&] { return frameList(); });
        field(f, animated ? 0.5 : 0.1, "framestrip", [&] { return stripTable(); });
        field(f, 0.05, "extra", [&] { return anyValue(4); });
        return f.table(mRandom);
    }

    std::string frameTable() {
        if (wild()) return anyValue(2);
        Fields f;
        for (const char* key : {"x", "y", "ax", "ay"}) field(f, 0.4, key, [&] { return number(); });
        pivots(f, 1 - mWildness);
        return f.table(mRandom);
    }

    std::string frameList() {
        if (wild()) return anyValue(3);
        std::ostringstream out;
        int count = chance(0.05) ? 100 + below(200) : below(6);
        out << "{";
        for (int i = 0; i < count; ++i) {
            if (wild()) {
                out << anyValue(1) << ",";
                continue;
            }
            Fields f;
            for (const char* key : {"x", "y", "dx", "dy", "ax", "ay"})
                field(f, 0.3, key, [&] { return number(); });
            pivots(f, 1 - mWildness);
            out << f.table(mRandom) << ",";
        }
        out << "}";
        return out.str();
    }

    std::string stripTable() {
        if (wild()) return anyValue(2);
        Fields f;
        required(f, "num", [&] {
            return pick({"0", "1", "3", "8", "-4", "127", "128", "1e9", "-1e9", "2147483648", "math.huge",
                         "0/0", "\"3\""});
        });
        for (const char* key : {"x", "y", "ax", "ay"}) field(f, 0.3, key, [&] { return number(); });
        field(f, 0.3, "vertical", [&] { return boolean(); });
        pivots(f, 1 - mWildness);
        return f.table(mRandom);
    }

    std::string spriteMapTable() {
        Fields f;
        field(f, 1 - mWildness / 5, "name", [&] { return quoted(named(mMaps, mapName())); });
        required(f, "modes", [&] {
            if (wild()) return anyValue(3);
            std::ostringstream out;
            out << "{";
            int count = below(6);
            for (int i = 0; i < count; ++i) {
                std::string key = !wild() ? quoted(pick({"facr", "facl", "wlkr", "wlkl", "jmpr", "whkr"}))
                                          : pick({"\"abc\"", "\"abcde\"", "\"\"", "1", "true", "2.5"});
                std::string value = !wild() ? quoted(reference(mSprites, spriteName())) : anyValue(2);
                out << "[" << key << "]=" << value << ",";
            }
            out << "}";
            return out.str();
        });
        return f.table(mRandom);
    }

    std::string templateTable() {
        Fields f;
        field(f, 1 - mWildness / 5, "name", [&] {
            return quoted(pick({"zorbin_santa_template", "t1", "t2"}));
        });
        required(f, "type", [&] {
            return !wild() ? "1" : pick({"2", "0", "-1", "\"1\"", "1.5", "1e300", "{}"});
        });
        required(f, "components", [&] {
            if (wild()) return anyValue(3);
            Fields parts;
            auto part = [&] { return !wild() ? quoted(reference(mMaps, mapName())) : anyValue(2); };
            for (const char* key : {"legs", "larm", "tors", "head", "rarm"}) required(parts, key, part);
            for (const char* key : {"itml", "itmr", "tail"}) field(parts, 0.5, key, part);
            return parts.table(mRandom);
        });
        return f.table(mRandom);
    }

    // p0x..p3y, each present with the given chance, so frames sometimes lack a pivot.
    void pivots(Fields& f, double each) {
        for (const char* key : {"p0x", "p0y", "p1x", "p1y", "p2x", "p2y", "p3x", "p3y"})
            field(f, each, key, [&] { return number(); });
    }

    std::string spriteName() { return pick({"a", "b", "c", "d", "moonbug_flying", "sheetless"}); }
    std::string mapName() { return pick({"m1", "m2", "m3", "weapon_net", "a"}); }

    // Tame scripts mostly name what an earlier definition defined; anything may name the pool.
    std::string reference(const std::vector<std::string>& defined, const std::string& any) {
        if (defined.empty() || wild() || chance(0.1)) return any;
        return defined[below(static_cast<int>(defined.size()))];
    }
    static std::string named(std::vector<std::string>& defined, const std::string& name) {
        defined.push_back(name);
        return name;
    }

    std::string size() {
        if (!wild()) return std::to_string(1 + below(32));
        return pick({"0", "-1", "-32768", "32767", "32768", "65536", "1e9", "-1e9", "1e300", "math.huge",
                     "-math.huge", "0/0", "2.5", "\"16\"", "true", "{}"});
    }

    std::string number() {
        if (!wild()) return std::to_string(below(64));
        return pick({"0", "-1", "32767", "-32768", "65535", "2147483647", "-2147483649", "1e300", "math.huge",
                     "-math.huge", "0/0", "0.5", "-0.5", "\"4\"", "false", "true", "{1,2}"});
    }

    std::string boolean() { return !wild() ? pick({"true", "false"}) : pick({"1", "0", "\"true\"", "{}"}); }

    // A value of any Lua type, tables nested up to `depth` levels, sometimes far deeper.
    std::string anyValue(int depth) {
        switch (below(8)) {
            case 0:
                return number();
            case 1:
                return quoted(pick({"", "x", "sheet.png", "facr"}));
            case 2:
                return boolean();
            case 3:
                return "function() end";
            case 4:
                return chance(0.2) ? nested(50 + below(140)) : "{}";
            default:
                if (depth <= 0) return "{}";
                std::ostringstream out;
                out << "{";
                int count = below(4);
                for (int i = 0; i < count; ++i) out << anyValue(depth - 1) << ",";
                if (chance(0.3)) out << "name=" << quoted(spriteName()) << ",";
                out << "}";
                return out.str();
        }
    }

    static std::string nested(int levels) { return std::string(levels, '{') + std::string(levels, '}'); }
    static std::string quoted(const std::string& s) { return "\"" + s + "\""; }

    std::string pick(std::initializer_list<const char*> options) {
        auto it = options.begin();
        std::advance(it, below(static_cast<int>(options.size())));
        return *it;
    }
    bool wild() { return chance(mWildness); }
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(mRandom); }
    bool chance(double p) { return std::bernoulli_distribution(p)(mRandom); }

    template <typename Make>
    void field(Fields& f, double p, const char* key, Make make) {
        if (chance(p)) f.pairs.push_back(std::string(key) + "=" + make());
    }
    // A field the definition needs: missing only when the seed is wild.
    template <typename Make>
    void required(Fields& f, const char* key, Make make) {
        if (!wild()) f.pairs.push_back(std::string(key) + "=" + make());
    }

    std::mt19937 mRandom;
    double mWildness = 0;
    std::vector<std::string> mSprites;  // names given so far, in script order
    std::vector<std::string> mMaps;
};

}  // namespace zbtest
