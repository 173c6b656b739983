#include <csignal>
#include <iostream>
#include <memory>

#include "xmas/closesignals.h"
#include "xmas/game.h"
#include "xmas/globals.h"
#include "xmas/window.h"
#include "zb/logging/log.h"
#include "zb/logging/uncaught.h"

int main() {
    // First, so that a close signal during start-up closes the game at its first frame.
    xmas::catchCloseSignals();
    // A reader that goes away (`| head`) must not end the game: writing the log then fails, and
    // the logger ignores output errors.
    std::signal(SIGPIPE, SIG_IGN);
    zb::log = new cpplog::OstreamLogger(std::cout);
    LOG_TRACE(zb::log) << "Logger Initialised";
    zb::logUncaughtExceptionsAsFatal();
    xmas::G = new xmas::Globals;
    LOG_TRACE(zb::log) << "Initialising window (" << xmas::WINDOW_WIDTH << "," << xmas::WINDOW_HEIGHT << ")";
    xmas::G->window = xmas::openGameWindow();

    auto game = std::make_unique<xmas::Game>();
    game->startUp();
    while (xmas::G->window->isOpen()) game->frame();

    xmas::shutDown(std::move(game));
    return 0;
}
