/*
 * Feeds the controller held keys and landing messages, then compares the player's speeds and the
 * exact calls made on the composite sprite. RecordingComposite turns the calls into short strings
 * and passes them on to the real system, while small helper functions build the strings expected
 * for walking, standing, being in the air and swinging. The fixture's frame() replaces the held
 * keys, empties the record and runs the update passes, so afterwards the record covers that frame
 * alone. A landing has to be sent before the frame that should react to it.
 */
#include "xmas/controller/zorbincontroller.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "zb/system/attreg.h"
#include "zb/system/systemregistry.h"
#include "zbtest/logcapture.h"
#include "zbtest/spritekit.h"
#include "zbtest/testlog.h"

namespace {

using Calls = std::vector<std::string>;
using Key = sf::Keyboard;
using xmas::ZorbinController;

// Unpacks the four characters of a mode key, lowest byte first: 0x726B6C77 holds 0x77, 0x6C, 0x6B
// and 0x72 and reads "wlkr".
std::string modeName(unsigned key) {
    std::string name;
    for (int i = 0; i < 4; ++i) name += static_cast<char>((key >> (8 * i)) & 0xFF);
    return name;
}

// Five significant digits hide float rounding while the text stays comparable: 5.33333 / 5 becomes
// "1.0667" and 2.0 becomes "2". Recorded and expected speeds both pass through here.
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.5g", v);
    return text;
}

// Writes down every call the controller makes, in order, then does it.
class RecordingComposite final : public zb::CompositeSpriteSystem {
public:
    using CompositeSpriteSystem::CompositeSpriteSystem;

    // Writes part, mode, + for playing or - for not, and the frame offset when it is not 0. Part 5
    // started in wlkl at frame 4 reads "5:wlkl+@4".
    void setSpritePartMode(unsigned id, int part, unsigned mode, bool playing, int frameOffset) override {
        calls.push_back(std::to_string(part) + ":" + modeName(mode) + (playing ? "+" : "-") +
                        (frameOffset ? "@" + std::to_string(frameOffset) : ""));
        CompositeSpriteSystem::setSpritePartMode(id, part, mode, playing, frameOffset);
    }
    void setSpritePartPlaybackSpeed(unsigned id, int part, double speed) override {
        calls.push_back("s" + std::to_string(part) + "=" + number(speed));
        CompositeSpriteSystem::setSpritePartPlaybackSpeed(id, part, speed);
    }
    void setSpriteFacingDirection(unsigned id, zb::CompositeSpriteData::FacingDirection dir) override {
        calls.push_back("f" + std::to_string(dir));
        CompositeSpriteSystem::setSpriteFacingDirection(id, dir);
    }
    void setNewSpritePart(unsigned id, int part, unsigned spriteMap) override {
        calls.push_back("new" + std::to_string(part) + "=" + std::to_string(spriteMap));
        CompositeSpriteSystem::setNewSpritePart(id, part, spriteMap);
    }
    void unsetNewSpritePart(unsigned id, int part, bool enabled) override {
        calls.push_back("unset" + std::to_string(part) + (enabled ? "+" : "-"));
        CompositeSpriteSystem::unsetNewSpritePart(id, part, enabled);
    }

    // Grows until a test or frame() clears it, so calls made between frames add to those of the
    // last frame.
    Calls calls;
};

// The calls each of the controller's sets makes, as the game defines them; d is 'l' or 'r'.
Calls operator+(Calls a, const Calls& b) {
    // The left operand arrives as a copy, so appending to it leaves the caller's list as it was.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Builds the text setSpritePartMode records, so the two formats must change together: mode(5,
// "wlk", 'l', true, 4) is "5:wlkl+@4".
std::string mode(int part, const char* stem, char d, bool playing, int offset = 0) {
    return std::to_string(part) + ":" + stem + d + (playing ? "+" : "-") +
           (offset ? "@" + std::to_string(offset) : "");
}

// Part 4 never gets a speed here. Parts 5 and 6 are left out during a swing, because the swing
// runs them at its own speed of 2.
Calls speeds(double s, bool whacking = false) {
    Calls c;
    for (int p : {0, 1, 2, 3}) c.push_back("s" + std::to_string(p) + "=" + number(s));
    if (!whacking) c = c + Calls{"s5=" + number(s), "s6=" + number(s)};
    return c;
}

// Part 6 comes before part 5, and both modes come before the speeds; the comparison depends on
// this order.
Calls whack(char d) { return {mode(6, "whk", d, true), mode(5, "whk", d, true), "s6=2", "s5=2"}; }

// One part starts four frames into its walk: part 5 when going left, part 2 when going right. Part
// 4 takes the walking mode without playing. During a swing, parts 5 and 6 get the swing in the new
// direction instead, so the offset of part 5 drops out too.
Calls walk(char d, bool whacking = false) {
    int far = d == 'l' ? 5 : 2;
    Calls c;
    for (int p : {0, 1, 2, 3}) c.push_back(mode(p, "wlk", d, true, p == far ? 4 : 0));
    c.push_back(mode(4, "wlk", d, false));
    c = c + (whacking ? whack(d) : Calls{mode(5, "wlk", d, true, far == 5 ? 4 : 0), mode(6, "wlk", d, true)});
    return c + speeds(1.0, whacking);
}

// The direction letter and the facing are separate because a player who has not faced any way yet
// stands with the left modes but keeps facing 0. The facing call comes last, after the modes.
Calls stand(char d, int facing, bool whacking = false) {
    Calls c;
    for (int p = 0; p <= 4; ++p) c.push_back(mode(p, "fac", d, false));
    if (!whacking) c = c + Calls{mode(5, "fac", d, false), mode(6, "fac", d, false)};
    return c + Calls{"f" + std::to_string(facing)};
}

// Only part 0 has a jumping mode; the others take their standing ones. No facing call belongs to
// the set, so a turn in the air adds its own in front.
Calls air(char d, bool whacking = false) {
    Calls c{mode(0, "jmp", d, false)};
    for (int p = 1; p <= 4; ++p) c.push_back(mode(p, "fac", d, false));
    if (!whacking) c = c + Calls{mode(5, "fac", d, false), mode(6, "fac", d, false)};
    return c;
}

// Comparing one string checks the order and number of calls together, and a failure prints the
// whole sequence.
std::string joined(const Calls& calls) {
    std::string s;
    for (const std::string& c : calls) s += (s.empty() ? "" : " ") + c;
    return s;
}

// The player as a key sequence leaves it: speeds in blocks per second, facing 0 (none yet), 1 left
// or 2 right.
struct Player {
    // On the ground the walk runs on gv. A jump moves that speed into vx and leaves gv at 0, which
    // is why the rows for jumps name vx alone.
    float gv = 0, vx = 0, vy = 0;
    bool onGround = false;
    int facing = 0;
    bool walking = false;
};

// One step of a key sequence, built by name: hold("d").frames(3).gv(5).onGround().walking()...
// `keys` are held for `times` frames (after the landing message when `lands`); `after` is the
// player the last of them leaves and `wanted` what that frame asked of the composite. Whatever a
// step does not name is expected to be 0, false or empty.
struct Step {
    // The pointer is stored as it is, so the text must outlive the step; the string literals in
    // the rows do.
    const char* keys = "";
    int times = 1;
    bool lands = false;
    Player after;
    Calls wanted;

    // Returning the step itself lets the calls chain. The temporary made by hold() lives until the
    // row's list has copied it.
    Step& frames(int n) {
        times = n;
        return *this;
    }
    Step& landing() {
        lands = true;
        return *this;
    }
    Step& gv(float v) {
        after.gv = v;
        return *this;
    }
    Step& vx(float v) {
        after.vx = v;
        return *this;
    }
    Step& vy(float v) {
        after.vy = v;
        return *this;
    }
    Step& onGround() {
        after.onGround = true;
        return *this;
    }
    Step& inAir() {
        // Already the default; naming it makes a row say outright that the player has left the
        // ground.
        after.onGround = false;
        return *this;
    }
    Step& facing(int f) {
        after.facing = f;
        return *this;
    }
    Step& walking() {
        after.walking = true;
        return *this;
    }
    Step& calls(Calls c) {
        wanted = std::move(c);
        return *this;
    }
};

Step hold(const char* keys) {
    Step s;
    s.keys = keys;
    return s;
}

// Where a key sequence starts: on the ground or in the air, with these speeds.
struct Start {
    Player player;

    Start& gv(float v) {
        player.gv = v;
        return *this;
    }
    Start& vx(float v) {
        player.vx = v;
        return *this;
    }
};

// Differs from airborne() only in the ground flag, since a default Player is in the air with no
// speed.
Start standing() {
    Start s;
    s.player.onGround = true;
    return s;
}
Start airborne() { return Start{}; }

struct Row {
    const char* name;
    Start start;
    std::vector<Step> steps;
};

// Sets up one player whose composite has seven parts. The parts' modes all show the same still
// picture, since the tests look at which calls are made and not at what is drawn.
class Controller : public ::testing::Test {
public:
    void SetUp() override {
        // Both calls come before the attribute ids are read through sAttReg below.
        zb::createRegistries();
        zb::registerCoreAttributesV1();
        kit.root.png("sheet.png", 8, 8, sf::Color::White);
        kit.sprite(
            "{name='still', sprite_sheet='sheet.png', width=2, height=2, pivots=3,"
            " frame={ax=0, ay=0, p0x=0, p0y=0, p1x=0, p1y=0, p2x=0, p2y=0}}");
        std::string modes;
        // Four stems in two directions, all of which the controller may ask for; the same list
        // serves both sprite maps.
        for (const char* m : {"facr", "facl", "wlkr", "wlkl", "jmpr", "jmpl", "whkr", "whkl"})
            modes += std::string(m) + "='still', ";
        kit.spriteMap("{name='all', modes={" + modes + "}}");
        // A second map with the same modes but its own id, so an equipped item can be told apart
        // from the part's usual map.
        netMap = kit.spriteMap("{name='weapon_net', modes={" + modes + "}}");
        std::string parts;
        for (const char* p : {"legs", "larm", "itml", "tors", "head", "itmr", "rarm"})
            parts += std::string(p) + "='all', ";
        unsigned t = kit.spriteTemplate("{name='zorbin', type=1, components={" + parts + "}}");

        const zb::AttReg& a = *zb::AttReg::sAttReg;
        player = entities.add();
        zb::Entity& e = *entities.lookup(player);
        e.attributes[a.on_ground] = true;
        e.attributes[a.gv] = 0.0f;
        e.attributes[a.vx] = 0.0f;
        e.attributes[a.vy] = 0.0f;
        e.attributes[a.composite_sprite_id] = t;
        component = composite.add();
        composite.attach(component, player);
    }

    zb::Entity& entity() { return *entities.lookup(player); }
    // Takes a pointer to the AttReg member that holds the attribute's id and returns a reference
    // to the value, so the tests can write through it as well as read.
    float& attr(std::uint16_t zb::AttReg::*field) {
        return entity().attrib<float>(zb::AttReg::sAttReg->*field);
    }
    bool& onGround() { return entity().attrib<bool>(zb::AttReg::sAttReg->on_ground); }

    // One frame of the controller with these keys held: a left, d right, w jump; L, R, U the arrows.
    void frame(const std::string& keys) {
        // Keys do not carry over from the last frame: frame("") means that nothing is held.
        held.clear();
        for (char k : keys) {
            switch (k) {
                case 'a':
                    held.insert(Key::A);
                    break;
                case 'd':
                    held.insert(Key::D);
                    break;
                case 'w':
                    held.insert(Key::W);
                    break;
                case 'L':
                    held.insert(Key::Left);
                    break;
                case 'R':
                    held.insert(Key::Right);
                    break;
                case 'U':
                    held.insert(Key::Up);
                    break;
            }
        }
        // Cleared before the update rather than after it, so the caller can read what this frame
        // did.
        composite.calls.clear();
        // All three passes run in this order with the same time step of a sixtieth of a second.
        // The expected gain of a third per frame thus amounts to 20 in a second.
        for (zb::Pass pass : {zb::PASS_SNAPSHOT, zb::PASS_MIDDLE, zb::PASS_SIMULATE})
            controller.update(pass, 1.0 / 60);
    }

    // Physics has put the player on the ground and sent the landing message.
    void land() {
        // The flag is set before the message goes out, so the next frame finds the player on the
        // ground and the landing noted.
        onGround() = true;
        zb::Message landed{zb::Message::LANDED, player, -30.0f};
        controller.onMessage(&landed, zb::InvalidID);
    }

    // Members are built in this order, and the later ones hold pointers to the earlier ones, so
    // the controller has to stay last. Its key test reads `held` when it is called, which is how
    // frame() changes the keys.
    zbtest::SpriteKit kit;
    zb::EntitySystem entities;
    RecordingComposite composite{nullptr, &entities, &kit.sprites, &kit.textures};
    unsigned player = 0, component = 0, netMap = 0;
    std::set<sf::Keyboard::Key> held;
    // The two ids are given before SetUp has made the player and its component. This works because
    // they are the first ids handed out, which the first test below asserts.
    ZorbinController controller{&entities,  &kit.sprites,
                                &composite, 0x10000,
                                0x10000,    [this](sf::Keyboard::Key k) { return held.count(k) > 0; }};
};

TEST_F(Controller, IsASystemWithoutRecords) {
    ASSERT_EQ(player, 0x10000u);
    ASSERT_EQ(component, 0x10000u);
    // There is a single shared info: nothing can be added, and lookup returns that same object
    // whatever id it is given, the invalid one included.
    EXPECT_EQ(controller.add(), zb::InvalidID);
    EXPECT_FALSE(controller.has(0));
    EXPECT_EQ(controller.lookup(7), &controller.info);
    EXPECT_EQ(controller.lookup(zb::InvalidID), &controller.info);
    EXPECT_EQ(controller.displayName(), "zorbin controller");
    // No facing is set at the start while walkDirection is already right; several of the key
    // sequences below depend on this difference.
    EXPECT_EQ(controller.info.facing, xmas::Facing::FacingUnset);
    EXPECT_EQ(controller.info.walkDirection, xmas::Facing::FacingRight);
    EXPECT_FALSE(controller.info.walking || controller.info.justLanded || controller.info.whackingRight);
}

TEST_F(Controller, KeySequences) {
    // The gain in speed per frame. A walk goes 5, 5.333, 5.667 and so on; 70 frames would reach 5
    // + 69 / 3 = 28, so that row shows the stop at 25, where the playback speed is 25 / 5 = 5.
    const float third = 1.0f / 3;
    const float fast = 5 + 2 * third;  // after three frames of walking
    // walkDirection lags one update behind the facing. From a fresh start a first frame of "a"
    // gives gv -5 and facing 1 while walkDirection is still right; the second is therefore taken
    // as a turn and starts again at -5, and the third gains a third. Releasing after the first
    // frame makes the stand follow walkDirection, so the player ends up facing right. In the air,
    // steering against the motion first brings vx from 10 to 0 and then adds a third per frame.
    const Row rows[] = {
        {"a walk to the right starts at 5 and gains a third a frame, arrows too",
         standing(),
         {hold("d").gv(5).onGround().facing(2).walking().calls(Calls{"f2"} + walk('r')),
          hold("d").gv(5 + third).onGround().facing(2).walking().calls(speeds((5 + third) / 5)),
          hold("R").gv(5 + 2 * third).onGround().facing(2).walking().calls(speeds((5 + 2 * third) / 5))}},
        {"the walk speed stops at 25",
         standing(),
         {hold("d").frames(70).gv(25).onGround().facing(2).walking().calls(speeds(5))}},
        {"the second update of a walk against walkDirection is a turn",
         standing(),
         {hold("a").gv(-5).onGround().facing(1).walking().calls(Calls{"f1"} + walk('l')),
          hold("a").gv(-5).onGround().facing(1).walking().calls(Calls{"f1"} + walk('l')),
          hold("L").gv(-5 - third).onGround().facing(1).walking().calls(speeds((5 + third) / 5)),
          hold("").onGround().facing(1).calls(stand('l', 1)),
          hold("d").gv(5).onGround().facing(2).walking().calls(Calls{"f2"} + walk('r')),
          hold("d").gv(5).onGround().facing(2).walking().calls(Calls{"f2"} + walk('r')),
          hold("d").gv(5 + third).onGround().facing(2).walking().calls(speeds((5 + third) / 5))}},
        {"releasing after two updates keeps the facing",
         standing(),
         {hold("d").frames(2).gv(5 + third).onGround().facing(2).walking().calls(speeds((5 + third) / 5)),
          hold("").onGround().facing(2).calls(stand('r', 2)), hold("").onGround().facing(2)}},
        {"after a walk of one update the stand follows walkDirection",
         standing(),
         {hold("a").gv(-5).onGround().facing(1).walking().calls(Calls{"f1"} + walk('l')),
          hold("").onGround().facing(2).calls(stand('r', 2))}},
        {"left while walking right goes to -5 at once",
         standing(),
         {hold("d").frames(3).gv(fast).onGround().facing(2).walking().calls(speeds(fast / 5)),
          hold("a").gv(-5).onGround().facing(1).walking().calls(Calls{"f1"} + walk('l'))}},
        {"both keys go left",
         standing(),
         {hold("ad").gv(-5).onGround().facing(1).walking().calls(Calls{"f1"} + walk('l'))}},
        {"a landing with right held keeps its speed; a jump takes the walk speed along",
         airborne().gv(10).vx(10),
         {hold("d").landing().gv(10).vx(10).onGround().facing(2).walking().calls(Calls{"f2"} + walk('r')),
          hold("dw").vx(10 + third).vy(40).inAir().facing(2).calls(speeds((10 + third) / 5) + air('r')),
          hold("d").vx(10 + 2 * third).vy(40).inAir().facing(2).calls(air('r'))}},
        {"a landing with no key stops the player",
         airborne().gv(7).vx(7),
         {hold("").landing().vx(7).onGround().calls(stand('l', 0)), hold("").vx(7).onGround()}},
        {"a jump from standing", standing(), {hold("U").vy(40).inAir().calls(air('l'))}},
        {"steering left in the air drops rightward speed at once",
         airborne().vx(10),
         {hold("a").inAir().facing(1).calls(Calls{"f1"} + air('l')),
          hold("a").vx(-third).inAir().facing(1).calls(air('l')),
          hold("").vx(-third * 0.99f).inAir().facing(1)}},
        {"with no key in the air a small speed snaps to 0", airborne().vx(0.005f), {hold("").inAir()}},
        {"with no key in the air the speed decays by 1 %", airborne().vx(10), {hold("").vx(9.9f).inAir()}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The controller and the player are shared by the rows, so the state and speeds are reset;
        // a facing or walkDirection left from the row before would change the first frame's calls.
        controller.info = xmas::ZorbinInfo{};
        onGround() = row.start.player.onGround;
        attr(&zb::AttReg::gv) = row.start.player.gv;
        attr(&zb::AttReg::vx) = row.start.player.vx;
        attr(&zb::AttReg::vy) = 0;
        int n = 0;
        for (const Step& s : row.steps) {
            SCOPED_TRACE("step " + std::to_string(++n) + " \"" + s.keys + "\"");
            // The message is sent once, ahead of the step's first frame, however many frames the
            // step has.
            if (s.lands) land();
            // Only the state and calls after the last of these frames are compared.
            for (int i = 0; i < s.times; ++i) frame(s.keys);
            const Player& want = s.after;
            // Adding thirds in float drifts a little, hence a tolerance instead of equality.
            EXPECT_NEAR(attr(&zb::AttReg::gv), want.gv, 1e-4);
            EXPECT_NEAR(attr(&zb::AttReg::vx), want.vx, 1e-4);
            EXPECT_NEAR(attr(&zb::AttReg::vy), want.vy, 1e-4);
            EXPECT_EQ(onGround(), want.onGround);
            EXPECT_EQ(controller.info.facing, want.facing);
            EXPECT_EQ(controller.info.walking, want.walking);
            // A landing must be used up by the frame that follows it, or the next frame would
            // react to it again.
            EXPECT_FALSE(controller.info.justLanded);
            EXPECT_EQ(joined(composite.calls), joined(s.wanted));
        }
    }
}

TEST_F(Controller, TheSwingFollowsTheFacingAndTurnsInTheAir) {
    onGround() = false;
    // A frame in the air gives the player a facing of left, which the swing then takes over; its
    // calls are cleared so that the swing's stand alone.
    frame("a");
    composite.calls.clear();
    controller.setWhackingRight(true);
    EXPECT_EQ(joined(composite.calls), joined(whack('l')));
    frame("d");
    // The turn restarts the swing in the new direction before the air modes are set, and those
    // leave out parts 5 and 6.
    EXPECT_EQ(joined(composite.calls), joined(Calls{"f2"} + whack('r') + air('r', true)));
    frame("d");
    EXPECT_EQ(joined(composite.calls), joined(air('r', true))) << "no turn, no new swing";
    // The recorder passes its calls on, so the real part can be checked too: the air modes set
    // after the swing must not have replaced its mode or its speed of 2.
    const auto& rarm = composite.lookup(component)->driver.subDrivers[zb::HP_RARM];
    EXPECT_EQ(rarm.mode, zb::modeKey("whkr"));
    EXPECT_EQ(rarm.playbackSpeed, 2.0);
}

TEST_F(Controller, WalkingAndStandingLeaveTheSwingingArmAlone) {
    controller.setWhackingRight(true);
    EXPECT_EQ(joined(composite.calls), joined(whack('l'))) << "facing 0 swings left";
    frame("d");
    EXPECT_EQ(joined(composite.calls), joined(Calls{"f2"} + walk('r', true)));
    frame("d");
    EXPECT_EQ(joined(composite.calls), joined(speeds((5 + 1.0f / 3) / 5, true)));
    // The stand after the walk names parts 0 to 4 only, so the arm goes on swinging.
    frame("");
    EXPECT_EQ(joined(composite.calls), joined(stand('r', 2, true)));
}

TEST_F(Controller, StoppingTheSwingRestoresTheArm) {
    struct Case {
        const char* name;
        const char* keys;  // frames before the swing stops
        bool inAir;
        Calls calls;
    };
    // The speed after two frames to the right. Two frames to the left give -5 instead, because the
    // second counts as a turn, so that row expects a playback speed of 5 / 5 = 1.
    const float gv = 5 + 1.0f / 3;
    const Case cases[] = {
        {"in the air the next update sets the arm", "", true, {}},
        {"standing", "", false, {mode(6, "fac", 'l', false), mode(5, "fac", 'l', false)}},
        {"walking right",
         "dd",
         false,
         {mode(6, "wlk", 'r', true), mode(5, "wlk", 'r', true), "s6=" + number(gv / 5),
          "s5=" + number(gv / 5)}},
        {"walking left", "aa", false, {mode(6, "wlk", 'l', true), mode(5, "wlk", 'l', true), "s6=1", "s5=1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller.info = xmas::ZorbinInfo{};
        onGround() = !c.inAir;
        attr(&zb::AttReg::gv) = 0;
        // The swing starts before the keys are played, so the frames leave parts 5 and 6 to it and
        // stopping has something to restore.
        controller.setWhackingRight(true);
        // One frame for each character: "dd" is two frames with d held, and an empty text runs
        // none, which leaves the facing unset and the left modes in use.
        for (const char* k = c.keys; *k; ++k) frame(std::string(1, *k));
        composite.calls.clear();
        controller.setWhackingRight(false);
        EXPECT_FALSE(controller.info.whackingRight);
        EXPECT_EQ(joined(composite.calls), joined(c.calls));
    }
}

TEST_F(Controller, OnlyThePlayersLandingCounts) {
    onGround() = false;
    attr(&zb::AttReg::gv) = 7;
    // One message has the right type but another entity, the other the right entity but another
    // type; neither may set justLanded.
    zb::Message other{zb::Message::LANDED, player + 1, -30.0f};
    zb::Message notLanding{3, player, -30.0f};
    controller.onMessage(&other, zb::InvalidID);
    controller.onMessage(&notLanding, zb::InvalidID);
    EXPECT_FALSE(controller.info.justLanded);
    onGround() = true;
    // The stand that sets gv to 0 follows a landing or the end of a walk. With neither, a frame
    // without keys makes no calls and leaves the 7.
    frame("");
    EXPECT_EQ(attr(&zb::AttReg::gv), 7) << "no landing, so standing still changes nothing";
    EXPECT_TRUE(composite.calls.empty());
}

TEST_F(Controller, ItemsAndHeadsComeFromSpriteMapsByName) {
    controller.equipItemInRightHand("weapon_net");
    controller.equipItemInLeftHand("weapon_net");
    controller.changeHead("all");
    controller.unEquipItemInLeftHand();
    const std::string net = std::to_string(netMap);
    // The right hand is part 5, the left part 2 and the head part 4. The map "all" was registered
    // first and has id 0, and the "-" says that the left item's part is left disabled.
    EXPECT_EQ(joined(composite.calls), "new5=" + net + " new2=" + net + " new4=0 unset2-");
    const auto& parts = composite.lookup(component)->driver.subDrivers;
    EXPECT_EQ(parts[zb::HP_ITMR].newPartMap, kit.sprites.getSpriteMap(netMap));
    EXPECT_FALSE(parts[zb::HP_ITML].enabled);
    // Removing the item both disables the part and drops its replacement; the left hand above
    // shows the disabling without an item to return to.
    controller.unEquipItemInRightHand();
    EXPECT_FALSE(parts[zb::HP_ITMR].enabled);
    EXPECT_FALSE(parts[zb::HP_ITMR].newPart);
}

TEST_F(Controller, FatalCalls) {
    // Each fatal call runs in a child process, so the exit with code 1 does not end the test
    // program. The left hand has no swing, and a sprite map name that is not registered fails the
    // check on the map that was looked up.
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            controller.setWhackingLeft(true);
        },
        ::testing::ExitedWithCode(1), zbtest::fatalLine("Can't whack with left hand!"));
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            controller.equipItemInRightHand("no_such_map");
        },
        ::testing::ExitedWithCode(1), zbtest::fatalLine("Check failed: pSM: "));
}

}  // namespace
