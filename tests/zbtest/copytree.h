#pragma once
// A copy of a folder tree, such as build/game, for a test that changes its files.
#include <boost/filesystem.hpp>

namespace zbtest {

inline void copyTree(const boost::filesystem::path& from, const boost::filesystem::path& to) {
    namespace fs = boost::filesystem;
    fs::create_directories(to);
    for (fs::recursive_directory_iterator it(from), end; it != end; ++it) {
        fs::path target = to / fs::relative(it->path(), from);
        if (fs::is_directory(it->path()))
            fs::create_directories(target);
        else
            fs::copy_file(it->path(), target);
    }
}

}  // namespace zbtest
