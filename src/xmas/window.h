#pragma once
#include <SFML/Graphics/RenderWindow.hpp>

namespace xmas {

constexpr unsigned WINDOW_WIDTH = 800;
constexpr unsigned WINDOW_HEIGHT = 600;
constexpr unsigned FRAME_RATE = 60;
extern const char* const WINDOW_TITLE;

// Ends the program with a FATAL line when no X display can be reached. The graphics library would
// abort the process instead, as soon as a window object is merely constructed.
void checkDisplay();

// Opens the game's resizable 800 x 600 window (OpenGL 2.0 requested), vsync on, key repeat off.
void createGameWindow(sf::RenderWindow& window);

}  // namespace xmas
