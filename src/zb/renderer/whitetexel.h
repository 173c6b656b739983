#pragma once
// A 1 x 1 opaque white texture for flat colours. The texel times a vertex's colour is that colour,
// so the pixels are those of the same geometry drawn without a texture, but the drawing then goes
// through the textured pipeline that the sprites and texts use. A software renderer compiles each
// pipeline the first time it draws with it, a few milliseconds each: with flat colours through
// this texture the first frame compiles one pipeline fewer, and is shown that much sooner.
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Vector2.hpp>

namespace zb {

class WhiteTexel {
public:
    // Texture coordinates, in pixels, that read the texel: its middle.
    static sf::Vector2f coords() { return {0.5f, 0.5f}; }

    // Made at the first call, in the context that draws. Should it fail, the texture stays empty,
    // and the library draws with no texture at all: the same pixels.
    const sf::Texture& texture();

private:
    sf::Texture mTexture;
};

}  // namespace zb
