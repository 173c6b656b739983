#pragma once
// Moonbugs added to the running game until it has `total`, spread over the window and a little
// beyond it on every side: the frame benchmark's crowded scene, and the scene of the test that
// shows batched drawing changes no pixel.
#include <random>

#include "xmas/game.h"
#include "xmas/globals.h"
#include "zb/system/attreg.h"
#include "zb/system/entity.h"
#include "zb/system/entreg.h"
#include "zb/system/instantiate.h"

namespace zbtest {

// New moonbugs, made as the game makes its own, scattered at rest over the blocks the camera shows
// at its zoom and a fifth more on every side. The scatter is the same every run and leaves the
// game's own random sequence alone.
inline void swarmMoonbugs(xmas::LoopState& state, unsigned total) {
    const zb::AttReg& a = *zb::AttReg::sAttReg;
    unsigned sprite = xmas::G->spriteManager->getSpriteId("moonbug_flying");
    sf::Vector2u size = xmas::G->window->getSize();
    float zoom = xmas::G->camera->getZoom();
    // Blocks shown across and down, times 1.4: a fifth of the view beyond each edge.
    unsigned columns = static_cast<unsigned>(1.4f * static_cast<float>(size.x >> 3) / zoom) + 1;
    unsigned rows = static_cast<unsigned>(1.4f * static_cast<float>(size.y >> 3) / zoom) + 1;
    zb::WorldPosition centre = xmas::G->camera->getPosition();
    // Draws below 2^31, so they fit an unsigned.
    auto scatter = [random = std::minstd_rand(17)]() mutable { return static_cast<unsigned>(random()); };
    while (state.moonbugs.size() < total) {
        xmas::Moonbug bug;
        bug.entity = zb::instantiateTemplates(*xmas::G->entitySystem, zb::EntReg::sEntReg->actor,
                                              zb::EntReg::sEntReg->debug_screen_sprite);
        zb::Entity& e = *xmas::G->entitySystem->lookup(bug.entity);
        bug.spriteComponent = zb::componentOf(e, xmas::G->spriteSystem.get());
        e.attrib<unsigned>(a.sprite_id) = sprite;
        e.attrib<unsigned>(a.x) = centre.x - columns / 2 + scatter() % columns;
        e.attrib<unsigned>(a.y) = centre.y - rows / 2 + scatter() % rows;
        e.attrib<float>(a.dx) = static_cast<float>(scatter() % 8) / 8.0f;
        e.attrib<float>(a.dy) = static_cast<float>(scatter() % 8) / 8.0f;
        for (unsigned attribute : {a.vx, a.vy, a.gv}) e.attrib<float>(attribute) = 0.0f;
        state.moonbugs.push_back(bug);
    }
}

}  // namespace zbtest
