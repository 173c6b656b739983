// The Debian package, built by dpkg-buildpackage from a copy of the source (the ctest fixtures
// DebianPackage.Build*) and checked as a file: its fields, its layout and documents, what lintian,
// hardening-check and the AppStream validator say of it, that a second build elsewhere gives the
// same bytes, and the game unpacked from it into a temporary root and started there. Nothing is
// installed on the machine, except by the apt check, which runs only on request
// (ZB_TEST_APT_INSTALL=1, as root).
#include <fcntl.h>
#include <glob.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "launchcheck.h"
#include "zbtest/temproot.h"

namespace fs = boost::filesystem;

namespace {

using zbtest::quoted;
using zbtest::shell;
using zbtest::Shell;

const char* const LAUNCHER = "usr/games/zorbin-xmas";
const char* const FONT_LINK = "usr/share/games/zorbin-xmas/data/BAVARG_.TTF";
const char* const PROGRAM = "usr/libexec/zorbin-xmas/zorbin_xmas";
const char* const DOCS = "usr/share/doc/zorbin-xmas/";
const std::string METAINFO = std::string("usr/share/metainfo/") + ZB_APPSTREAM_ID + ".metainfo.xml";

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

// The paragraphs of a Debian control-style file (deb822): field name to value, continuation lines
// joined with newlines.
using Paragraph = std::map<std::string, std::string>;
std::vector<Paragraph> paragraphs(const std::string& text) {
    std::vector<Paragraph> result(1);
    std::string field;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) {
            if (!result.back().empty()) result.emplace_back();
        } else if (line[0] == ' ' && !field.empty()) {
            result.back()[field] += "\n" + line.substr(1);
        } else if (auto colon = line.find(':'); colon != std::string::npos) {
            field = line.substr(0, colon);
            auto value = line.find_first_not_of(' ', colon + 1);
            result.back()[field] = value == std::string::npos ? "" : line.substr(value);
        }
    }
    if (result.back().empty()) result.pop_back();
    return result;
}

// The text between the first `open` and the following `close` (empty without them).
std::string between(const std::string& text, const std::string& open, const std::string& close) {
    auto start = text.find(open);
    if (start == std::string::npos) return "";
    start += open.size();
    auto end = text.find(close, start);
    return end == std::string::npos ? "" : text.substr(start, end - start);
}

// Where a link inside an unpacked root points once the package is installed at /.
fs::path installedTarget(const fs::path& root, const std::string& link) {
    fs::path target = fs::read_symlink(root / link);
    if (target.is_absolute()) return target;
    return (fs::path("/") / fs::path(link).parent_path() / target).lexically_normal();
}

// The package `name` in a build's output folder; empty without one.
fs::path packageFile(const fs::path& dir, const std::string& name = "zorbin-xmas") {
    if (!fs::is_directory(dir)) return {};
    for (fs::directory_iterator it(dir), end; it != end; ++it) {
        std::string file = it->path().filename().string();
        if (it->path().extension() == ".deb" && file.rfind(name + "_", 0) == 0) return it->path();
    }
    return {};
}

// What a package holds, a line an entry: its ar members, dpkg-deb's listing (modes, owners, times,
// link targets) and the checksum of every file, control files included, unpacked into `scratch`.
std::set<std::string> inventory(const fs::path& deb, const fs::path& scratch) {
    fs::create_directories(scratch.parent_path());
    Shell listing = shell("ar tv " + quoted(deb) + " && dpkg-deb -c " + quoted(deb) + " && dpkg-deb -R " +
                          quoted(deb) + " " + quoted(scratch) + " && cd " + quoted(scratch) +
                          " && find . -type f -exec sha256sum {} +");
    EXPECT_EQ(listing.status, 0) << listing.output;
    std::set<std::string> lines;
    std::istringstream in(listing.output);
    for (std::string line; std::getline(in, line);) lines.insert(line);
    return lines;
}

class DebianPackage : public ::testing::Test {
protected:
    void SetUp() override {
        deb = packageFile(ZB_PACKAGE_DIR);
        ASSERT_FALSE(deb.empty()) << "no package in " ZB_PACKAGE_DIR ": see build.log there";
    }

    // Unpacks the package into `unpacked`, as dpkg would lay it out below /.
    void unpack() {
        Shell extract = shell("dpkg-deb -x " + quoted(deb) + " " + quoted(unpacked));
        ASSERT_EQ(extract.status, 0) << extract.output;
    }

    std::string field(const std::string& name) {
        Shell value = shell("dpkg-deb -f " + quoted(deb) + " " + name);
        EXPECT_EQ(value.status, 0) << value.output;
        return value.output.substr(0, value.output.find_last_not_of('\n') + 1);
    }

    zbtest::TempRoot root;
    fs::path deb;
    fs::path unpacked = root / "unpacked";
};

TEST_F(DebianPackage, DependsOnItsLibrariesAndTheFontPackage) {
    // The font by hand; the libraries from the executable, through dpkg-shlibdeps.
    std::string depends = field("Depends");
    std::set<std::string> named = packageNames(depends);
    for (const char* package : {"fonts-dejavu-core", "libsfml-graphics2.5", "libluabind0.9.1d1",
                                "liblua5.2-0", "libboost-filesystem1.74.0", "libc6"})
        EXPECT_EQ(named.count(package), 1u) << package << " missing from " << depends;
}

TEST_F(DebianPackage, LaysOutItsFilesAsDebianDoesForGames) {
    unpack();
    // The launcher on the games path, the executable in a folder of its own, the data with the
    // games, and what desktops and tools look for in their usual places.
    for (const char* program : {LAUNCHER, PROGRAM})
        EXPECT_EQ(access((unpacked / program).c_str(), X_OK), 0) << program;
    for (const std::string& file : std::vector<std::string>{
             "usr/share/games/zorbin-xmas/core/main.lua", "usr/share/games/zorbin-xmas/xmas_skybox.png",
             "usr/share/applications/zorbin-xmas.desktop", std::string(DOCS) + "copyright",
             std::string(DOCS) + "changelog.gz", std::string(DOCS) + "changelog.Debian.gz",
             "usr/share/man/man6/zorbin-xmas.6.gz", "usr/share/icons/hicolor/16x16/apps/zorbin-xmas.png",
             METAINFO})
        EXPECT_TRUE(fs::is_regular_file(unpacked / file)) << file;
    for (const char* absent : {"usr/bin", "usr/share/zorbin-xmas", "usr/share/games/zorbin-xmas/zorbin_xmas"})
        EXPECT_FALSE(fs::exists(unpacked / absent)) << absent;
    std::set<std::string> topLevel;
    for (fs::directory_iterator it(unpacked), end; it != end; ++it)
        topLevel.insert(it->path().filename().string());
    EXPECT_EQ(topLevel, std::set<std::string>{"usr"});
}

TEST_F(DebianPackage, LintianFindsNoTagButItsOverrides) {
    // Informational and pedantic tags too, on the game's package and its -dbgsym companion (the
    // .changes file names both). A tag that cannot be mended here is overridden in debian/, with
    // the reason beside it; lintian reports an override that no longer matches.
    fs::path changes = fs::path(deb).replace_extension(".changes");
    ASSERT_TRUE(fs::is_regular_file(changes)) << changes;
    Shell lintian =
        shell("lintian -I -E --pedantic --fail-on error,warning,info,pedantic " + quoted(changes));
    EXPECT_EQ(lintian.status, 0) << lintian.output;
    std::istringstream lines(lintian.output);
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(line, "running with root privileges is not recommended!") << lintian.output;
}

TEST_F(DebianPackage, ProgramPassesHardeningCheck) {
    unpack();
    // Control-flow protection is not asked for: the linker drops it, since Debian 12's C start
    // files carry no CET marks.
    Shell check = shell("hardening-check --nocfprotection " + quoted(unpacked / PROGRAM));
    EXPECT_EQ(check.status, 0) << check.output;
    for (const char* line :
         {"Position Independent Executable: yes", "Stack protected: yes", "Fortify Source functions: yes",
          "Read-only relocations: yes", "Immediate binding: yes"})
        EXPECT_NE(check.output.find(line), std::string::npos) << line << " missing from\n" << check.output;
}

TEST_F(DebianPackage, AppStreamMetadataValidatesAndDescribesTheGame) {
    unpack();
    // The tree check also finds the desktop entry and the icon the metadata names.
    Shell tree = shell("appstreamcli validate-tree --no-net " + quoted(unpacked));
    EXPECT_EQ(tree.status, 0) << tree.output;
    Shell file = shell("appstreamcli validate --no-net " + quoted(unpacked / METAINFO));
    EXPECT_EQ(file.status, 0) << file.output;

    std::string metainfo = zbtest::contents(unpacked / METAINFO);
    EXPECT_EQ(between(metainfo, "<id>", "</id>"), ZB_APPSTREAM_ID);
    EXPECT_EQ(between(metainfo, "<launchable type=\"desktop-id\">", "</launchable>"), "zorbin-xmas.desktop");
    EXPECT_NE(between(metainfo, "<categories>", "</categories>").find("<category>Game</category>"),
              std::string::npos);
    EXPECT_NE(metainfo.find("<content_rating type=\"oars-1.1\""), std::string::npos);
    // The screenshot carries the README's description of the same picture.
    std::string readme = zbtest::contents(fs::path(ZB_SOURCE_DIR) / "README.md");
    std::string caption = between(readme, "![", "](docs/screenshot.png)");
    ASSERT_FALSE(caption.empty()) << "the README shows no screenshot";
    EXPECT_EQ(between(metainfo, "<caption>", "</caption>"), caption);
}

TEST_F(DebianPackage, ChangelogsAndMetadataNameTheVersions) {
    unpack();
    // The package's version is the project's with a Debian revision; the Debian changelog's newest
    // entry is the package's, the project's own changelog and the metadata name the project's.
    std::string version = field("Version");
    EXPECT_EQ(version.substr(0, version.rfind('-')), ZB_PROJECT_VERSION) << version;
    fs::path debianChangelog = root / "changelog.Debian";
    fs::path changelog = root / "changelog";
    for (const fs::path& plain : {debianChangelog, changelog}) {
        Shell unzipped = shell("gzip -dc " + quoted(unpacked / DOCS / (plain.filename().string() + ".gz")) +
                               " > " + quoted(plain));
        ASSERT_EQ(unzipped.status, 0) << unzipped.output;
    }
    Shell newest = shell("dpkg-parsechangelog -l " + quoted(debianChangelog) + " -S Version");
    EXPECT_EQ(newest.output, version + "\n");
    EXPECT_NE(zbtest::contents(changelog).find("\n## " ZB_PROJECT_VERSION " ("), std::string::npos);
    EXPECT_EQ(between(zbtest::contents(unpacked / METAINFO), "<release version=\"", "\""),
              ZB_PROJECT_VERSION);
}

TEST_F(DebianPackage, CopyrightIsMachineReadableInTheSourcesTerms) {
    unpack();
    std::string text = zbtest::contents(unpacked / DOCS / "copyright");
    EXPECT_TRUE(text == zbtest::contents(fs::path(ZB_SOURCE_DIR) / "debian/copyright"));
    std::vector<Paragraph> copyright = paragraphs(text);
    ASSERT_FALSE(copyright.empty());
    EXPECT_EQ(copyright[0]["Format"], "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/");
    // The font is no file of the source: a link into the font package, whose copyright covers it.
    EXPECT_NE(copyright[0]["Comment"].find("fonts-dejavu-core"), std::string::npos);
    std::map<std::string, std::string> licenceTexts;
    std::vector<Paragraph> files;
    for (const Paragraph& p : copyright) {
        if (p.count("Files"))
            files.push_back(p);
        else if (p.count("License"))
            licenceTexts[p.at("License").substr(0, p.at("License").find('\n'))] = p.at("License");
    }
    ASSERT_FALSE(files.empty());
    EXPECT_EQ(files[0]["Files"], "*") << "the first Files paragraph covers everything";
    for (Paragraph& p : files) {
        SCOPED_TRACE(p["Files"]);
        EXPECT_FALSE(p["Copyright"].empty());
        // Every pattern names files of the source tree.
        std::istringstream patterns(p["Files"]);
        for (std::string pattern; patterns >> pattern;) {
            glob_t found;
            EXPECT_EQ(glob((std::string(ZB_SOURCE_DIR) + "/" + pattern).c_str(), 0, nullptr, &found), 0)
                << pattern << " matches no file of the source";
            globfree(&found);
        }
        // A one-line License names a licence whose text stands in a paragraph of its own.
        std::string licence = p["License"];
        ASSERT_FALSE(licence.empty());
        EXPECT_TRUE(licence.find('\n') != std::string::npos ||
                    licenceTexts[licence].find('\n') != std::string::npos)
            << "no text for the licence " << licence;
    }
}

TEST_F(DebianPackage, SecondBuildElsewhereGivesTheSameBytes) {
    // The second build had another, longer path, umask 002, another time zone and locale, and
    // older file times in its copy of the source. On a difference, the entries that differ show
    // what leaked into the package.
    for (const char* name : {"zorbin-xmas", "zorbin-xmas-dbgsym"}) {
        SCOPED_TRACE(name);
        fs::path first = packageFile(ZB_PACKAGE_DIR, name);
        fs::path second = packageFile(ZB_SECOND_PACKAGE_DIR, name);
        ASSERT_FALSE(first.empty() || second.empty()) << "a build wrote no " << name << " package";
        if (zbtest::contents(first) == zbtest::contents(second)) continue;
        std::set<std::string> a = inventory(first, root / "first" / name);
        std::set<std::string> b = inventory(second, root / "second" / name);
        std::string differences;
        for (const std::string& line : a)
            if (!b.count(line)) differences += "- " + line + "\n";
        for (const std::string& line : b)
            if (!a.count(line)) differences += "+ " + line + "\n";
        ADD_FAILURE() << first << " and " << second << " differ:\n" << differences;
    }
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
    zbtest::expectLauncherRunsGame(root / "elsewhere", {(unpacked / LAUNCHER).string()});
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
    fs::permissions(root.dir(),
                    fs::owner_all | fs::group_read | fs::group_exe | fs::others_read | fs::others_exe);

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
    Shell install = shell(
        "DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=120 " + quoted(deb));
    ASSERT_EQ(install.status, 0) << install.output;
    EXPECT_EQ(shell("dpkg-query -W -f='${Status}' zorbin-xmas").output, "install ok installed");
    // Through PATH as a desktop session has it, which holds the games folder.
    zbtest::expectLauncherRunsGame(root.dir(),
                                   {"env", "PATH=/usr/local/bin:/usr/bin:/bin:/usr/games", "zorbin-xmas"});

    removal.done = true;
    Shell removed = shell(remove);
    EXPECT_EQ(removed.status, 0) << removed.output;
    EXPECT_FALSE(fs::exists(std::string("/") + LAUNCHER));
}

}  // namespace
