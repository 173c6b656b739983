#pragma once
// Reloads sprite sheets that change on disk while the game runs, so an artist sees new pixels
// within a second. Every `framesPerCheck` frames it compares each loaded sheet's modification
// time and size with what it saw last; a changed sheet whose new content loads as an image is
// handed to the texture manager's fileChanged. One that does not load (caught half-written, or
// broken) is reported with a WARN line and tried again at its next change.
#include <cstdint>
#include <string>
#include <vector>

#include "zb/renderer/texturemanager.h"

namespace zb {

class SheetWatcher {
public:
    // About twice a second at 60 frames a second.
    static constexpr unsigned DEFAULT_FRAMES_PER_CHECK = 30;

    explicit SheetWatcher(TextureManager& textures, unsigned framesPerCheck = DEFAULT_FRAMES_PER_CHECK);

    // Once per frame; checks the sheets on every framesPerCheck-th call.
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
    void changed(Sheet& sheet);

    TextureManager& mTextures;
    unsigned mFramesPerCheck;
    unsigned mFrame = 0;
    std::size_t mKnownResources = 0;  // resources of mTextures already looked at
    std::vector<Sheet> mSheets;
};

}  // namespace zb
