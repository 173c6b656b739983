#pragma once
// Scripts are text. Lua runs precompiled chunks without checking their bytecode, so a crafted one
// could crash the interpreter; every way a script can load a chunk takes text only.
struct lua_State;

namespace zb {

// Makes require's Lua searcher and the base functions load, loadstring, loadfile and dofile
// refuse precompiled chunks, whatever mode a script asks for, and makes every one of them that
// reads a file (package.searchpath too) read it through loadTextFile. Call after opening the
// libraries.
void restrictToTextChunks(lua_State* L);

// luaL_loadfile for text only, and for regular files only, which are read without ever waiting: a
// named pipe fails at once with "cannot open <file>: not a regular file", a precompiled file with
// Lua's message after the file's name. Returns Lua's status; the chunk or the message is on the
// stack.
int loadTextFile(lua_State* L, const char* file);

}  // namespace zb
