#include "xmas/window.h"

namespace xmas {

const char* const WINDOW_TITLE = "Zorbin's Xmas";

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
