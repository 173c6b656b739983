/*
 * Reads the movement keys in each simulate pass and turns them into velocity and sprite modes.
 * on_ground picks the branch: ground code changes gv, air code changes vx, and a jump hands gv
 * over to vx. A landing message only raises justLanded, which the next simulate pass clears.
 * info.facing gives the side letter of the mode keys, so it is settled before walkSet, standSet or
 * airSet runs.
 */
#include "xmas/controller/zorbincontroller.h"

#include <algorithm>
#include <utility>

#include "zb/logging/log.h"
#include "zb/system/attreg.h"

namespace xmas {

namespace {

using zb::AttReg;
using zb::Entity;
using Key = sf::Keyboard;

// "wlk" + 'r' -> the mode key of "wlkr".
unsigned modeOf(const char* stem, char d) {
    // Reads three characters of the stem, so it must have at least that many; the side letter
    // follows them.
    const char name[5] = {stem[0], stem[1], stem[2], d, '\0'};
    return zb::modeKey(name);
}

float clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

float walkStartSpeed(Facing facing) {
    return facing == Facing::FacingLeft ? -ZorbinController::GUY_HSPEED : ZorbinController::GUY_HSPEED;
}

const std::array<int, 2> ITEM_THEN_ARM = {zb::HP_ITMR, zb::HP_RARM};
const std::array<int, 2> ARM_THEN_ITEM = {zb::HP_RARM, zb::HP_ITMR};

}  // namespace

ZorbinController::ZorbinController(zb::EntitySystem* entities, zb::SpriteManager* sprites,
                                   zb::CompositeSpriteSystem* composite, unsigned entity,
                                   unsigned compositeComponent, KeyDown keyDown)
    : mEntities(entities),
      mSprites(sprites),
      mComposite(composite),
      mEntity(entity),
      mCompositeComponent(compositeComponent),
      mKeyDown(std::move(keyDown)) {
    CHECK(mEntities && mSprites && mComposite && mKeyDown)
        << "the zorbin controller needs an entity system, sprites, the composite sprite system and a "
           "keyboard";
}

void ZorbinController::setKeySource(KeyDown keyDown) {
    CHECK(keyDown) << "the zorbin controller needs a keyboard";
    mKeyDown = std::move(keyDown);
}

void ZorbinController::onMessage(zb::Message* message, unsigned) {
    if (message->type == zb::Message::LANDED && message->entity == mEntity) info.justLanded = true;
}

zb::Entity& ZorbinController::player() { return *mEntities->lookup(mEntity); }

void ZorbinController::update(zb::Pass pass, double dt) {
    if (pass != zb::PASS_SIMULATE) return;
    Entity& e = player();
    // Left is asked first, so holding both keys goes left.
    bool left = held(Key::A, Key::Left);
    bool right = !left && held(Key::D, Key::Right);
    if (e.attrib<bool>(AttReg::sAttReg->on_ground))
        updateOnGround(e, static_cast<float>(dt), left, right);
    else
        updateInAir(e, static_cast<float>(dt), left, right);
}

void ZorbinController::updateOnGround(Entity& e, float dt, bool left, bool right) {
    float& gv = e.attrib<float>(AttReg::sAttReg->gv);
    if (left) {
        if (!info.walking)
            startWalk(gv, Facing::FacingLeft, info.justLanded);
        else if (info.walkDirection != Facing::FacingLeft)
            turnWalk(gv, Facing::FacingLeft);
        else {
            // With dt 1/60 a step is 20/60, so -5 becomes about -5.33 and the walk plays at about
            // 1.07 times normal, up to 5 times at -25. Dividing by the negative start speed keeps
            // the rate positive.
            gv = clamp(gv - GUY_ACCELERATION * dt, -GUY_MAXHSPEED, 0.0f);
            walkSpeed(gv / -GUY_HSPEED);
        }
    } else if (right) {
        if (!info.walking)
            startWalk(gv, Facing::FacingRight, info.justLanded);
        else if (info.walkDirection != Facing::FacingRight)
            turnWalk(gv, Facing::FacingRight);
        else {
            gv = clamp(gv + GUY_ACCELERATION * dt, 0.0f, GUY_MAXHSPEED);
            walkSpeed(gv / GUY_HSPEED);
        }
    } else if (info.walking) {
        // A walk that never turned has not written walkDirection, so the stand may face back.
        info.facing = info.walkDirection;
        stop(gv);
    } else if (info.justLanded) {
        stop(gv);
    }
    // Comes after the walking code so that the jump takes off with this update's gv. A key kept
    // down jumps again on the first update back on the ground.
    if (held(Key::W, Key::Up)) jump(e, gv);
    info.justLanded = false;
}

// Landing keeps the ground speed the landing gave.
void ZorbinController::startWalk(float& gv, Facing facing, bool keepSpeed) {
    setFacing(facing);
    if (!keepSpeed) gv = walkStartSpeed(facing);
    info.walking = true;
    info.facing = facing;
    walkSet(side());
}

// Unlike startWalk this writes walkDirection, and the old speed is dropped, not braked: gv 12 to
// the right becomes -5 in one update.
void ZorbinController::turnWalk(float& gv, Facing facing) {
    setFacing(facing);
    gv = walkStartSpeed(facing);
    info.walkDirection = facing;
    info.facing = facing;
    info.walking = true;
    walkSet(side());
}

void ZorbinController::stop(float& gv) {
    gv = 0.0f;
    info.walking = false;
    standSet(side());
}

void ZorbinController::jump(Entity& e, float& gv) {
    const AttReg& a = *AttReg::sAttReg;
    e.attrib<bool>(a.on_ground) = false;
    e.attrib<float>(a.vy) = GUY_JSPEED;
    // Copied before gv is cleared: a run at 25 blocks/s leaves the ground with vx 25.
    e.attrib<float>(a.vx) = gv;
    gv = 0.0f;
    airSet(side());
    info.walking = false;
}

void ZorbinController::updateInAir(Entity& e, float dt, bool left, bool right) {
    // With dt 1/60, steering left from vx 10 gives 0 in the first update and about -0.33 in the
    // next. With no side key held, 0.99 applies per update whatever dt is: 60 updates leave about
    // 55 percent of the speed.
    float& vx = e.attrib<float>(AttReg::sAttReg->vx);
    // Steering toward one side drops any speed toward the other at once.
    if (left)
        steer(vx, Facing::FacingLeft, clamp(vx - GUY_ACCELERATION * dt, -GUY_MAXHSPEED, 0.0f));
    else if (right)
        steer(vx, Facing::FacingRight, clamp(vx + GUY_ACCELERATION * dt, 0.0f, GUY_MAXHSPEED));
    else if (-0.01f < vx && vx < 0.01f)
        vx = 0.0f;
    else
        vx *= 0.99f;
    // Walking off an edge arrives here without a jump, so the walk is ended here too; after the
    // landing a held key goes through startWalk.
    info.walking = false;
    info.justLanded = false;
}

void ZorbinController::steer(float& vx, Facing facing, float newVx) {
    vx = newVx;
    if (info.facing != facing) {
        info.facing = facing;
        setFacing(facing);
        // airSet skips the right arm and item during a swing, so the swing is set again for the
        // new side. It reads info.facing, which is why that is written first.
        if (info.whackingRight) setWhackingRight(true);
    }
    airSet(side());
}

void ZorbinController::setMode(int part, const char* stem, char d, bool playing, int frameOffset) {
    mComposite->setSpritePartMode(mCompositeComponent, part, modeOf(stem, d), playing, frameOffset);
}

void ZorbinController::setRightSideMode(const RightSide& order, const char* stem, char d, bool playing,
                                        int itemOffset) {
    for (int part : order) setMode(part, stem, d, playing, part == zb::HP_ITMR ? itemOffset : 0);
}

void ZorbinController::setRightSideSpeed(const RightSide& order, double speed) {
    for (int part : order) mComposite->setSpritePartPlaybackSpeed(mCompositeComponent, part, speed);
}

// Tells only the sprite; keeping info.facing in step is up to the callers.
void ZorbinController::setFacing(Facing facing) {
    mComposite->setSpriteFacingDirection(mCompositeComponent, facing);
}

// The hand item on the far side runs half a cycle ahead.
void ZorbinController::walkSet(char d) {
    // Facing left, the right-hand item is the far one and gets the offset of 4; facing right, the
    // left-hand item does.
    int farItem = d == 'l' ? zb::HP_ITMR : zb::HP_ITML;
    for (int part : {zb::HP_LEGS, zb::HP_LARM, zb::HP_ITML, zb::HP_TORS})
        setMode(part, "wlk", d, true, part == farItem ? 4 : 0);
    setMode(zb::HP_HEAD, "wlk", d, false);
    if (armsFree())
        setRightSideMode(ITEM_THEN_ARM, "wlk", d, true, zb::HP_ITMR == farItem ? 4 : 0);
    else
        setWhackingRight(true);
    // Rate 1.0 belongs to the start speed of 5; walkSpeed changes it as gv grows. The right side
    // is left out during a swing, whose rate of 2.0 would otherwise be overwritten.
    for (int part : {zb::HP_LEGS, zb::HP_LARM, zb::HP_ITML, zb::HP_TORS})
        mComposite->setSpritePartPlaybackSpeed(mCompositeComponent, part, 1.0);
    if (armsFree()) setRightSideSpeed(ITEM_THEN_ARM, 1.0);
}

void ZorbinController::standSet(char d) {
    for (int part = zb::HP_LEGS; part <= zb::HP_HEAD; ++part) setMode(part, "fac", d, false);
    if (armsFree()) setRightSideMode(ITEM_THEN_ARM, "fac", d, false);
    // When a walk ends, updateOnGround changes info.facing without telling the sprite; this brings
    // the two together again.
    setFacing(info.facing);
}

void ZorbinController::airSet(char d) {
    setMode(zb::HP_LEGS, "jmp", d, false);
    for (int part = zb::HP_LARM; part <= zb::HP_HEAD; ++part) setMode(part, "fac", d, false);
    if (armsFree()) setRightSideMode(ITEM_THEN_ARM, "fac", d, false);
}

void ZorbinController::walkSpeed(double s) {
    for (int part : {zb::HP_LEGS, zb::HP_LARM, zb::HP_ITML, zb::HP_TORS})
        mComposite->setSpritePartPlaybackSpeed(mCompositeComponent, part, s);
    if (armsFree()) setRightSideSpeed(ITEM_THEN_ARM, s);
}

// Turning the swing on starts it, or sets it again for the current side. Turning it off puts the
// arm and item into the mode the body is in now, because standSet and walkSpeed passed them over
// meanwhile.
void ZorbinController::setWhackingRight(bool on) {
    info.whackingRight = on;
    if (on) {
        setRightSideMode(ARM_THEN_ITEM, "whk", side(), true);
        setRightSideSpeed(ARM_THEN_ITEM, 2.0);
        return;
    }
    Entity& e = player();
    // In the air the next update sets the arms.
    if (!e.attrib<bool>(AttReg::sAttReg->on_ground)) return;
    if (!info.walking) {
        setRightSideMode(ARM_THEN_ITEM, "fac", side(), false);
        return;
    }
    setRightSideMode(ARM_THEN_ITEM, "wlk", side(), true);
    // The walk may have sped up during the swing, so the rate is worked out from gv: facing left
    // at gv -10 it is -10 / -5 = 2.
    float gv = e.attrib<float>(AttReg::sAttReg->gv);
    setRightSideSpeed(ARM_THEN_ITEM, info.facing == Facing::FacingRight ? gv / GUY_HSPEED : gv / -GUY_HSPEED);
}

void ZorbinController::setWhackingLeft(bool) { LOG_FATAL(zb::log) << "Can't whack with left hand!"; }

// Replaces this one part; no mode or rate is set here.
void ZorbinController::equipItemInRightHand(std::string name) {
    mComposite->setNewSpritePart(mCompositeComponent, zb::HP_ITMR, mSprites->getSpriteMapId(name));
}

void ZorbinController::equipItemInLeftHand(std::string name) {
    mComposite->setNewSpritePart(mCompositeComponent, zb::HP_ITML, mSprites->getSpriteMapId(name));
}

void ZorbinController::changeHead(std::string name) {
    mComposite->setNewSpritePart(mCompositeComponent, zb::HP_HEAD, mSprites->getSpriteMapId(name));
}

void ZorbinController::unEquipItemInRightHand() {
    mComposite->unsetNewSpritePart(mCompositeComponent, zb::HP_ITMR, false);
}

void ZorbinController::unEquipItemInLeftHand() {
    mComposite->unsetNewSpritePart(mCompositeComponent, zb::HP_ITML, false);
}

}  // namespace xmas
