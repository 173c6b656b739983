/*
 * Changes image files on disk and checks that the new pixels reach textures that are already
 * loaded, or that the old ones stay with a warning. A test builds its watcher before it edits,
 * because later saves are compared with the state the loaded sheets have at that moment. It then
 * steps the watcher with frame(), or with check() where one call should find the change. The
 * outcome is read from the ids the listener was given, the first pixel copied back from the
 * texture, and the captured log.
 */
#include "zb/renderer/sheetwatcher.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <SFML/System/Err.hpp>
#include <algorithm>
#include <boost/filesystem.hpp>
#include <sstream>

#include "zbtest/glcontext.h"
#include "zbtest/logcapture.h"
#include "zbtest/namedpipe.h"
#include "zbtest/temproot.h"

namespace {

using zbtest::TempRoot;

// Keeps the reported ids in order, repeats included, so {0, 0} means two reloads of one sheet and
// an empty list means none.
struct Recorder : zb::ResourceManagerListener<sf::Texture> {
    void onResourceChanged(unsigned id, sf::Texture*) override { ids.push_back(id); }
    std::vector<unsigned> ids;
};

class SheetWatcherTest : public ::testing::Test {
protected:
    // The order of add() gives a.png id 0 and sub/b.png id 1, which the tests use as plain
    // numbers. The listener joins last, so ids holds only what happens after this. Green is the
    // colour that stays while no reload has taken effect.
    void SetUp() override {
        root.png("a.png", 2, 2, sf::Color::Green);
        root.png("sub/b.png", 2, 2, sf::Color::Green);
        textures.setRootPath(root.dir());
        textures.add("a.png");
        textures.add("sub/b.png");
        textures.addListener(&recorder);
    }

    // An editor's save: new content and a later modification time, whatever the clock's resolution.
    void edit(const std::string& relative, const std::string& content) {
        boost::filesystem::path file = root / relative;
        // Read before the write, which sets the time to now. This throws when the file is missing,
        // so edit() needs an existing file.
        std::time_t before = boost::filesystem::last_write_time(file);
        root.write(relative, content);
        // The counter is shared by all files and keeps growing, so each edit moves a file's time
        // forward: one at 1000 gets 1010 on the first edit, and on the second 1010 + 20 = 1030.
        boost::filesystem::last_write_time(file, before + (++edits) * 10);
    }
    void edit(const std::string& relative, const sf::Image& image) {
        // Goes through saved.png, a name no test adds to the manager, to get real PNG bytes; the
        // string overload then writes them and sets the time.
        std::string saved = (root / "saved.png").string();
        image.saveToFile(saved);
        std::ifstream in(saved, std::ios::binary);
        edit(relative, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    void edit(const std::string& relative, sf::Color colour, unsigned width = 3, unsigned height = 3) {
        sf::Image image;
        image.create(width, height, colour);
        edit(relative, image);
    }
    // The same, with the modification time set to the nanosecond.
    void editAt(const std::string& relative, sf::Color colour, std::time_t seconds, long nanoseconds) {
        edit(relative, colour);
        // The first entry is the access time, the second the modification time. They are set after
        // edit(), which would otherwise overwrite them with a whole second.
        const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (root / relative).c_str(), times, 0), 0);
    }
    // Copied back from the graphics card, so it shows what would be drawn; one pixel is enough
    // because each sheet has a single colour.
    sf::Color pixel(unsigned id) { return textures.get(id)->copyToImage().getPixel(0, 0); }

    TempRoot root;
    zbtest::GlContext gl;
    zb::TextureManager textures;
    Recorder recorder;
    int edits = 0;
};

TEST_F(SheetWatcherTest, EachSheetIsLookedAtOnceInFramesPerCheckFrames) {
    // Two sheets, two frames per round: one sheet a frame, a.png first.
    zb::SheetWatcher watcher(textures, 2);
    edit("a.png", sf::Color::Red);
    edit("sub/b.png", sf::Color::Blue);
    zbtest::LogCapture log;
    watcher.frame();
    EXPECT_EQ(recorder.ids, std::vector<unsigned>{0});
    EXPECT_EQ(pixel(0), sf::Color::Red);
    EXPECT_EQ(pixel(1), sf::Color::Green) << "its turn is the next frame";
    watcher.frame();
    EXPECT_EQ(recorder.ids, (std::vector<unsigned>{0, 1}));
    EXPECT_EQ(pixel(1), sf::Color::Blue);
    EXPECT_TRUE(log.hasLine("INFO", "Reloading \"" + (root / "sub/b.png").string() + "\"")) << log.text();

    for (int i = 0; i < 9; ++i) watcher.frame();
    EXPECT_EQ(recorder.ids.size(), 2u) << "unchanged since";
}

TEST_F(SheetWatcherTest, MoreSheetsThanFramesAreSharedOutPerFrame) {
    for (const char* name : {"x0.png", "x1.png", "x2.png"}) {
        root.png(name, 1, 1, sf::Color::Green);
        textures.add(name);
    }
    // Five sheets in two frames: three, then the other two.
    zb::SheetWatcher watcher(textures, 2);
    for (const char* name : {"a.png", "sub/b.png", "x0.png", "x1.png", "x2.png"}) edit(name, sf::Color::Blue);
    watcher.frame();
    EXPECT_EQ(recorder.ids.size(), 3u);
    watcher.frame();
    std::sort(recorder.ids.begin(), recorder.ids.end());
    EXPECT_EQ(recorder.ids, (std::vector<unsigned>{0, 1, 2, 3, 4}));
}

TEST_F(SheetWatcherTest, NothingChangedDoesNothing) {
    zb::SheetWatcher watcher(textures, 1);
    zbtest::LogCapture log;
    for (int i = 0; i < 5; ++i) watcher.frame();
    EXPECT_TRUE(recorder.ids.empty());
    EXPECT_EQ(log.text(), "");
}

TEST_F(SheetWatcherTest, AHalfWrittenSheetWarnsAndWaitsForItsNextChange) {
    zb::SheetWatcher watcher(textures);
    zbtest::LogCapture log;
    edit("a.png", "\x89PNG\r\n\x1a\n half");
    watcher.check();
    EXPECT_TRUE(recorder.ids.empty());
    EXPECT_EQ(pixel(0), sf::Color::Green);
    EXPECT_TRUE(
        log.hasLine("WARN", "Sheet \"a.png\" changed but does not load as an image; keeping its old pixels"))
        << log.text();
    watcher.check();
    EXPECT_TRUE(recorder.ids.empty()) << "the same broken file is not tried again";

    edit("a.png", sf::Color::Red);
    watcher.check();
    EXPECT_EQ(recorder.ids, std::vector<unsigned>{0});
    EXPECT_EQ(pixel(0), sf::Color::Red);
}

// An editor's second save landing just after the watcher read the first: what it read is shown,
// and the second save is a change of its own, met at the next check.
TEST_F(SheetWatcherTest, ASaveDuringTheReloadDoesNotUndoTheVersionRead) {
    int reads = 0;
    // Stands between the watcher and the file: the first read returns the red image, but by then
    // the disk holds a newer, broken one. The watcher must go by the time from before its read;
    // the time from after it would make the second save look already seen.
    auto readThenSaveAgain = [&](const std::string& file, sf::Image& image) {
        bool loaded = zb::loadImageFile(file, image);
        if (++reads == 1) edit("a.png", "\x89PNG\r\n\x1a\n half");
        return loaded;
    };
    zb::SheetWatcher watcher(textures, zb::SheetWatcher::DEFAULT_FRAMES_PER_CHECK, readThenSaveAgain);
    zbtest::LogCapture log;
    edit("a.png", sf::Color::Red);
    watcher.check();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(recorder.ids, std::vector<unsigned>{0});
    EXPECT_EQ(pixel(0), sf::Color::Red);
    EXPECT_EQ(log.text().find("WARN"), std::string::npos) << log.text();

    watcher.check();
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(pixel(0), sf::Color::Red);
    EXPECT_TRUE(
        log.hasLine("WARN", "Sheet \"a.png\" changed but does not load as an image; keeping its old pixels"))
        << log.text();
}

// A file system keeps nanoseconds: two saves within one second, of the same size, are two changes.
TEST_F(SheetWatcherTest, SavesWithinOneSecondOfTheSameSizeAreEachSeen) {
    zb::SheetWatcher watcher(textures);
    // Both saves share this second, so a comparison in whole seconds would find the two times
    // equal.
    const std::time_t second = boost::filesystem::last_write_time(root / "a.png") + 100;
    editAt("a.png", sf::Color::Red, second, 100);
    watcher.check();
    EXPECT_EQ(pixel(0), sf::Color::Red);
    auto size = boost::filesystem::file_size(root / "a.png");
    editAt("a.png", sf::Color::Blue, second, 600000000);
    // With different sizes the second save could be noticed without the nanoseconds, and the case
    // would prove nothing about them.
    ASSERT_EQ(boost::filesystem::file_size(root / "a.png"), size) << "the case needs saves of one size";
    watcher.check();
    EXPECT_EQ(pixel(0), sf::Color::Blue);
    EXPECT_EQ(recorder.ids, (std::vector<unsigned>{0, 0}));
}

// A pipe, which an ordinary open would wait on for ever, is a sheet that does not load.
TEST_F(SheetWatcherTest, ASheetReplacedByANamedPipeWarnsWithoutWaiting) {
    zb::SheetWatcher watcher(textures);
    zbtest::LogCapture log;
    {
        zbtest::NamedPipe pipe(root / "a.png");
        ASSERT_TRUE(pipe.ok());
        watcher.check();
        EXPECT_FALSE(pipe.waitedOn());
    }
    EXPECT_TRUE(recorder.ids.empty());
    EXPECT_EQ(pixel(0), sf::Color::Green);
    EXPECT_TRUE(
        log.hasLine("WARN", "Sheet \"a.png\" changed but does not load as an image; keeping its old pixels"))
        << log.text();
    // The name has to be free of the pipe before an image is written under it; remove() accepts a
    // name that is already gone. The new file comes from root.png() because edit() reads the time
    // of an existing file.
    boost::filesystem::remove(root / "a.png");
    root.png("a.png", 1, 1, sf::Color::Blue);
    watcher.check();
    EXPECT_EQ(pixel(0), sf::Color::Blue);
}

TEST_F(SheetWatcherTest, ASheetGrownPastTheLargestTextureWarnsAndKeepsItsPixels) {
    zb::SheetWatcher watcher(textures);
    unsigned largest = sf::Texture::getMaximumSize();
    struct Case {
        unsigned width, height;
    } cases[] = {{largest + 1, 1}, {1, largest + 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        zbtest::LogCapture log;
        // One pixel past the limit in one direction and a single pixel in the other: too large for
        // a texture, yet a small file.
        edit("a.png", sf::Color::Red, c.width, c.height);
        // Refused before the graphics library could print its own complaint.
        std::ostringstream graphicsLibrary;
        // Sends the library's messages to a local stream. The old buffer must be back before that
        // stream ends with this pass of the loop, or later messages would go to a buffer that no
        // longer exists.
        std::streambuf* stderrBuffer = sf::err().rdbuf(graphicsLibrary.rdbuf());
        watcher.check();
        sf::err().rdbuf(stderrBuffer);
        EXPECT_EQ(graphicsLibrary.str(), "");
        EXPECT_TRUE(recorder.ids.empty());
        EXPECT_EQ(pixel(0), sf::Color::Green);
        std::string size = std::to_string(c.width) + " x " + std::to_string(c.height);
        std::string most = std::to_string(largest) + " x " + std::to_string(largest);
        EXPECT_TRUE(
            log.hasLine("WARN", "Sheet \"a.png\" is " + size +
                                    " pixels, which no texture of this graphics card can hold (at most " +
                                    most + "); keeping its old pixels"))
            << log.text();
    }
    edit("a.png", sf::Color::Blue);
    watcher.check();
    EXPECT_EQ(pixel(0), sf::Color::Blue) << "the next save that fits is shown";
}

TEST_F(SheetWatcherTest, ARemovedSheetKeepsItsPixelsUntilItReturns) {
    zb::SheetWatcher watcher(textures);
    zbtest::LogCapture log;
    boost::filesystem::remove(root / "a.png");
    watcher.check();
    EXPECT_TRUE(
        log.hasLine("WARN", "Sheet \"a.png\" changed but does not load as an image; keeping its old pixels"));
    EXPECT_EQ(pixel(0), sf::Color::Green);
    root.png("a.png", 1, 1, sf::Color::Blue);
    watcher.check();
    EXPECT_EQ(pixel(0), sf::Color::Blue);
}

TEST_F(SheetWatcherTest, SheetsLoadedLaterAreWatchedFromThen) {
    zb::SheetWatcher watcher(textures);
    root.png("c.png", 2, 2, sf::Color::Green);
    unsigned c = textures.add("c.png");
    // Takes c.png as it is now for the starting point; the edit below is measured against it.
    watcher.check();
    EXPECT_TRUE(recorder.ids.empty()) << "first sight is not a change";
    edit("c.png", sf::Color::Blue);
    watcher.check();
    EXPECT_EQ(recorder.ids, std::vector<unsigned>{c});
    EXPECT_EQ(pixel(c), sf::Color::Blue);
}

}  // namespace
