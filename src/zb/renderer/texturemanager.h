#pragma once
// Sprite-sheet textures loaded from ".png" files below the root. Magenta (255, 0, 255, 255) is made
// transparent and smoothing is off, so texture pixels stay crisp when scaled up.
#include <SFML/Graphics/Texture.hpp>

#include "zb/system/resourcemanager.h"

namespace zb {

template <>
class ResourceManager<sf::Texture> : public ResourceManagerBase<sf::Texture> {
public:
    // Builds the null texture: 8 x 8 opaque magenta.
    ResourceManager();

    // Reloads a loaded ".png" in place (same id, same object) and tells the listeners; a path
    // that no texture came from, or that is not ".png", changes nothing.
    virtual void fileChanged(const path& relative);

protected:
    std::unique_ptr<sf::Texture> _add(const path& relative) override;
    sf::Texture* _getNullObject() override { return &mNullObject; }

private:
    sf::Texture mNullObject;
};

using TextureManager = ResourceManager<sf::Texture>;

}  // namespace zb
