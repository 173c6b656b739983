#pragma once
// Definition tables registered by resource scripts, one LuaSpec each, and the one Lua state that
// runs those scripts. mFileSpecs maps each script to the ids it registered, in order; mPathIds to
// the last of them. Specs hold registry references into the state, so they are destroyed first.
#include <luabind/object.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "zb/system/resourcemanager.h"

struct lua_State;

namespace zb {

class ScriptWatchdog;

struct LuaSpec {
    std::string name;
    luabind::object table;         // keeps the table alive as long as this LuaSpec
    std::string type;              // "sprite", "sprite_map" or "sprite_template"
    boost::filesystem::path path;  // script that was being loaded when the table was registered
    std::string origin;            // "file:line" of the script call that registered it; may be empty
};

// The ERROR line that goes before the FATAL line of a failing definition: the kind, the name when
// there is one, and where the definition was made. Logs nothing for an unknown origin.
void logDefinitionOrigin(const std::string& type, const std::string& name, const std::string& origin);

template <>
class ResourceManager<LuaSpec> final : public ResourceManagerBase<LuaSpec> {
public:
    // luaPath goes in front of Lua's package.path, e.g. "./?.lua".
    explicit ResourceManager(const std::string& luaPath);
    ~ResourceManager() override;

    std::vector<path> getAllResourcePaths() const override;

    // Re-runs a script that registered specs, in reload mode, then tells the listeners about its
    // specs as first loaded. Other paths change nothing.
    virtual void fileChanged(const path& relative);

    // Boots Lua, requires core.main, installs the script functions and runs the root's main
    // script. Once only.
    void load(const path& mainScript);

    // Records one table registered while `scriptPath` was loading; while reloading only checks
    // that it has a name.
    void _create_luaspec(const path& scriptPath, const std::string& type, const luabind::object& table,
                         bool reloading);

    // Resource scripts only describe data: one still running after this many seconds is stuck in
    // a loop, and stopping it with a Lua error turns the hang into a FATAL line. A script stuck
    // inside one library call gets the same FATAL line, without its position, a second later.
    // Finalisers still running this long after the state starts closing are left unfinished: a
    // WARN line, and the process ends with status 0.
    void setScriptTimeLimit(double seconds) { mScriptTimeLimit = seconds; }

    lua_State* getLuaState() const { return mLuaState; }
    const std::map<path, std::vector<unsigned>>& getFileSpecs() const { return mFileSpecs; }

protected:
    std::unique_ptr<LuaSpec> _add(const path& relative) override;
    LuaSpec* _getNullObject() override { return &mNullObject; }

private:
    void runMainScript(const path& mainScript);
    void closeLuaState();
    void startScriptClock();
    void stopScriptClock();

    LuaSpec mNullObject;
    lua_State* mLuaState = nullptr;
    std::string mLuaPath;
    std::map<path, std::vector<unsigned>> mFileSpecs;
    double mScriptTimeLimit = 5.0;
    std::unique_ptr<ScriptWatchdog> mWatchdog;
};

using LuaSpecManager = ResourceManager<LuaSpec>;

}  // namespace zb
