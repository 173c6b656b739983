// The Debian package, packed from the build by cpack and checked as a file: its fields, and the
// game unpacked from it into a temporary root and started there. Nothing is installed on the
// machine, except by the apt check, which runs only on request (ZB_TEST_APT_INSTALL=1, as root).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <string>

#include "launchcheck.h"
#include "support/temproot.h"

namespace fs = boost::filesystem;

namespace {

using zbtest::quoted;
using zbtest::shell;
using zbtest::Shell;

const char* const LAUNCHER = "usr/bin/zorbin-xmas";
const char* const FONT_LINK = "usr/share/zorbin-xmas/data/BAVARG_.TTF";

// The package names of a Depends field ("a (>= 1), b" gives a and b).
std::set<std::string> packageNames(const std::string& depends) {
    std::set<std::string> names;
    std::istringstream items(depends);
    for (std::string item; std::getline(items, item, ',');) {
        std::istringstream words(item);
        std::string name;
        if (words >> name) names.insert(name);
    }
    return names;
}

// Where a link inside an unpacked root points once the package is installed at /.
fs::path installedTarget(const fs::path& root, const std::string& link) {
    fs::path target = fs::read_symlink(root / link);
    if (target.is_absolute()) return target;
    return (fs::path("/") / fs::path(link).parent_path() / target).lexically_normal();
}

class DebianPackage : public ::testing::Test {
protected:
    void SetUp() override {
        Shell pack = shell("cd " + quoted(root.dir()) + " && " ZB_CPACK_COMMAND " -G DEB --config " ZB_BUILD_DIR
                           "/CPackConfig.cmake -B " + quoted(root.dir()));
        ASSERT_EQ(pack.status, 0) << pack.output;
        for (fs::directory_iterator it(root.dir()), end; it != end; ++it)
            if (it->path().extension() == ".deb") deb = it->path();
        ASSERT_FALSE(deb.empty()) << "cpack wrote no .deb:\n" << pack.output;
    }

    // Unpacks the package into `unpacked`, as dpkg would lay it out below /.
    void unpack() {
        Shell extract = shell("dpkg-deb -x " + quoted(deb) + " " + quoted(unpacked));
        ASSERT_EQ(extract.status, 0) << extract.output;
    }

    zbtest::TempRoot root;
    fs::path deb;
    fs::path unpacked = root / "unpacked";
};

TEST_F(DebianPackage, DependsOnItsLibrariesAndTheFontPackage) {
    // The font by hand; the libraries from the executable, through dpkg-shlibdeps.
    Shell depends = shell("dpkg-deb -f " + quoted(deb) + " Depends");
    ASSERT_EQ(depends.status, 0) << depends.output;
    std::set<std::string> named = packageNames(depends.output);
    for (const char* package : {"fonts-dejavu-core", "libsfml-graphics2.5", "libluabind0.9.1d1", "liblua5.2-0",
                                "libboost-filesystem1.74.0", "libc6"})
        EXPECT_EQ(named.count(package), 1u) << package << " missing from " << depends.output;
}

TEST_F(DebianPackage, FontLinkReachesAFileOfTheFontPackage) {
    unpack();
    ASSERT_TRUE(fs::is_symlink(unpacked / FONT_LINK));
    fs::path target = installedTarget(unpacked, FONT_LINK);
    Shell owner = shell("dpkg-query -S " + quoted(target));
    EXPECT_EQ(owner.output, "fonts-dejavu-core: " + target.string() + "\n");
}

TEST_F(DebianPackage, UnpackedLauncherStartsTheGameFromAnyFolder) {
    unpack();
    // The font package the game depends on, present as it would be on an installed system.
    fs::create_directories(unpacked / "usr/share");
    fs::create_symlink("/usr/share/fonts", unpacked / "usr/share/fonts");
    fs::create_directories(root / "elsewhere");
    zbtest::expectLauncherRunsGame(root / "elsewhere", (unpacked / LAUNCHER).string());
}

// Installs the .deb with apt as a player would, starts the installed game through PATH like the
// desktop entry does, and removes the package again. This changes the machine (and would remove
// a copy the user installed), so it runs only when asked for.
TEST_F(DebianPackage, InstallsWithAptAndRuns) {
    const char* wanted = std::getenv("ZB_TEST_APT_INSTALL");
    if (!wanted || std::strcmp(wanted, "1") != 0)
        GTEST_SKIP() << "installs on this machine: set ZB_TEST_APT_INSTALL=1 (as root) to run it";
    ASSERT_EQ(geteuid(), 0u) << "installing the .deb with apt-get needs root";
    // One install at a time on the machine: builds tested side by side would install and remove
    // each other's package. The lock goes with the process.
    int lock = open("/tmp/zorbin-xmas-package-test.lock", O_CREAT | O_RDWR, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    // apt reads a local package as its unprivileged _apt user.
    fs::permissions(root.dir(), fs::owner_all | fs::group_read | fs::group_exe | fs::others_read | fs::others_exe);

    const std::string remove =
        "DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq -o DPkg::Lock::Timeout=120 zorbin-xmas";
    // Removes the package however the test ends.
    struct Removal {
        const std::string& command;
        bool done = false;
        ~Removal() {
            if (!done) shell(command);
        }
    } removal{remove};
    Shell install = shell("DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=120 " +
                          quoted(deb));
    ASSERT_EQ(install.status, 0) << install.output;
    EXPECT_EQ(shell("dpkg-query -W -f='${Status}' zorbin-xmas").output, "install ok installed");
    zbtest::expectLauncherRunsGame(root.dir(), "zorbin-xmas");

    removal.done = true;
    Shell removed = shell(remove);
    EXPECT_EQ(removed.status, 0) << removed.output;
    EXPECT_FALSE(fs::exists(std::string("/") + LAUNCHER));
}

}  // namespace
