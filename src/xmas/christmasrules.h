#pragma once
// The moonbug hunt: thirty moonbugs hop near the house and flee from the player; the net catches
// the one beside the player, at most one a frame; ten catches light the tree, which then hops.
#include <vector>

#include "zb/physics/physicsattributes.h"
#include "zb/physics/physicssystem.h"
#include "zb/system/entitysystem.h"
#include "zb/world/worldposition.h"

namespace xmas {

constexpr int MOONBUG_COUNT = 30;
constexpr int MOONBUGS_NEEDED = 10;           // catches that light the tree
constexpr unsigned MOONBUG_FLEE_COLUMNS = 7;  // a moonbug this close to the player flies away from it
constexpr unsigned NET_REACH_ROWS = 4;        // rows above the player's feet the net reaches

// What the rules and the drawing read of a moonbug: the attributes physics moves.
using MoonbugAttributes = zb::PhysicsAttributes;

struct Moonbug {
    Moonbug() = default;
    Moonbug(unsigned entityId, unsigned spriteComponentId)
        : entity(entityId), spriteComponent(spriteComponentId) {}

    unsigned entity = 0;
    unsigned spriteComponent = 0;
    MoonbugAttributes attributes;  // kept from frame to frame while the entity's record stays put
    unsigned physicsComponent = zb::InvalidID;  // found at the first read of the physics' record
};

// Where the rules left a moonbug still free, for the drawing of the same frame: its position
// (flight changes only velocities, so it is where physics put it) and its sprite.
struct MoonbugPlace {
    zb::WorldPosition at;
    unsigned spriteComponent = 0;
};

// How the rules and the drawing reach a moonbug's attributes: through its slots, filled again
// whenever its entity's record moved, or through the entity's map at every use, the plain way,
// kept as the reference the slots are checked and measured against. Both give the same results.
enum class AttributeAccess { Slots, Map };

// Through the slots, asks the cache for the position and footing of the moonbug a few places
// after `at`: each moonbug's first touch misses it otherwise (not in the plain way, the
// reference). Changes nothing, even where the slots are stale or empty.
void prefetchAhead(const std::vector<Moonbug>& moonbugs, std::vector<Moonbug>::const_iterator at,
                   AttributeAccess access);

// The moonbug's entity record, its slots ready for it the given way.
zb::Entity& moonbugRecord(zb::EntitySystem& entities, Moonbug& moonbug, AttributeAccess access);

// The moonbug's x, y, dx, dy as a position, through its slots.
zb::WorldPosition positionOf(zb::Entity& bug, MoonbugAttributes& at);

// Places a fresh moonbug 30 to 50 columns to one side of the player's start and up to 30 rows
// above it: three random draws, side, distance, height, in that order.
void placeMoonbug(zb::Entity& moonbug);

// Catching and flight for one frame, with the player snapshot p. A caught moonbug leaves every
// system, the entity system and the list. Returns true when one was caught. With `places`, they
// are refilled with the place of every moonbug left in the list, in its order.
//
// With `movedBy`, the physics system whose pass 2 was the last thing to move the moonbugs, their
// positions are read where that pass left them in its records, which it wrote back to the
// attributes: one compact record instead of four map nodes (through the slots only).
bool huntMoonbugs(zb::EntitySystem& entities, std::vector<Moonbug>& moonbugs, const zb::WorldPosition& p,
                  bool netSwinging, bool facingRight, int& moonbugsCaught,
                  AttributeAccess access = AttributeAccess::Slots,
                  std::vector<MoonbugPlace>* places = nullptr, zb::PhysicsSystem* movedBy = nullptr);

// The lit tree jumps whenever it stands on the ground.
void hopTree(zb::Entity& tree);

}  // namespace xmas
