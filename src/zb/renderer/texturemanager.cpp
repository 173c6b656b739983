#include "zb/renderer/texturemanager.h"

#include <SFML/Graphics/Image.hpp>

#include "zb/logging/log.h"

namespace zb {

namespace {

const sf::Color MASK_COLOUR(255, 0, 255, 255);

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
    bool success = image.loadFromFile(full.string());
    CHECK(success) << "Error loading " << full;
    image.createMaskFromColor(MASK_COLOUR, 0);
    auto texture = std::make_unique<sf::Texture>();
    texture->loadFromImage(image);
    texture->setSmooth(false);
    return texture;
}

void ResourceManager<sf::Texture>::fileChanged(const path& relative) {
    if (!isPng(relative)) return;
    unsigned id = getId(relative);
    if (id == InvalidID || id >= mResources.size() || !mResources[id]) return;
    path full = mRootPath / relative;
    LOG_INFO(log) << "Reloading " << full;
    sf::Image image;
    bool success = image.loadFromFile(full.string());
    CHECK(success) << "Error reloading " << full;
    image.createMaskFromColor(MASK_COLOUR, 0);
    sf::Texture* texture = mResources[id].get();
    success = texture->loadFromImage(image);
    CHECK(success);
    texture->setSmooth(false);
    resourceChanged(id, texture);
}

}  // namespace zb
