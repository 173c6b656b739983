#pragma once
// Reloads sprite sheets that change on disk while the game runs, so an artist sees new pixels
// within a second. It compares a sheet's modification time and size with what it saw last, and
// reads a changed sheet once: the image it decodes is what the texture manager puts in place, so
// a second save landing meanwhile cannot break the reload. One that does not load (caught
// half-written, broken, or replaced by something that is not a regular file, which is never
// waited on) is reported with a WARN line and tried again at its next change.
//
// The sheets are checked round-robin, ceil(sheets / framesPerCheck) of them per frame starting at
// mNext, so each is looked at once every framesPerCheck frames and no frame pays for all of them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "zb/renderer/mediafiles.h"
#include "zb/renderer/texturemanager.h"

namespace zb {

class SheetWatcher {
public:
    // Each sheet about twice a second at 60 frames a second.
    static constexpr unsigned DEFAULT_FRAMES_PER_CHECK = 30;

    // How a changed sheet is read; tests wrap it to save again right after the read.
    using ReadImage = std::function<bool(const std::string& file, sf::Image& image)>;

    explicit SheetWatcher(TextureManager& textures, unsigned framesPerCheck = DEFAULT_FRAMES_PER_CHECK,
                          ReadImage read = loadImageFile);

    // Once per frame: checks the next few sheets.
    void frame();

    // Checks every sheet now.
    void check();

private:
    // What tells one version of a file from the next; all zero while the file cannot be read.
    struct Signature {
        std::int64_t seconds = 0;
        std::int64_t nanoseconds = 0;
        std::int64_t size = 0;
        bool operator!=(const Signature& o) const {
            return seconds != o.seconds || nanoseconds != o.nanoseconds || size != o.size;
        }
    };
    struct Sheet {
        boost::filesystem::path relative;
        std::string full;
        Signature seen;
    };

    static Signature signatureOf(const std::string& full);
    void watchNewSheets();
    void checkSheet(Sheet& sheet);
    void changed(Sheet& sheet);

    TextureManager& mTextures;
    unsigned mFramesPerCheck;
    ReadImage mRead;
    std::size_t mNext = 0;            // the sheet the next frame starts at
    std::size_t mKnownResources = 0;  // resources of mTextures already looked at
    std::vector<Sheet> mSheets;
};

}  // namespace zb
