#pragma once
// Sprite-sheet textures loaded from ".png" files below the root. Magenta (255, 0, 255, 255) is made
// transparent and smoothing is off, so texture pixels stay crisp when scaled up.
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include "zb/system/resourcemanager.h"

namespace zb {

template <>
class ResourceManager<sf::Texture> : public ResourceManagerBase<sf::Texture> {
public:
    // Builds the null texture: 8 x 8 opaque magenta.
    ResourceManager();

    // Reloads a loaded ".png" in place (same id, same object) and tells the listeners; a path
    // that no texture came from, or that is not ".png", changes nothing. A file that does not load
    // ends the run, for a caller that must not go on with old pixels; the running game reloads
    // through reload() instead.
    virtual void fileChanged(const path& relative);

    // As fileChanged, from an image the caller has already read from the changed file, for a game
    // that runs on while its sheets are edited: the file is not read again, so a save that lands
    // during the reload cannot make it fail, and nothing here ends the game. An image that no
    // texture of the graphics card can hold (wider or taller than its maximum texture size) is a
    // WARN line, and the texture keeps its old pixels; so is one the texture refuses for any other
    // reason, with a line of its own.
    void reload(const path& relative, sf::Image image);

protected:
    std::unique_ptr<sf::Texture> _add(const path& relative) override;
    sf::Texture* _getNullObject() override { return &mNullObject; }

private:
    // The id of the texture a changed file replaces; InvalidID when none does.
    unsigned reloadableId(const path& relative) const;
    // Masks the image and loads it into the texture with that id, which keeps its object; false,
    // with the texture unchanged, when the texture cannot take it.
    bool replacePixels(unsigned id, sf::Image& image);

    sf::Texture mNullObject;
};

using TextureManager = ResourceManager<sf::Texture>;

}  // namespace zb
