// The baseline of the start-up timed from the process's start: a program that links the graphics
// library alone, opens a window as the game does (800 x 600 titled "Zorbin's Xmas", OpenGL 2.0
// asked for, vsync, 60 Hz limit, key repeat off) and shows one cleared frame. It does not link the
// game, whose libraries would load with it and make the baseline slower.
#include <SFML/Graphics/RenderWindow.hpp>

int main() {
    sf::ContextSettings settings;
    settings.majorVersion = 2;
    settings.minorVersion = 0;
    sf::RenderWindow window;
    window.create(sf::VideoMode(800, 600, 32), "Zorbin's Xmas",
                  sf::Style::Titlebar | sf::Style::Resize | sf::Style::Close, settings);
    window.setVerticalSyncEnabled(true);
    window.setMouseCursorVisible(true);
    window.setKeyRepeatEnabled(false);
    window.setFramerateLimit(60);
    window.clear();
    window.display();
    return 0;
}
