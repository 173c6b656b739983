// Loads the definition scripts below the working directory (core/main.lua, core/xmas/main.lua and
// whatever it loads) through the game's own loader, then exits 0. Any bad definition ends it with
// one FATAL line and status 1. The fuzz tests run it as a child so that a crash cannot hide.
#include <dlfcn.h>
#include <link.h>

#include <SFML/Window/Context.hpp>
#include <iostream>
#include <string>
#include <vector>

#include "zb/logging/log.h"
#include "zb/renderer/loadallresources.h"
#include "zb/renderer/texturemanager.h"

namespace {

// The fuzz harness checks this program for leaks. Some Mesa releases (22.3.6-1+deb12u1, Debian 12's
// own) keep an allocation that only their driver points to and unload the driver before the leak
// check runs, so the block looks lost. Opening a context loads the driver; pinning it keeps that
// pointer reachable, while every block the loader itself loses is still reported.
void keepGraphicsDriverMapped() {
    sf::Context loadsTheDriver;
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* found) {
            std::string name = info->dlpi_name;
            if (name.find("/dri/") != std::string::npos)
                static_cast<std::vector<std::string>*>(found)->push_back(name);
            return 0;
        },
        &drivers);
    for (const std::string& driver : drivers) dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace

int main() {
    keepGraphicsDriverMapped();
    zb::log = new cpplog::OstreamLogger(std::cout);
    zb::TextureManager textures;
    zb::LuaSpecManager luaSpecs("./?.lua");
    zb::SpriteManager sprites(&luaSpecs, &textures);
    zb::loadAllResources(textures, luaSpecs, sprites);
    LOG_INFO(zb::log) << "Definitions loaded";
    return 0;
}
