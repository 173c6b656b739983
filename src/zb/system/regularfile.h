#pragma once
// Reading a file of the data folder without ever waiting. An ordinary open of a named pipe waits
// for a writer that may never come, and a device may never end; only regular files are read. The
// file is opened without waiting and its kind is checked on the open file itself, so one swapped
// for a pipe after some earlier look is refused as well.
#include <string>

namespace zb {

struct FileBytes {
    bool ok = false;
    std::string bytes;  // the whole file when ok
    // Otherwise why not, in Lua's words: "cannot open <file>: <reason>" or "cannot read <file>: <reason>".
    std::string error;
};

FileBytes readRegularFile(const std::string& file);

}  // namespace zb
