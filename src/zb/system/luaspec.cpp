#include "zb/system/luaspec.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <boost/filesystem/operations.hpp>
#include <chrono>
#include <cstdio>
#include <luabind/luabind.hpp>

#include "zb/logging/log.h"
#include "zb/system/luaspecloader.h"
#include "zb/system/rawtable.h"
#include "zb/system/scriptsandbox.h"
#include "zb/system/scriptwatchdog.h"
#include "zb/system/textchunks.h"

namespace zb {

namespace {

using Clock = std::chrono::steady_clock;

// The one state runs one script run at a time, so one deadline serves.
Clock::time_point sScriptDeadline;
double sScriptTimeLimit = 0;

constexpr int INSTRUCTIONS_PER_CLOCK_LOOK = 1 << 16;

// The hook normally stops a run well within this after its deadline; the watchdog acts only when
// it cannot.
constexpr std::chrono::seconds WATCHDOG_GRACE(1);

Clock::time_point secondsFromNow(double seconds) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// Numbers as Lua writes them.
std::string secondsText(double seconds) {
    char number[32];
    std::snprintf(number, sizeof number, LUA_NUMBER_FMT, static_cast<lua_Number>(seconds));
    return std::string(number) + " seconds";
}

std::string stillRunningMessage(double seconds) {
    return "resource scripts still running after " + secondsText(seconds);
}

// Inside a hook level 0 is the running script, so the message names the line that loops.
void scriptClockHook(lua_State* L, lua_Debug*) {
    if (Clock::now() <= sScriptDeadline) return;
    luaL_where(L, 0);
    lua_pushstring(L, stillRunningMessage(sScriptTimeLimit).c_str());
    lua_concat(L, 2);
    lua_error(L);
}

// Where the package path prefix puts core.main: "./?.lua" gives ./core/main.lua.
std::string coreMainFile(std::string luaPath) {
    for (auto at = luaPath.find('?'); at != std::string::npos; at = luaPath.find('?', at))
        luaPath.replace(at, 1, "core/main");
    return luaPath.substr(0, luaPath.find(';'));
}

// Lua's own message would list the places it looked, not that the game was started from the
// wrong folder.
void expectCoreMainInPlace(const std::string& luaPath) {
    boost::filesystem::path file = coreMainFile(luaPath);
    boost::system::error_code error;
    if (boost::filesystem::exists(file, error)) return;
    boost::filesystem::path here = boost::filesystem::current_path(error);
    LOG_FATAL(log) << "cannot find " << file << " from the working folder " << here
                   << ": run the game from its game folder (the one that holds core/main.lua) or through "
                      "the zorbin-xmas launcher";
}

// Runs before any script, while _G is still Lua's own: reading `require` runs no metamethod.
void requireCoreMain(lua_State* L, const std::string& luaPath) {
    expectCoreMainInPlace(luaPath);
    lua_getglobal(L, "require");
    lua_pushstring(L, "core.main");
    if (callScript(L, 1, 1) != LUA_OK) LOG_FATAL(log) << luaErrorMessage(L);
}

// core.main may have given _G a metatable by now (a "strict globals" module, say): the functions
// go in with it set aside, so that none of it runs outside a protected call.
void installFunctionsRaw(lua_State* L) {
    CollectorPause pause(L);
    lua_pushglobaltable(L);
    bool hadMetatable = lua_getmetatable(L, -1) != 0;
    if (hadMetatable) {
        lua_pushnil(L);
        lua_setmetatable(L, -3);
    }
    LuaSpecLoader::installFunctions(L);
    if (hadMetatable) lua_setmetatable(L, -2);
    lua_pop(L, 1);
}

// The one argument is the script to reload, a std::string on the caller's side.
int callReloadResource(lua_State* L) {
    const auto* relative = static_cast<const std::string*>(lua_touserdata(L, 1));
    lua_getglobal(L, "reload_resource");
    lua_pushlstring(L, relative->data(), relative->size());
    lua_call(L, 1, 0);
    return 0;
}

void checkNamed(const boost::filesystem::path& scriptPath, const RawTable& o) {
    // The condition as written is the FATAL text.
    // clang-format off
    CHECK(o["name"]) << "A specification at " << scriptPath << " doesn't have a name";
    // clang-format on
}

// A name that is not a string would otherwise surface as an anonymous cast error.
std::string specName(const boost::filesystem::path& scriptPath, const std::string& type, const RawTable& o) {
    checkNamed(scriptPath, o);
    luabind::object name = o["name"];
    if (luabind::type(name) != LUA_TSTRING)
        LOG_FATAL(log) << type << " at " << scriptPath << " has a \"name\" that is a "
                       << lua_typename(o.interpreter(), luabind::type(name)) << ", not a string";
    return luabind::object_cast<std::string>(name);
}

// The same value held through `main`: an object keeps the state it was made in, and a
// coroutine's state is freed when the coroutine is collected, long before the sprites are built.
luabind::object heldBy(lua_State* main, const luabind::object& o) {
    lua_checkstack(main, 1);
    o.push(main);
    luabind::object held(luabind::from_stack(main, -1));
    lua_pop(main, 1);
    return held;
}

// "file:line" of the innermost Lua function running on L, the script line that called into the
// engine (through pcall, say, when C functions come between); empty when there is none.
std::string scriptPosition(lua_State* L) {
    lua_Debug ar;
    if (!findScriptLevel(L, 0, ar)) return "";
    return std::string(scriptFile(ar)) + ":" + std::to_string(ar.currentline);
}

}  // namespace

void logDefinitionOrigin(const std::string& type, const std::string& name, const std::string& origin) {
    if (origin.empty()) return;
    LOG_ERROR(log) << type << (name.empty() ? "" : " \"" + name + "\"") << " was defined at " << origin;
}

ResourceManager<LuaSpec>::ResourceManager(const std::string& luaPath)
    : mLuaPath(luaPath), mWatchdog(std::make_unique<ScriptWatchdog>()) {
    mNullObject.name = "null";
    mNullObject.type = "null";
}

ResourceManager<LuaSpec>::~ResourceManager() {
    // The specs' table references live in the state, so they go before it.
    mResources.clear();
    mPathIds.clear();
    mFileSpecs.clear();
    if (mLuaState) closeLuaState();
}

// Closing runs every finaliser still pending, with hooks off: only the watchdog can stop one that
// never returns. What they define is not recorded, since nothing would ever build it.
void ResourceManager<LuaSpec>::closeLuaState() {
    if (LuaSpecLoader::rm == this) LuaSpecLoader::rm = nullptr;
    mWatchdog->start(secondsFromNow(mScriptTimeLimit),
                     "Lua finalisers still running after " + secondsText(mScriptTimeLimit) +
                         " at shutdown; ending without them",
                     ScriptWatchdog::FINISH_SHUTDOWN);
    lua_close(mLuaState);
    mWatchdog->stop();
}

std::vector<ResourceManager<LuaSpec>::path> ResourceManager<LuaSpec>::getAllResourcePaths() const {
    std::vector<path> paths;
    for (const auto& entry : mFileSpecs) paths.push_back(entry.first);
    return paths;
}

std::unique_ptr<LuaSpec> ResourceManager<LuaSpec>::_add(const path&) {
    LOG_FATAL(log) << "ResourceManager<LuaSpec> does not implement add().";
    return nullptr;
}

void ResourceManager<LuaSpec>::load(const path& mainScript) {
    if (mLuaState) LOG_FATAL(log) << "Can't call load more than once in lua spec resource manager";
    LOG_TRACE(log) << "Booting Lua";
    mLuaState = luaL_newstate();
    luaL_openlibs(mLuaState);
    restrictToTextChunks(mLuaState);
    sandboxScripts(mLuaState);
    setLuaPath(mLuaState, mLuaPath);
    startScriptClock();
    requireCoreMain(mLuaState, mLuaPath);
    LuaSpecLoader::rm = this;
    LuaSpecLoader::sRootPath = mRootPath;
    // The main script itself records under the empty path, whatever an earlier state left here.
    LuaSpecLoader::sCurrentPath.clear();
    LuaSpecLoader::sIsReloading = false;
    installFunctionsRaw(mLuaState);
    runMainScript(mainScript);
    stopScriptClock();
}

void ResourceManager<LuaSpec>::startScriptClock() {
    sScriptTimeLimit = mScriptTimeLimit;
    sScriptDeadline = secondsFromNow(mScriptTimeLimit);
    lua_sethook(mLuaState, &scriptClockHook, LUA_MASKCOUNT, INSTRUCTIONS_PER_CLOCK_LOOK);
    mWatchdog->start(sScriptDeadline + WATCHDOG_GRACE, stillRunningMessage(mScriptTimeLimit));
}

void ResourceManager<LuaSpec>::stopScriptClock() {
    lua_sethook(mLuaState, nullptr, 0, 0);
    mWatchdog->stop();
}

void ResourceManager<LuaSpec>::runMainScript(const path& mainScript) {
    path full = mRootPath / mainScript;
    if (!boost::filesystem::is_regular_file(full)) LOG_FATAL(log) << "Main script doesn't exist";
    LOG_INFO(log) << "Loading resource scripts";
    runScriptFile(mLuaState, full);
}

void ResourceManager<LuaSpec>::_create_luaspec(const path& scriptPath, const std::string& type,
                                               const luabind::object& table, bool reloading) {
    CollectorPause pause(table.interpreter());
    RawTable o = table;
    // The calling thread's stack, while the call is under way: a coroutine's is gone later.
    std::string origin = scriptPosition(o.interpreter());
    cpplog::FatalNote note([&] { logDefinitionOrigin(type, "", origin); });
    if (reloading) return checkNamed(scriptPath, o);
    auto spec = std::make_unique<LuaSpec>();
    spec->type = type;
    spec->name = specName(scriptPath, type, o);
    spec->table = heldBy(mLuaState, table);
    spec->path = scriptPath;
    spec->origin = origin;
    unsigned id = static_cast<unsigned>(mResources.size());
    mResources.push_back(std::move(spec));
    mPathIds[scriptPath] = id;
    mFileSpecs[scriptPath].push_back(id);
    const LuaSpec& stored = *mResources.back();
    LOG_INFO(log) << "Loaded " << stored.name << " (" << stored.type << ")";
}

void ResourceManager<LuaSpec>::fileChanged(const path& relative) {
    auto it = mFileSpecs.find(relative);
    if (it == mFileSpecs.end()) return;
    // Scripts may have given _G a metatable by now, so even finding the function runs inside the
    // protected call.
    std::string script = relative.string();
    lua_pushcfunction(mLuaState, &callReloadResource);
    lua_pushlightuserdata(mLuaState, &script);
    startScriptClock();
    // Thrown out, nothing above would catch it: a broken reload_resource ends the run plainly.
    if (callScript(mLuaState, 1, 0) != LUA_OK) LOG_FATAL(log) << luaErrorMessage(mLuaState);
    stopScriptClock();
    for (unsigned id : it->second) resourceChanged(id, get(id));
}

}  // namespace zb
