#pragma once
#include <SFML/Window/Keyboard.hpp>
#include <array>
#include <functional>
#include <string>

#include "zb/renderer/compositespritesystem.h"
#include "zb/renderer/spritemanager.h"
#include "zb/system/entitysystem.h"
#include "zb/system/systembase.h"

namespace xmas {

// Answers whether a key is held right now; the game asks the live keyboard, tests hold keys.
using KeyDown = std::function<bool(sf::Keyboard::Key)>;

using Facing = zb::CompositeSpriteData::FacingDirection;

struct ZorbinInfo {
    Facing facing = Facing::FacingUnset;         // also the composite sprite's facing direction
    bool walking = false;                        // in the walking state on the ground
    Facing walkDirection = Facing::FacingRight;  // where the current walk goes; written when a walk turns
    bool justLanded = false;                     // a landing message arrived since the last pass 2
    bool whackingRight = false;                  // the net swing is on
};

// Turns the movement keys into the player's velocities and the animation of its composite sprite.
// It serves the one player entity and keeps no records. On the ground it sets "gv" and walks,
// turns and stops; in the air it steers "vx"; physics, updated after it, does the moving.
class ZorbinController final : public zb::ISystem<ZorbinInfo> {
public:
    static constexpr float GUY_JSPEED = 40.0f;        // jump speed, blocks/s
    static constexpr float GUY_HSPEED = 5.0f;         // walk start speed; walk animations at normal rate
    static constexpr float GUY_MAXHSPEED = 25.0f;     // blocks/s
    static constexpr float GUY_ACCELERATION = 20.0f;  // blocks/s^2, on the ground and in the air

    // None is owned. compositeComponent is the player's record in the composite sprite system.
    ZorbinController(zb::EntitySystem* entities, zb::SpriteManager* sprites,
                     zb::CompositeSpriteSystem* composite, unsigned entity, unsigned compositeComponent,
                     KeyDown keyDown = &sf::Keyboard::isKeyPressed);

    unsigned add() override { return zb::InvalidID; }
    void remove(unsigned) override {}
    bool has(unsigned) override { return false; }
    // Notes a landing of the player, to settle the stand or walk animation next update.
    void onMessage(zb::Message* message, unsigned component) override;
    // Acts in pass 2 only; dt in seconds, 1/60 at normal speed.
    void update(zb::Pass pass, double dt) override;
    std::string displayName() const override { return "zorbin controller"; }
    ZorbinInfo* lookup(unsigned) override { return &info; }

    // Where held keys are asked from from now on.
    void setKeySource(KeyDown keyDown);

    // The net swing of the right hand, in the facing's direction at double speed.
    void setWhackingRight(bool on);
    // Not available: a call is fatal.
    void setWhackingLeft(bool on);

    // By sprite-map name; a name that names no sprite map is fatal.
    void equipItemInRightHand(std::string name);
    void equipItemInLeftHand(std::string name);
    void changeHead(std::string name);
    void unEquipItemInRightHand();
    void unEquipItemInLeftHand();

    ZorbinInfo info;

private:
    bool held(sf::Keyboard::Key a, sf::Keyboard::Key b) const { return mKeyDown(a) || mKeyDown(b); }
    zb::Entity& player();
    void updateOnGround(zb::Entity& e, float dt, bool left, bool right);
    void updateInAir(zb::Entity& e, float dt, bool left, bool right);
    void startWalk(float& gv, Facing facing, bool keepSpeed);
    void turnWalk(float& gv, Facing facing);
    void stop(float& gv);
    void jump(zb::Entity& e, float& gv);
    void steer(float& vx, Facing facing, float newVx);

    void walkSet(char d);
    void standSet(char d);
    void airSet(char d);
    void walkSpeed(double s);
    void setMode(int part, const char* mode, char d, bool playing, int frameOffset = 0);
    // The right arm and its item move together, the two parts in the given order; only the item
    // takes itemOffset.
    using RightSide = std::array<int, 2>;
    void setRightSideMode(const RightSide& order, const char* mode, char d, bool playing, int itemOffset = 0);
    void setRightSideSpeed(const RightSide& order, double speed);
    void setFacing(Facing facing);
    bool armsFree() const { return !info.whackingRight; }
    char side() const { return info.facing == Facing::FacingRight ? 'r' : 'l'; }

    zb::EntitySystem* mEntities;
    zb::SpriteManager* mSprites;
    zb::CompositeSpriteSystem* mComposite;
    unsigned mEntity;
    unsigned mCompositeComponent;
    KeyDown mKeyDown;
};

}  // namespace xmas
