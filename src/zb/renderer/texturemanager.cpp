/*
 * Turns image files into textures, and puts new pixels into textures already loaded. Loading and
 * both kinds of reload mask magenta before the pixels reach a texture. The two reloads share the
 * lookup by path and the replacement step, and differ in where the image comes from and in whether
 * a failure ends the run or is only logged.
 */
#include "zb/renderer/texturemanager.h"

#include <SFML/Graphics/Image.hpp>

#include "zb/logging/log.h"
#include "zb/renderer/mediafiles.h"

namespace zb {

namespace {

const sf::Color MASK_COLOUR(255, 0, 255, 255);

// The comparison is exact, so "a.PNG" is refused.
bool isPng(const boost::filesystem::path& p) { return p.extension() == ".png"; }

}  // namespace

ResourceManager<sf::Texture>::ResourceManager() {
    sf::Image magenta;
    magenta.create(8, 8, MASK_COLOUR);
    mNullObject.loadFromImage(magenta);
}

std::unique_ptr<sf::Texture> ResourceManager<sf::Texture>::_add(const path& relative) {
    path full = mRootPath / relative;
    if (!isPng(relative)) {
        LOG_ERROR(log) << "Image " << full << " in unacceptable format";
        return nullptr;
    }
    sf::Image image;
    bool success = loadImageFile(full.string(), image);
    CHECK(success) << "Error loading " << full;
    // Only exact matches get alpha 0: (255, 0, 254) stays visible.
    image.createMaskFromColor(MASK_COLOUR, 0);
    auto texture = std::make_unique<sf::Texture>();
    texture->loadFromImage(image);
    texture->setSmooth(false);
    return texture;
}

void ResourceManager<sf::Texture>::fileChanged(const path& relative) {
    unsigned id = reloadableId(relative);
    if (id == InvalidID) return;
    path full = mRootPath / relative;
    LOG_INFO(log) << "Reloading " << full;
    sf::Image image;
    bool success = loadImageFile(full.string(), image);
    CHECK(success) << "Error reloading " << full;
    success = replacePixels(id, image);
    CHECK(success);
}

// The image is taken by value because replacePixels masks it in place.
void ResourceManager<sf::Texture>::reload(const path& relative, sf::Image image) {
    unsigned id = reloadableId(relative);
    if (id == InvalidID) return;
    sf::Vector2u size = image.getSize();
    unsigned largest = sf::Texture::getMaximumSize();
    // Checked first: the graphics library's own refusal would be logged on stderr as an error.
    bool fits = size.x > 0 && size.y > 0 && size.x <= largest && size.y <= largest;
    // Both limits are inclusive: with a maximum of 8192, a sheet 8192 wide fits and one 8193 wide
    // does not.
    if (!fits) {
        LOG_WARN(log) << "Sheet " << relative << " is " << size.x << " x " << size.y
                      << " pixels, which no texture of this graphics card can hold (at most " << largest
                      << " x " << largest << "); keeping its old pixels";
        return;
    }
    LOG_INFO(log) << "Reloading " << mRootPath / relative;
    if (!replacePixels(id, image))
        LOG_WARN(log) << "Sheet " << relative << " could not be put in its texture; keeping its old pixels";
}

unsigned ResourceManager<sf::Texture>::reloadableId(const path& relative) const {
    if (!isPng(relative)) return InvalidID;
    unsigned id = getId(relative);
    // An id alone is not enough: its slot must exist and hold a texture, since replacePixels
    // dereferences it unchecked.
    if (id == InvalidID || id >= mResources.size() || !mResources[id]) return InvalidID;
    return id;
}

bool ResourceManager<sf::Texture>::replacePixels(unsigned id, sf::Image& image) {
    image.createMaskFromColor(MASK_COLOUR, 0);
    sf::Texture* texture = mResources[id].get();
    if (!texture->loadFromImage(image)) return false;
    texture->setSmooth(false);
    // Listeners hear of the change only once the new pixels are in; a refused image returns before
    // this.
    resourceChanged(id, texture);
    return true;
}

}  // namespace zb
