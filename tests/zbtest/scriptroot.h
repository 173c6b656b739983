#pragma once
// A temporary game folder for the Lua host: core/main.lua (required at boot, empty unless a test
// writes it) and the resource root res/ where the main script and the scripts it loads live.
#include <memory>
#include <string>

#include "zb/system/luaspec.h"
#include "zbtest/temproot.h"

namespace zbtest {

class ScriptRoot : public TempRoot {
public:
    ScriptRoot() { write("core/main.lua", ""); }

    // Writes res/relative.
    void script(const std::string& relative, const std::string& text) const {
        write("res/" + relative, text);
    }
    boost::filesystem::path res() const { return dir() / "res"; }

    // A manager rooted at res/ that finds core.main here first; not yet booted.
    std::unique_ptr<zb::LuaSpecManager> manager() const {
        auto specs = std::make_unique<zb::LuaSpecManager>((dir() / "?.lua").string());
        specs->setRootPath(res());
        return specs;
    }

    // Writes res/main.lua and boots a manager on it.
    std::unique_ptr<zb::LuaSpecManager> boot(const std::string& mainScript) const {
        script("main.lua", mainScript);
        auto specs = manager();
        specs->load("main.lua");
        return specs;
    }

    // `text` with every "$root" replaced by this folder.
    std::string withRoot(std::string text) const {
        const std::string marker = "$root";
        for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker))
            text.replace(at, marker.size(), dir().string());
        return text;
    }
};

}  // namespace zbtest
