#pragma once
#include <memory>

#include <SFML/Graphics/RenderWindow.hpp>

namespace xmas {

constexpr unsigned WINDOW_WIDTH = 800;
constexpr unsigned WINDOW_HEIGHT = 600;
constexpr unsigned FRAME_RATE = 60;
extern const char* const WINDOW_TITLE;

// The game's window, opened after a check of the display: when no X display can be reached the
// program ends with a FATAL line, where the graphics library would abort the process as soon as a
// window object is merely constructed. The check's connection stays open until the window has its
// own, so that a server which resets when its last client leaves does not reset in between (the
// graphics library aborts when it meets a resetting server).
std::shared_ptr<sf::RenderWindow> openGameWindow();

// Opens the game's resizable 800 x 600 window (OpenGL 2.0 requested), vsync on, key repeat off.
void createGameWindow(sf::RenderWindow& window);

}  // namespace xmas
