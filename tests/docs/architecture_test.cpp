// The map of the code, docs/architecture.md, names every source file under src/: a file is named
// by a span in backticks whose last path part is the file's name, its name without the
// extension, or a prefix ending in "*" that the name starts with ("luaspec*").
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/filesystem.hpp>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = boost::filesystem;

std::string read(const fs::path& file) {
    std::ifstream in(file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The last path part of every span in backticks.
std::set<std::string> namesInBackticks(const std::string& text) {
    static const std::regex span("`([^`\n]+)`");
    std::set<std::string> names;
    for (std::sregex_iterator it(text.begin(), text.end(), span), end; it != end; ++it) {
        std::string name = (*it)[1];
        names.insert(name.substr(name.find_last_of('/') + 1));
    }
    return names;
}

bool named(const fs::path& file, const std::set<std::string>& names) {
    const std::string name = file.filename().string(), stem = file.stem().string();
    if (names.count(name) || names.count(stem)) return true;
    for (const std::string& n : names)
        if (n.size() > 1 && n.back() == '*' && stem.compare(0, n.size() - 1, n, 0, n.size() - 1) == 0)
            return true;
    return false;
}

std::vector<std::string> unnamedSources(const fs::path& src, const std::set<std::string>& names) {
    std::vector<std::string> unnamed;
    for (fs::recursive_directory_iterator it(src), end; it != end; ++it) {
        const fs::path& file = it->path();
        std::string extension = file.extension().string();
        if (extension != ".cpp" && extension != ".h") continue;
        if (!named(file, names)) unnamed.push_back(fs::relative(file, src).string());
    }
    return unnamed;
}

TEST(ArchitectureMap, NamesEverySourceFile) {
    const fs::path root(ZB_SOURCE_DIR);
    std::string map = read(root / "docs" / "architecture.md");
    ASSERT_FALSE(map.empty());
    std::vector<std::string> unnamed = unnamedSources(root / "src", namesInBackticks(map));
    std::sort(unnamed.begin(), unnamed.end());
    std::string list;
    for (const std::string& file : unnamed) list += "  src/" + file + "\n";
    EXPECT_TRUE(unnamed.empty()) << "named nowhere in docs/architecture.md:\n" << list;
}

// The rule itself, on a map and files of its own.
TEST(ArchitectureMap, NamesAFileByNameStemOrPrefix) {
    std::set<std::string> names =
        namesInBackticks("the host (`src/zb/system/luaspec*`, `luabindings.cpp`), `camera`");
    const struct {
        const char* file;
        bool named;
    } cases[] = {{"src/zb/system/luaspecloader.cpp", true}, {"src/zb/system/luabindings.cpp", true},
                 {"src/zb/system/luabindings.h", false},    {"src/zb/world/camera.h", true},
                 {"src/zb/world/cameras.h", false},         {"src/zb/system/lua.h", false}};
    for (const auto& c : cases) EXPECT_EQ(named(c.file, names), c.named) << c.file;
}

}  // namespace
