#include "xmas/window.h"

#include <X11/Xlib.h>

#include <cstdlib>

#include "zb/logging/log.h"

namespace xmas {

const char* const WINDOW_TITLE = "Zorbin's Xmas";

namespace {

// Xlib calls this when the connection to the server breaks (the server ended, or the game's client
// was killed) and ends the process itself should it return. Nothing may use the connection again,
// so the exit skips the destructors, which would.
int onDisplayLost(Display* display) {
    // Claimed here, the line is then written and returns here.
    if (!cpplog::LogMessage::getSetFatal().exchange(true))
        LOG_FATAL(zb::log) << "Lost the connection to the display \"" << DisplayString(display) << "\"";
    std::_Exit(1);
}

}  // namespace

std::shared_ptr<sf::RenderWindow> openGameWindow() {
    XSetIOErrorHandler(onDisplayLost);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        const char* name = std::getenv("DISPLAY");
        LOG_FATAL(zb::log) << "Cannot open the display \"" << (name ? name : "") << "\"";  // ends the program
    }
    auto window = std::make_shared<sf::RenderWindow>();
    createGameWindow(*window);
    XCloseDisplay(display);
    return window;
}

void createGameWindow(sf::RenderWindow& window) {
    sf::ContextSettings settings;
    settings.majorVersion = 2;
    settings.minorVersion = 0;
    window.create(sf::VideoMode(WINDOW_WIDTH, WINDOW_HEIGHT, 32), WINDOW_TITLE,
                  sf::Style::Titlebar | sf::Style::Resize | sf::Style::Close, settings);
    window.setVerticalSyncEnabled(true);
    window.setMouseCursorVisible(true);
    window.setKeyRepeatEnabled(false);
    window.setFramerateLimit(FRAME_RATE);
}

}  // namespace xmas
