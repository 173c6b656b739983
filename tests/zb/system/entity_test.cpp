/*
 * Checks how an entity delivers messages to its systems, how its typed attributes behave and what
 * an entity keeps when another is removed.
 */
#include "zb/system/entity.h"

#include <gtest/gtest.h>

#include <vector>

#include "zb/system/entitysystem.h"

namespace {

// Writes receiver and component to a log that the inboxes share, so one vector shows the order
// across systems.
struct Inbox final : zb::ISystemBase {
    explicit Inbox(std::vector<std::pair<const Inbox*, unsigned>>& calls) : log(calls) {}
    unsigned add() override { return 0; }
    void remove(unsigned) override {}
    bool has(unsigned) override { return false; }
    void onMessage(zb::Message* message, unsigned component) override {
        EXPECT_EQ(message->type, zb::Message::LANDED);
        log.emplace_back(this, component);
    }
    void update(zb::Pass, double) override {}
    std::string displayName() const override { return "inbox"; }
    std::vector<std::pair<const Inbox*, unsigned>>& log;
};

TEST(Entity, SendReachesEverySystemInListOrder) {
    std::vector<std::pair<const Inbox*, unsigned>> received;
    Inbox physics(received), sprites(received), controller(received);
    zb::Entity e;
    // The last component is not a usable index; send must pass it on as it is.
    e.systems = {{&physics, 4}, {&sprites, 9}, {&controller, 0xFFFFFFFF}};
    zb::Message landed{zb::Message::LANDED, 1, -12.5f};
    e.send(&landed);
    std::vector<std::pair<const Inbox*, unsigned>> expected{
        {&physics, 4}, {&sprites, 9}, {&controller, 0xFFFFFFFF}};
    EXPECT_EQ(received, expected);

    received.clear();
    // Without systems, send has nothing to do and must simply return.
    zb::Entity alone;
    alone.send(&landed);
    EXPECT_TRUE(received.empty());
}

TEST(Entity, AttributesAreTypedInPlace) {
    zb::Entity e;
    e.attributes[4] = 1.0f;
    e.attrib<float>(4) += 2.0f;
    EXPECT_EQ(boost::get<float>(e.attributes[4]), 3.0f);
    // The attribute holds a float, and asking for another type throws instead of converting.
    EXPECT_THROW(e.attrib<unsigned>(4), boost::bad_get);
    // Access to an absent id inserts false, so it works as a bool and leaves an entry, while
    // asking for a float at id 12 throws.
    EXPECT_FALSE(e.attrib<bool>(11));
    EXPECT_EQ(e.attributes.count(11), 1u);
    EXPECT_THROW(e.attrib<float>(12), boost::bad_get);
}

TEST(EntitySystem, RemoveCopiesTheMovedEntityWhole) {
    zb::EntitySystem entities;
    unsigned a = entities.add(), b = entities.add();
    entities.lookup(b)->attributes[0] = std::string("moonbug");
    // Removing a moves the record of b, whose id must still lead to it with its attributes.
    entities.remove(a);
    EXPECT_EQ(entities.lookup(b)->id, b);
    EXPECT_EQ(entities.lookup(b)->attrib<std::string>(0), "moonbug");
    EXPECT_EQ(entities.displayName(), "entity system");
}

}  // namespace
