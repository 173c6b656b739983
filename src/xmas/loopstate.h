#pragma once
// What the main loop keeps from frame to frame.
#include <memory>
#include <string>
#include <vector>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/View.hpp>

#include "xmas/christmasrules.h"
#include "xmas/sceneprops.h"
#include "xmas/sky.h"
#include "zb/renderer/sheetwatcher.h"
#include "zb/renderer/whitetexel.h"
#include "zb/world/block.h"

namespace xmas {

struct LoopState {
    bool showIntro = true;  // the story screen shows and gameplay input is off
    // From the window's creation until it loses the focus, and again from when it regains it: held
    // keys and buttons count only then. (Where no window manager runs, the focus follows the
    // pointer and asking the display who holds it would not name the game's window.)
    bool windowFocused = true;
    bool xmasTreeLit = false;
    bool netSwinging = false;  // the left button is holding a net swing
    bool showPivots = false;
    bool paintingBlocks = false;  // a right-button drag is painting
    zb::Block paintBlock = zb::BL_DIRT;
    int zoomLevel = 3;  // never below 1
    unsigned playerEntity = 0;
    unsigned playerCompositeComponent = 0;
    std::vector<Moonbug> moonbugs;
    std::vector<SceneProp> props;  // one per row of SCENE_PROP_KINDS, in its order
    std::unique_ptr<Sky> sky;
    std::unique_ptr<Background> background;
    sf::View view;          // the world view, refreshed by the camera every frame
    std::string fontBytes;  // what the font reads from as it draws; outlives it
    sf::Font font;
    zb::WhiteTexel storyBoxTexel;
    std::unique_ptr<zb::SheetWatcher> sheetWatcher;  // reloads sprite sheets edited while the game runs
};

}  // namespace xmas
