#pragma once
// A data folder is downloaded from others, so its scripts get only what describing sprites needs.
// They keep the base, string, table, math, coroutine and bit32 libraries, print, require (Lua text
// found on package.path), io.write, io.flush, os.clock, os.date, os.time, os.difftime,
// debug.traceback and debug.getinfo. Everything that reaches past the script is replaced by a
// function that raises "<name> is not available to the game's scripts": native modules
// (package.loadlib; the C searchers and package.cpath are gone), programs and the process
// (os.execute, io.popen, os.exit), files (io.open, io.lines, io.read, io.input, io.output,
// io.close, io.tmpfile, io.type, os.remove, os.rename, os.tmpname; io.stdin, io.stdout and
// io.stderr are gone), the environment and the locale (os.getenv, os.setlocale), the debug
// functions that reach the engine's own values or the time limit's hook, and the binding
// library's class, property and super. math.random and math.randomseed work as Lua's own, on a
// generator of the scripts' own instead of the C library's rand(), which the world is made from.
struct lua_State;

namespace zb {

// Call after opening the standard libraries and before any script runs. print and io.write go
// to standard output between the log's lines (cpplog::writeBetweenLines).
void sandboxScripts(lua_State* L);

// The binding library's class, property and super serve C++ classes bound for Lua; the game binds
// none, so scripts lose them like the rest. Call after luabind::open.
void removeBindingGlobals(lua_State* L);

}  // namespace zb
