// The attribute slots change nothing: the physics benchmark's crowd of actors walking and jumping,
// here over the default terrain (caves, slopes) and some of them removed now and then so that
// other records move, is stepped once with plain attribute access and once with the slots, and
// every frame's attributes and messages must agree bit for bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "physicsfixture.h"
#include "zbtest/walkingcrowd.h"

namespace {

constexpr unsigned ACTORS = 300;
constexpr int FRAMES = 400;
constexpr unsigned COLUMNS = 512;
constexpr int REMOVAL_PERIOD = 25;  // frames; each removal moves the entity system's last record

std::uint32_t bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// What one run leaves behind: per frame, and in it per actor, the physics attributes as raw words,
// and every message in the order the systems received it.
struct Trace {
    std::vector<std::vector<std::uint32_t>> frames;
    std::vector<zbtest::ReceivedMessage> messages;
    std::vector<int> messageFrames;
};

struct Crowd {
    zbtest::RecordingSystem renderer, sprites, composites;
    zb::EntitySystem entities;
    zb::World world;
    zb::PhysicsSystem physics{&entities, &world};
    std::vector<unsigned> actors;

    explicit Crowd(bool plain) {
        zb::createRegistries();
        zb::registerStartUpSystems(&renderer, &physics, &sprites, &composites);
        zb::registerCoreAttributesV1();
        zb::registerCoreEntitiesV1();
        physics.setPlainAttributeAccess(plain);
        actors = zbtest::spawnCrowd(entities, ACTORS, COLUMNS);
    }

    void record(Trace& trace) {
        const zb::AttReg& a = *zb::AttReg::sAttReg;
        std::vector<std::uint32_t>& words = trace.frames.emplace_back();
        for (unsigned id : actors) {
            zb::Entity& e = *entities.lookup(id);
            words.push_back(e.attrib<unsigned>(a.x));
            words.push_back(e.attrib<unsigned>(a.y));
            for (unsigned f : {a.dx, a.dy, a.vx, a.vy, a.gv}) words.push_back(bits(e.attrib<float>(f)));
            words.push_back(e.attrib<bool>(a.on_ground));
        }
    }

    // As the game removes a caught moonbug: from each of its systems, then from the entity system.
    void removeActor(std::size_t index) {
        unsigned id = actors[index];
        for (const zb::Entity::SystemEntry& entry : entities.lookup(id)->systems)
            entry.first->remove(entry.second);
        entities.remove(id);
        actors.erase(actors.begin() + static_cast<std::ptrdiff_t>(index));
    }

    Trace run() {
        Trace trace;
        for (int f = 0; f < FRAMES; ++f) {
            physics.update(zb::PASS_SNAPSHOT, zbtest::DT);
            zbtest::driveCrowd(entities, actors, static_cast<unsigned>(f));
            physics.update(zb::PASS_MIDDLE, zbtest::DT);
            physics.update(zb::PASS_SIMULATE, zbtest::DT);
            record(trace);
            if (f % REMOVAL_PERIOD == REMOVAL_PERIOD - 1)
                removeActor(static_cast<std::size_t>(f) % actors.size());
            trace.messageFrames.resize(sprites.received.size(), f);
        }
        trace.messages = sprites.received;
        return trace;
    }
};

constexpr unsigned WORDS_PER_ACTOR = 8;
const char* const WORD_NAMES[WORDS_PER_ACTOR] = {"x", "y", "dx", "dy", "vx", "vy", "gv", "on_ground"};

TEST(AttributeSlots, CrowdOverTheDefaultTerrainMatchesPlainAccessEveryFrame) {
    Trace plain = std::make_unique<Crowd>(true)->run();
    Trace slots = std::make_unique<Crowd>(false)->run();

    ASSERT_EQ(plain.frames.size(), slots.frames.size());
    for (std::size_t f = 0; f < plain.frames.size(); ++f) {
        const std::vector<std::uint32_t>& p = plain.frames[f];
        const std::vector<std::uint32_t>& s = slots.frames[f];
        ASSERT_EQ(p.size(), s.size()) << "frame " << f;
        for (std::size_t w = 0; w < p.size(); ++w) {
            if (p[w] == s[w]) continue;
            FAIL() << "frame " << f << ", actor " << w / WORDS_PER_ACTOR << ", "
                   << WORD_NAMES[w % WORDS_PER_ACTOR] << ": plain 0x" << std::hex << p[w] << ", slots 0x"
                   << s[w];
        }
    }
    ASSERT_EQ(plain.messages.size(), slots.messages.size());
    for (std::size_t m = 0; m < plain.messages.size(); ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(plain.messageFrames[m], slots.messageFrames[m]);
        EXPECT_EQ(plain.messages[m].type, slots.messages[m].type);
        EXPECT_EQ(plain.messages[m].entity, slots.messages[m].entity);
        EXPECT_EQ(bits(plain.messages[m].value), bits(slots.messages[m].value));
        EXPECT_EQ(plain.messages[m].component, slots.messages[m].component);
    }
    // The crowd must really have jumped and landed, or the comparison proves little.
    EXPECT_GT(plain.messages.size(), ACTORS);
}

}  // namespace
