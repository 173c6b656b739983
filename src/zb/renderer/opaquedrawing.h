#pragma once
// Drawing of opaque geometry with the OpenGL blending switched off, not merely set to replace
// what lies underneath as sf::BlendNone does (the library keeps blending enabled and only changes
// its factors). The pixels are the same when every colour and texel drawn is opaque, and the
// renderer then knows that nothing underneath is read: a software renderer drops the earlier work
// that such a triangle covers, and skips reading the target back.
#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/PrimitiveType.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <cstddef>

namespace zb {

void drawOpaque(sf::RenderTarget& target, const sf::Vertex* vertices, std::size_t count,
                sf::PrimitiveType type, sf::RenderStates states = sf::RenderStates::Default);
void drawOpaque(sf::RenderTarget& target, const sf::Drawable& drawable,
                sf::RenderStates states = sf::RenderStates::Default);

}  // namespace zb
