/*
 * Lists the props with the condition under which each is shown, and finds a prop by its sprite
 * name. The two trees share one place under opposite conditions, so exactly one of them shows at a
 * time.
 */
#include "xmas/sceneprops.h"

#include <algorithm>
#include <cstring>

#include "xmas/house.h"
#include "xmas/loopstate.h"
#include "zb/logging/log.h"

namespace xmas {

namespace {

bool always(const LoopState&) { return true; }
bool whileTheTreeIsDark(const LoopState& state) { return !state.xmasTreeLit; }
bool onceTheTreeIsLit(const LoopState& state) { return state.xmasTreeLit; }

}  // namespace

const std::vector<PropKind> SCENE_PROP_KINDS = {
    {"xmas_tree_off", TREE_PLACE, 0.0f, PropLayer::InFront, whileTheTreeIsDark},
    {"xmas_tree_on", TREE_PLACE, 0.0f, PropLayer::InFront, onceTheTreeIsLit},
    // An eighth of a block above its cell.
    {"door", DOOR_PLACE, 0.125f, PropLayer::BehindBlocks, always},
};

const SceneProp& propWithSprite(const std::vector<SceneProp>& props, const char* sprite) {
    auto prop = std::find_if(props.begin(), props.end(), [sprite](const SceneProp& p) {
        // Compares characters, not pointers: equal names may lie at different addresses.
        return std::strcmp(p.kind->sprite, sprite) == 0;
    });
    CHECK(prop != props.end()) << "no scene prop shows the sprite \"" << sprite << "\"";
    // The reference points into props and is valid only while that vector keeps its elements in
    // place.
    return *prop;
}

}  // namespace xmas
