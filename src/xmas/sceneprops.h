#pragma once
// The things that stand about the house with a sprite of their own and no behaviour beyond what
// physics gives them: the trees and the door. Each kind is one row of SCENE_PROP_KINDS; start-up
// makes one entity per row, in row order, and the frame draws them by their layer.
#include <vector>

#include "zb/world/worldposition.h"

namespace xmas {

struct LoopState;

enum class PropLayer {
    BehindBlocks,  // after the house's back wall, before the blocks
    InFront,       // after the player and the moonbugs
};

struct PropKind {
    const char* sprite;  // the sprite's name; one that is not registered draws nothing
    zb::WorldPosition place;
    float raise;  // blocks above its placed point it is drawn
    PropLayer layer;
    bool (*shown)(const LoopState& state);
};

extern const std::vector<PropKind> SCENE_PROP_KINDS;

struct SceneProp {
    const PropKind* kind;
    unsigned entity;
    unsigned spriteComponent;  // in the sprite system
};

// The prop whose sprite is `sprite`; fatal when there is none.
const SceneProp& propWithSprite(const std::vector<SceneProp>& props, const char* sprite);

}  // namespace xmas
