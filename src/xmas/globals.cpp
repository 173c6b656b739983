/*
 * Holds G, null at first, and loads resources through its managers, which must exist by then.
 */
#include "xmas/globals.h"

#include "zb/renderer/loadallresources.h"

namespace xmas {

Globals* G = nullptr;

void loadAllResources() { zb::loadAllResources(*G->textureManager, *G->luaSpecManager, *G->spriteManager); }

}  // namespace xmas
