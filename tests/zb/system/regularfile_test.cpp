/*
 * Checks that readRegularFile returns a file's full bytes, or an error naming the path and the
 * reason. One test runs a table of cases that take turns at the same path. The other uses a named
 * pipe, directly and through a link, and also checks that the reader never waited on it.
 */
#include "zb/system/regularfile.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <functional>

#include "zbtest/namedpipe.h"
#include "zbtest/temproot.h"

namespace {

namespace fs = boost::filesystem;

// More than one read's worth, with a zero byte inside.
std::string largeContent() {
    std::string text(200000, 'x');
    // A reader that treats the content as a C string would stop at byte 100, and one that drops
    // the tail would miss the final 'y'.
    text[100] = '\0';
    text.back() = 'y';
    return text;
}

TEST(RegularFile, ReadsRegularFilesWholeAndRefusesEverythingElseAtOnce) {
    zbtest::TempRoot root;
    const fs::path file = root / "thing";
    struct Case {
        const char* what;
        // Runs inside the loop, after the path is cleared, and not while the table is built.
        std::function<void()> make;  // puts the case at `file`
        bool ok;
        std::string bytes;
        std::string error;  // after "cannot open <file>: "
    } cases[] = {
        {"a regular file", [&] { root.write("thing", largeContent()); }, true, largeContent(), ""},
        {"an empty file", [&] { root.write("thing", ""); }, true, "", ""},
        {"a link to a regular file",
         [&] {
             root.write("target", "linked");
             fs::create_symlink(root / "target", file);
         },
         true, "linked", ""},
        {"nothing", [] {}, false, "", "No such file or directory"},
        {"a folder", [&] { fs::create_directory(file); }, false, "", "not a regular file"},
        {"a link to a device", [&] { fs::create_symlink("/dev/null", file); }, false, "",
         "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes a link itself and not its target, so /dev/null is left alone.
        fs::remove_all(file);
        c.make();
        zb::FileBytes read = zb::readRegularFile(file.string());
        EXPECT_EQ(read.ok, c.ok);
        EXPECT_EQ(read.bytes, c.bytes);
        EXPECT_EQ(read.error, c.ok ? "" : "cannot open " + file.string() + ": " + c.error);
    }
}

// Whether it appeared before or after some earlier look at the file, a pipe is refused when opened.
TEST(RegularFile, ANamedPipeIsRefusedWithoutWaitingForAWriter) {
    zbtest::TempRoot root;
    const fs::path targets[] = {root / "pipe", root / "link"};
    zbtest::NamedPipe pipe(targets[0]);
    ASSERT_TRUE(pipe.ok());
    fs::create_symlink(targets[0], targets[1]);
    for (const fs::path& file : targets) {
        zb::FileBytes read = zb::readRegularFile(file.string());
        EXPECT_FALSE(read.ok);
        EXPECT_EQ(read.error, "cannot open " + file.string() + ": not a regular file");
    }
    // Asked after both reads, so it covers the direct path and the link.
    EXPECT_FALSE(pipe.waitedOn());
}

}  // namespace
