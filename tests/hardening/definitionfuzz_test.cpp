// The definition loader under generated scripts. Every case either loads or ends with exactly one
// FATAL line and status 1; a signal, a sanitizer report, a hang or a silent status 1 fails it.
// Cases are numbered seeds, split over shards that ctest runs side by side. ZB_FUZZ_CASES sets
// the total (default 320); a failing case is written to ZB_FUZZ_FAILURES (default
// test-output/fuzz-failures in the build folder) as NAME.lua and NAME.sub.lua, the form of the
// regression fixtures.
#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "definitiongenerator.h"
#include "loadercase.h"
#include "zbtest/x11window.h"

namespace {

constexpr int SHARDS = 16;

int totalCases() {
    const char* text = std::getenv("ZB_FUZZ_CASES");
    return text ? std::atoi(text) : 320;
}

std::string readFile(const boost::filesystem::path& file) {
    std::ifstream in(file.string());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void keepFailure(unsigned seed, const std::string& mainScript, const std::string& subScript) {
    const char* dir = std::getenv("ZB_FUZZ_FAILURES");
    boost::filesystem::path out = dir ? dir : ZB_TEST_OUTPUT_DIR "/fuzz-failures";
    boost::filesystem::create_directories(out);
    std::string name = "seed" + std::to_string(seed);
    std::ofstream((out / (name + ".lua")).string()) << mainScript;
    std::ofstream((out / (name + ".sub.lua")).string()) << subScript;
}

// The FATAL text after "file(line): ", cut short, to tally how cases end.
std::string fatalMessage(const std::string& log) {
    std::size_t at = log.find("FATAL - ");
    if (at == std::string::npos) return "(none)";
    std::size_t text = log.find("): ", at);
    std::string message = log.substr(text + 3, log.find('\n', text) - text - 3);
    return message.substr(0, 90);
}

class DefinitionFuzz : public ::testing::TestWithParam<int> {};

TEST_P(DefinitionFuzz, EveryCaseLoadsOrEndsWithOneFatalLine) {
    // A virtual display resets when its last client leaves and refuses clients meanwhile; one
    // connection held for the whole shard keeps it up between the children.
    zbtest::X11Session holdDisplay;
    int total = totalCases();
    int loaded = 0, fatal = 0;
    std::map<std::string, int> endings;
    for (int n = GetParam(); n < total; n += SHARDS) {
        unsigned seed = static_cast<unsigned>(n);
        zbtest::DefinitionGenerator generate(seed);
        std::string mainScript = generate.mainScript();
        std::string subScript = generate.subScript();
        zbtest::LoaderOutcome outcome = zbtest::runLoader(mainScript, subScript);
        std::string fault = zbtest::judge(outcome);
        (outcome.status == 0 ? loaded : fatal)++;
        if (outcome.status == 1) ++endings[fatalMessage(outcome.log)];
        if (fault.empty()) continue;
        keepFailure(seed, mainScript, subScript);
        ADD_FAILURE() << "seed " << seed << ": " << fault << "\n--- main.lua\n"
                      << mainScript << "--- sub.lua\n"
                      << subScript << "--- log\n"
                      << outcome.log;
    }
    std::cout << "shard " << GetParam() << ": " << loaded << " loaded, " << fatal << " fatal\n";
    for (const auto& e : endings) std::cout << "  " << e.second << " x " << e.first << "\n";
}

INSTANTIATE_TEST_SUITE_P(Shards, DefinitionFuzz, ::testing::Range(0, SHARDS));

// Scripts that once broke the rule stay here, each run exactly as the fuzzer ran it.
TEST(DefinitionFuzzRegressions, EveryKeptCaseLoadsOrEndsWithOneFatalLine) {
    namespace fs = boost::filesystem;
    int cases = 0;
    for (fs::directory_iterator it(ZB_FUZZ_CASES_DIR), end; it != end; ++it) {
        fs::path file = it->path();
        std::string stem = file.stem().string();
        if (file.extension() != ".lua" || fs::path(stem).extension() == ".sub") continue;
        SCOPED_TRACE(file.filename().string());
        fs::path sub = file.parent_path() / (stem + ".sub.lua");
        zbtest::LoaderOutcome outcome =
            zbtest::runLoader(readFile(file), fs::exists(sub) ? readFile(sub) : std::string());
        EXPECT_EQ(zbtest::judge(outcome), "") << outcome.log;
        ++cases;
    }
    EXPECT_GT(cases, 0) << "no kept cases in " << ZB_FUZZ_CASES_DIR;
}

}  // namespace
