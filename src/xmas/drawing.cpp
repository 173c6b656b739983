#include "xmas/game.h"
#include "xmas/globals.h"
#include "xmas/hud.h"
#include "xmas/pixelview.h"
#include "zb/renderer/flatrectangle.h"
#include "zb/world/camera.h"

namespace xmas {

namespace {

const sf::Color HOUSE_WALL_COLOUR(48, 35, 45, 255);
// Rows go up the world and down the window.
const sf::Vector2f HOUSE_WALL_SIZE(static_cast<float>(BACK_WALL_COLUMNS),
                                   -static_cast<float>(BACK_WALL_ROWS));
const float MOONBUG_MARKER_SIDE = 0.3f;

}  // namespace

// What a frame draws, back to front, each in its view: the sky and the background in window
// pixels, the scene in the camera's world view, the texts in window pixels again. The list ends
// in window pixels, so whatever the world view gathered is drawn before the frame ends.
const Game::FrameStep Game::FRAME[] = {
    {FrameView::Pixels, &Game::drawSky},      {FrameView::Pixels, &Game::drawBackground},
    {FrameView::World, &Game::drawHouseWall}, {FrameView::World, &Game::drawPropsBehindBlocks},
    {FrameView::World, &Game::drawBlocks},    {FrameView::World, &Game::drawPlayer},
    {FrameView::World, &Game::drawMoonbugs},  {FrameView::World, &Game::drawPropsInFront},
    {FrameView::Pixels, &Game::drawOverlay},
};

// World rows grow upward and window rows downward: points are mirrored about the camera. Inline:
// the moonbugs' loop places thousands a frame.
inline sf::Vector2f Game::placed(const zb::WorldPosition& q) const {
    sf::Vector2f r = zb::worldToChunkRelativeCoords(*G->camera, q);
    return {r.x, 2 * G->camera->getChunkRelativePosition().y - r.y};
}

void Game::redraw() { draw(playerSnapshot()); }

void Game::huntAndGatherMoonbugs(zb::SpriteBatch& batch) {
    applyRules(playerSnapshot());
    G->window->setView(mState.view);
    batch.begin(*G->window);
    gatherMoonbugs(batch);
    mMoonbugPlacesFresh = false;
}

FrameDrawing& Game::frameDrawing() {
    if (submission == Submission::Batched) return mBatched;
    return mOneCallEach;
}

void Game::draw(const zb::WorldPosition& p) {
    FrameDrawing& drawing = frameDrawing();
    FrameView shown = FrameView::None;
    for (const FrameStep& step : FRAME) {
        if (step.view != shown) showView(step.view, shown, drawing);
        shown = step.view;
        // A window too small for a block shows no world.
        if (step.view == FrameView::World && zb::isEmptyView(mState.view)) continue;
        (this->*step.draw)(drawing, p);
    }
    mMoonbugPlacesFresh = false;
    // Start-up has the first frame read the blocks' colour through the white texel, which shows it
    // sooner; later frames fill faster without it.
    G->renderSystem->setFlatColourThroughTexel(false);
}

void Game::showView(FrameView view, FrameView shown, FrameDrawing& drawing) {
    sf::RenderWindow& window = *G->window;
    if (shown == FrameView::World && !zb::isEmptyView(mState.view)) drawing.leaveWorld();
    if (view == FrameView::Pixels) {
        window.setView(pixelView(window));
        return;
    }
    G->camera->updateView(&window, &mState.view);
    if (zb::isEmptyView(mState.view)) return;
    window.setView(mState.view);
    drawing.enterWorld(window);
}

void Game::drawSky(FrameDrawing& drawing, const zb::WorldPosition&) {
    drawing.sky(*mState.sky, *G->window, *G->camera);
}

void Game::drawBackground(FrameDrawing& drawing, const zb::WorldPosition&) {
    drawing.background(*mState.background, *G->window, *G->camera);
}

void Game::drawHouseWall(FrameDrawing& drawing, const zb::WorldPosition&) {
    drawing.opaqueRectangle(*G->window,
                            zb::flatRectangle(placed(BACK_WALL_CORNER), HOUSE_WALL_SIZE, HOUSE_WALL_COLOUR));
}

void Game::drawPropsBehindBlocks(FrameDrawing& drawing, const zb::WorldPosition&) {
    drawProps(drawing.sprites(), PropLayer::BehindBlocks);
}

void Game::drawBlocks(FrameDrawing& drawing, const zb::WorldPosition&) {
    drawing.direct([this] { G->renderSystem->render(G->camera.get(), &mState.view); });
}

void Game::drawPlayer(FrameDrawing& drawing, const zb::WorldPosition& p) {
    if (mState.playerCompositeComponent == zb::InvalidID) return;
    sf::Vector2f at = placed(p);
    G->compositeSpriteSystem->renderSprite(drawing.sprites(), SPRITE_SCALE, SPRITE_SCALE, at.x, at.y,
                                           mState.playerCompositeComponent, mState.showPivots);
}

void Game::drawMoonbugs(FrameDrawing& drawing, const zb::WorldPosition&) {
    gatherMoonbugs(drawing.sprites());
}

void Game::gatherMoonbugs(zb::SpriteSink& sink) {
    // A marker goes between one sprite and the next, so with markers each moonbug is drawn alone.
    if (mMoonbugPlacesFresh && !mState.showPivots) {
        drawPlacedMoonbugs(sink);
        return;
    }
    for (auto it = mState.moonbugs.begin(); it != mState.moonbugs.end(); ++it) {
        Moonbug& bug = *it;
        prefetchAhead(mState.moonbugs, it, attributeAccess);
        drawMoonbug(sink, bug.spriteComponent,
                    positionOf(moonbugRecord(*G->entitySystem, bug, attributeAccess), bug.attributes));
    }
}

void Game::drawPlacedMoonbugs(zb::SpriteSink& sink) {
    mMoonbugAnchors.resize(mMoonbugPlaces.size());
    for (std::size_t k = 0; k < mMoonbugPlaces.size(); ++k) {
        sf::Vector2f at = placed(mMoonbugPlaces[k].at);
        mMoonbugAnchors[k] = {mMoonbugPlaces[k].spriteComponent, at.x, at.y};
    }
    G->spriteSystem->renderSprites(sink, SPRITE_SCALE, SPRITE_SCALE, mMoonbugAnchors);
}

void Game::drawMoonbug(zb::SpriteSink& sink, unsigned component, const zb::WorldPosition& q) {
    drawSprite(sink, component, q, 0.0f);
    if (!mState.showPivots) return;
    float half = MOONBUG_MARKER_SIDE / 2;
    sink.drawable(zb::flatRectangle(placed(q) - sf::Vector2f(half, half),
                                    sf::Vector2f(MOONBUG_MARKER_SIDE, MOONBUG_MARKER_SIDE),
                                    sf::Color(255, 255, 255, 100)));
}

void Game::drawPropsInFront(FrameDrawing& drawing, const zb::WorldPosition&) {
    drawProps(drawing.sprites(), PropLayer::InFront);
}

void Game::drawProps(zb::SpriteSink& sink, PropLayer layer) {
    for (const SceneProp& prop : mState.props) {
        if (prop.kind->layer != layer || !prop.kind->shown(mState)) continue;
        drawSprite(sink, prop.spriteComponent, positionOf(*G->entitySystem->lookup(prop.entity)),
                   prop.kind->raise);
    }
}

// raise: how far above its placed point the sprite is drawn, in blocks.
void Game::drawSprite(zb::SpriteSink& sink, unsigned component, const zb::WorldPosition& q, float raise) {
    sf::Vector2f at = placed(q);
    G->spriteSystem->renderSprite(sink, SPRITE_SCALE, SPRITE_SCALE, at.x, at.y - raise, component);
}

void Game::drawOverlay(FrameDrawing& drawing, const zb::WorldPosition&) {
    if (mState.showIntro) {
        drawStoryScreen(*G->window, mState.font, mState.storyBoxTexel);
        return;
    }
    drawing.help(*G->window, mState.font, G->moonbugsCaught);
    if (mState.xmasTreeLit) drawClosingMessage(*G->window, mState.font);
}

}  // namespace xmas
