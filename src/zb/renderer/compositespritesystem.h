#pragma once
// Runtime state of seven-part humanoid characters. Each record holds one sub-driver per part,
// indexed by part number (legs 0, larm 1, itml 2, tors 3, head 4, itmr 5, rarm 6). Pass 2 walks the
// template's fixed tree from the root (the legs): a part's offset (x, y) is the sum, along the chain
// from the root, of (parent pivot - parent anchor) in texture pixels, taken from the frames chosen
// in the same update, so a child's anchor lands on its parent's pivot when drawn. A record has no
// sub-drivers until it is initialised (by the first pass 0 or by the first set operation on it);
// from then on it has exactly seven.
#include <SFML/Graphics/RenderTarget.hpp>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "zb/renderer/compositesprite.h"
#include "zb/renderer/spritemanager.h"
#include "zb/renderer/spritemap.h"
#include "zb/renderer/spritesink.h"
#include "zb/renderer/texturemanager.h"
#include "zb/system/entitysystem.h"
#include "zb/system/ids.h"
#include "zb/system/packedarraysystem.h"

namespace zb {

struct CompositeSpriteDriver {
    struct SubDriver {
        bool enabled = false;  // animated and drawn
        std::uint32_t mode = 0;
        bool playing = false;
        int frame = 0;
        double time = 0.0;                // seconds of animation, already scaled by playbackSpeed
        bool newPart = false;             // newPartMap replaces the template's map
        SpriteMap* newPartMap = nullptr;  // not owned
        double playbackSpeed = 1.0;
        int frameOffset = 0;  // frames added before the wrap
        std::int16_t part = 0;
        int x = 0, y = 0;  // anchor relative to the root's anchor, texture pixels, y down
        // The sprite the part's map gives its mode, its animation when it is one (else null) and
        // that animation's frame count, as the cached walk last looked them up: the walk looks
        // again while shownSprite is null, which the set operations ask for by emptying it, and
        // the system too when a registration may have moved what they point at. A registered
        // sprite's kind and frames never change.
        const Sprite* shownSprite = nullptr;
        const AnimatedSprite* shownAnimation = nullptr;
        int shownFrames = 0;

        // The replacement map while one is in force, else the template's map for this part.
        const SpriteMap& spriteMap(const CompositeSprite& cs) const;
        // Advances this part and, through the template's tree, the parts hanging on it; (x, y) is
        // this part's offset as its parent placed it.
        void update(SpriteManager& sprites, double dt, CompositeSpriteDriver& driver, CompositeSprite& cs,
                    int x, int y);
    };

    // One part on the template's tree, as the recursive walk reaches it.
    struct Step {
        std::int8_t part = 0;
        std::int8_t parent = -1;  // the part it hangs on; -1 for the root
        std::int8_t pivot = 0;    // on the parent's picture
    };

    std::uint32_t compositeSprite = InvalidID;  // template id; InvalidID until initialised
    int type = 0;
    int root = 0;
    std::vector<SubDriver> subDrivers;
    // The parts reached from the root, each after the part it hangs on; filled when initialised.
    std::array<Step, HP_COUNT> walk{};
    int walkLength = 0;
};

// How pass 2 advances a record's parts. Cached follows the record's walk and keeps the sprite each
// part's map and mode give; Recursive recurses through the template and looks every part's mode up
// in its map, every pass: the plain way, which the cached one must match frame for frame.
enum class PartWalk { Cached, Recursive };

struct CompositeSpriteData {
    // FacingUnset until a direction is given; the player controller keeps its own facing in these too.
    enum FacingDirection { FacingUnset = 0, FacingLeft = 1, FacingRight = 2 };

    unsigned id = 0;
    unsigned entity = InvalidID;
    CompositeSpriteDriver driver;
    FacingDirection facing = FacingUnset;  // drawn as facing right unless FacingLeft
};

class CompositeSpriteSystem : public PackedArraySystem<CompositeSpriteData> {
public:
    // None is owned. The target is the game's window; it is needed only for drawing.
    CompositeSpriteSystem(sf::RenderTarget* window, EntitySystem* entities, SpriteManager* sprites,
                          ResourceManager<sf::Texture>* textures);
    // A test derives from this to watch the set operations below.
    virtual ~CompositeSpriteSystem() = default;

    void attach(unsigned handle, unsigned entity) override;
    void cleanup(unsigned) override {}
    void onMessage(Message*, unsigned) override {}
    void update(Pass pass, double dt) override;
    std::string displayName() const override { return "composite sprite system"; }

    // The set operations: id must be held, part must be 0..6. A record not yet initialised is
    // initialised first, exactly as pass 0 would. Virtual so that a test can watch the calls.
    // Restarts the part's animation, even in its current mode.
    virtual void setSpritePartMode(unsigned id, int part, unsigned mode, bool playing, int frameOffset);
    // Keeps the part's time and frame.
    virtual void setSpritePartPlaybackSpeed(unsigned id, int part, double speed);
    virtual void setSpriteFacingDirection(unsigned id, CompositeSpriteData::FacingDirection dir);
    // Enables the part with a replacement map, which must hold the part's current mode.
    virtual void setNewSpritePart(unsigned id, int part, unsigned spriteMap);
    // Back to the template's map; the part disappears when enabled is false.
    virtual void unsetNewSpritePart(unsigned id, int part, bool enabled);

    // The way pass 2 takes; the tests compare the cached way with the recursive one.
    PartWalk partWalk = PartWalk::Cached;

    // Draws record `handle` with its root anchor at (x, y); (sx, sy) from texture pixels to view
    // units, 0.125 in the game.
    void renderSprite(float sx, float sy, float x, float y, unsigned handle, bool showPivots);
    // The same, sent to `sink` instead of straight into the window.
    void renderSprite(SpriteSink& sink, float sx, float sy, float x, float y, unsigned handle,
                      bool showPivots);
    // Draws every record side by side in rows from (x, y), 24 texture pixels apart.
    void debugRenderAll(float scale, float x, float y, bool showPivots);

private:
    void initialise(CompositeSpriteData& o);
    CompositeSpriteDriver::SubDriver& subDriverFor(unsigned id, int part, const char* operation);
    CompositeSpriteData& initialisedRecord(unsigned id);

    // How many sprites were registered when the parts' cached sprites were last checked: a
    // registration may move the entries they point at.
    unsigned mSpritesSeen = 0;
    sf::RenderTarget* mWindow;
    EntitySystem* mEntities;
    SpriteManager* mSprites;
    ResourceManager<sf::Texture>* mTextures;
};

}  // namespace zb
