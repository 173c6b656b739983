#pragma once
// Pass 2 of humanoid records: their parts' clocks, frames and offsets, in either way of PartWalk.
// Both give the same results: the cached way animates the parts in the recursive way's order, and
// a part only when it and every part above it are enabled, since the recursion stops at a disabled
// part. What it keeps of a part's sprite assumes that maps and sprites, once registered, keep
// their entries, kinds and frames.
#include "zb/renderer/compositesprite.h"
#include "zb/renderer/compositespritesystem.h"
#include "zb/renderer/spritemanager.h"

namespace zb {

// Checks the template's tree (id names it in the messages) and fills the record's walk from it; a
// tree that reaches a part twice is fatal, as the recursion would never end.
void fillWalk(CompositeSpriteDriver& driver, const CompositeSprite& cs, unsigned id);

// Makes the cached walk look every part's sprite up again.
void forgetShownSprites(CompositeSpriteDriver& driver);

// Advances the parts of records[0 .. count-1] along their walks; a record without a template is
// left as it is.
void walkCached(CompositeSpriteData* records, unsigned count, SpriteManager& sprites, double dt);

}  // namespace zb
