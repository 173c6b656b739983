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
#include <functional>

namespace zb {

void drawOpaque(sf::RenderTarget& target, const sf::Vertex* vertices, std::size_t count,
                sf::PrimitiveType type, sf::RenderStates states = sf::RenderStates::Default);
void drawOpaque(sf::RenderTarget& target, const sf::Drawable& drawable,
                sf::RenderStates states = sf::RenderStates::Default);

// Runs `draw`, whose draw calls must use sf::BlendNone, with blending off and the alpha test
// passing only the fragments whose alpha is above 0, and returns true. For pictures whose every
// pixel is wholly transparent or wholly opaque (and drawn in an opaque colour) this leaves the
// same pixels as blending: the transparent fragments leave what lies underneath, the opaque ones
// replace it, and nothing underneath is read. Returns false without running `draw` when the
// context has no alpha test (a core profile).
bool drawOpaqueOrNothing(sf::RenderTarget& target, const std::function<void()>& draw);

}  // namespace zb
