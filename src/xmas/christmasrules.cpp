#include "xmas/christmasrules.h"

#include "xmas/house.h"

#include "zb/system/attreg.h"
#include "zb/world/noise.h"

namespace xmas {

namespace {

const double START_COLUMN = PLAYER_START.x;
const double START_ROW = PLAYER_START.y;

// The comparison comes before the subtraction because unsigned values would wrap. The player's own
// column counts as neither side: with px = 100 and columns = 1, only x = 99 is left and only 101
// is right.
bool withinColumnsLeft(unsigned x, unsigned px, unsigned columns) { return x < px && px - x <= columns; }
bool withinColumnsRight(unsigned x, unsigned px, unsigned columns) { return x > px && x - px <= columns; }

using Slot = MoonbugAttributes::Slot;

// What the rules read of one moonbug: its position, from the physics' record where it was moved,
// else through the slots, and its footing and velocities through the slots.
struct BugView {
    zb::Entity& bug;
    MoonbugAttributes& at;
    const zb::WorldPosition* moved;  // null: through the slots

    unsigned x() { return moved ? moved->x : at.get<unsigned>(bug, Slot::X); }
    unsigned y() { return moved ? moved->y : at.get<unsigned>(bug, Slot::Y); }
    zb::WorldPosition position() { return moved ? *moved : positionOf(bug, at); }
};

bool inNetReach(BugView bug, const zb::WorldPosition& p, bool facingRight) {
    unsigned x = bug.x(), y = bug.y();
    if (y < p.y || y - p.y > NET_REACH_ROWS) return false;
    if (withinColumnsLeft(x, p.x, 1)) return !facingRight;
    if (withinColumnsRight(x, p.x, 1)) return facingRight;
    return false;
}

// The entity goes last because the loop walks the system list stored in its record.
void removeEverywhere(zb::EntitySystem& entities, unsigned entity) {
    for (const zb::Entity::SystemEntry& entry : entities.lookup(entity)->systems)
        entry.first->remove(entry.second);
    entities.remove(entity);
}

// Each velocity is drawn in order, vx before vy, so the random sequence is the same every run. The
// velocities are reached only when they change: most moonbugs, in the air and far from the
// player, keep theirs.
void fly(BugView view, const zb::WorldPosition& p) {
    zb::Entity& bug = view.bug;
    MoonbugAttributes& at = view.at;
    unsigned x = view.x();
    bool& onGround = at.get<bool>(bug, Slot::ON_GROUND);
    bool left = withinColumnsLeft(x, p.x, MOONBUG_FLEE_COLUMNS);
    bool right = !left && withinColumnsRight(x, p.x, MOONBUG_FLEE_COLUMNS);
    if (!onGround && !left && !right) return;
    float& vx = at.get<float>(bug, Slot::VX);
    float& vy = at.get<float>(bug, Slot::VY);
    if (onGround) {
        onGround = false;
        if (left || right) {
            vx = static_cast<float>((left ? -2.0 : 2.0) * zb::randomN(10, 4));
            vy = static_cast<float>(zb::randomN(20, 4));
        } else {
            vx = static_cast<float>(zb::random(-10, 10));
            vy = static_cast<float>(zb::random(0, 20));
        }
        at.get<float>(bug, Slot::GV) = 0.0f;
    } else if (left || right) {
        vx = static_cast<float>((left ? -2.0 : 2.0) * zb::randomN(10, 4));
        vy = static_cast<float>(zb::randomN(10, 4));
    }
}

// With the positions in the physics' records, the moonbug `AHEAD` places on needs its footing
// node and its record; changes nothing.
void prefetchMoved(const zb::PhysicsSystem& physics, const std::vector<Moonbug>& moonbugs,
                   std::vector<Moonbug>::const_iterator at) {
    constexpr std::ptrdiff_t AHEAD = 8;
    if (moonbugs.end() - at <= AHEAD) return;
    const Moonbug& ahead = at[AHEAD];
    ahead.attributes.prefetch(Slot::ON_GROUND);
    if (ahead.physicsComponent == zb::InvalidID) return;
    unsigned position = physics.indices[ahead.physicsComponent & 0xFFFF].index;
    // The position may straddle two cache lines.
    const zb::WorldPosition& moved = physics.objects[position].position;
    __builtin_prefetch(&moved.x);
    __builtin_prefetch(&moved.dy);
}

// Where `physics` left the moonbug: its pass 2 wrote that position back. Only the position is
// read, which lies in a cache line of its own.
const zb::WorldPosition* movedTo(zb::PhysicsSystem* physics, Moonbug& moonbug, zb::Entity& bug) {
    if (!physics) return nullptr;
    if (moonbug.physicsComponent == zb::InvalidID) moonbug.physicsComponent = zb::componentOf(bug, physics);
    if (moonbug.physicsComponent == zb::InvalidID) return nullptr;
    return &physics->lookup(moonbug.physicsComponent)->position;
}

}  // namespace

zb::WorldPosition positionOf(zb::Entity& bug, MoonbugAttributes& at) {
    return {at.get<unsigned>(bug, Slot::X), at.get<unsigned>(bug, Slot::Y), at.get<float>(bug, Slot::DX),
            at.get<float>(bug, Slot::DY)};
}

void placeMoonbug(zb::Entity& moonbug) {
    const zb::AttReg& a = *zb::AttReg::sAttReg;
    double side = zb::random(0, 1);
    double distance = zb::random(30, 50);
    // A side of 0.3 with a distance of 40 gives START_COLUMN + 40, a side of 0.7 gives
    // START_COLUMN - 40. START_COLUMN must be large enough that the result stays non-negative for
    // the cast to unsigned.
    double column = side < 0.5 ? START_COLUMN + distance : START_COLUMN - distance;
    double row = START_ROW + zb::random(0, 30);
    moonbug.attrib<unsigned>(a.x) = static_cast<unsigned>(column);
    moonbug.attrib<unsigned>(a.y) = static_cast<unsigned>(row);
}

void prefetchAhead(const std::vector<Moonbug>& moonbugs, std::vector<Moonbug>::const_iterator at,
                   AttributeAccess access) {
    constexpr std::ptrdiff_t AHEAD = 8;
    // at[AHEAD] must be an element: with 9 moonbugs left, at[8] is the last one, with 8 it would
    // be the end.
    if (access != AttributeAccess::Slots || moonbugs.end() - at <= AHEAD) return;
    // What every moonbug's rules and drawing read: only a few, landed or fleeing, need velocities.
    for (Slot slot : {Slot::X, Slot::Y, Slot::DX, Slot::DY, Slot::ON_GROUND})
        at[AHEAD].attributes.prefetch(slot);
}

zb::Entity& moonbugRecord(zb::EntitySystem& entities, Moonbug& moonbug, AttributeAccess access) {
    zb::Entity& e = *entities.lookup(moonbug.entity);
    if (access == AttributeAccess::Map)
        moonbug.attributes.clear();
    else if (moonbug.attributes.owner != &e)
        moonbug.attributes.fetch(e);
    return e;
}

bool huntMoonbugs(zb::EntitySystem& entities, std::vector<Moonbug>& moonbugs, const zb::WorldPosition& p,
                  bool netSwinging, bool facingRight, int& moonbugsCaught, AttributeAccess access,
                  std::vector<MoonbugPlace>* places, zb::PhysicsSystem* movedBy) {
    if (access != AttributeAccess::Slots) movedBy = nullptr;
    if (places) places->clear();
    bool caught = false;
    for (auto it = moonbugs.begin(); it != moonbugs.end();) {
        if (movedBy)
            prefetchMoved(*movedBy, moonbugs, it);
        else
            prefetchAhead(moonbugs, it, access);
        zb::Entity& bug = moonbugRecord(entities, *it, access);
        BugView view{bug, it->attributes, movedTo(movedBy, *it, bug)};
        if (netSwinging && !caught && inNetReach(view, p, facingRight)) {
            removeEverywhere(entities, it->entity);
            it = moonbugs.erase(it);
            ++moonbugsCaught;
            caught = true;
            continue;
        }
        fly(view, p);
        if (places) places->push_back({view.position(), it->spriteComponent});
        ++it;
    }
    return caught;
}

void hopTree(zb::Entity& tree) {
    const zb::AttReg& a = *zb::AttReg::sAttReg;
    bool& onGround = tree.attrib<bool>(a.on_ground);
    // A tree in the air keeps its velocities and uses up no random numbers.
    if (!onGround) return;
    onGround = false;
    tree.attrib<float>(a.vx) = static_cast<float>(zb::random(-3, 3));
    tree.attrib<float>(a.vy) = static_cast<float>(zb::random(5, 10));
    tree.attrib<float>(a.gv) = 0.0f;
}

}  // namespace xmas
