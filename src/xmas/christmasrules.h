#pragma once
// The moonbug hunt: thirty moonbugs hop near the house and flee from the player; the net catches
// the one beside the player, at most one a frame; ten catches light the tree, which then hops.
#include <vector>

#include "zb/system/entitysystem.h"
#include "zb/world/worldposition.h"

namespace xmas {

constexpr int MOONBUG_COUNT = 30;
constexpr int MOONBUGS_NEEDED = 10;           // catches that light the tree
constexpr unsigned MOONBUG_FLEE_COLUMNS = 7;  // a moonbug this close to the player flies away from it
constexpr unsigned NET_REACH_ROWS = 4;        // rows above the player's feet the net reaches

struct Moonbug {
    unsigned entity;
    unsigned spriteComponent;
};

// Places a fresh moonbug 30 to 50 columns to one side of the player's start and up to 30 rows
// above it: three random draws, side, distance, height, in that order.
void placeMoonbug(zb::Entity& moonbug);

// Catching and flight for one frame, with the player snapshot p. A caught moonbug leaves every
// system, the entity system and the list. Returns true when one was caught.
bool huntMoonbugs(zb::EntitySystem& entities, std::vector<Moonbug>& moonbugs, const zb::WorldPosition& p,
                  bool netSwinging, bool facingRight, int& moonbugsCaught);

// The lit tree jumps whenever it stands on the ground.
void hopTree(zb::Entity& tree);

}  // namespace xmas
