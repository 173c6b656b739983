/*
 * Polls watched sprite sheets for changes on disk and hands freshly decoded pixels to the texture
 * manager. Both the per-frame and the full check first enrol newly loaded sheets, then compare
 * each file's signature with the stored one. Sheets are only added, so the rotating index stays
 * meaningful between frames.
 */
#include "zb/renderer/sheetwatcher.h"

#include <sys/stat.h>

#include <SFML/Graphics/Image.hpp>
#include <algorithm>

#include "zb/logging/log.h"
#include "zb/renderer/mediafiles.h"

namespace zb {

SheetWatcher::SheetWatcher(TextureManager& textures, unsigned framesPerCheck, ReadImage read)
    : mTextures(textures), mFramesPerCheck(std::max(framesPerCheck, 1u)), mRead(std::move(read)) {
    watchNewSheets();
}

void SheetWatcher::frame() {
    watchNewSheets();
    if (mSheets.empty()) return;
    // Rounded up: 65 sheets over 30 frames give 94 / 30 = 3 a frame, and 10 sheets still give 1.
    std::size_t perFrame = (mSheets.size() + mFramesPerCheck - 1) / mFramesPerCheck;
    for (std::size_t i = 0; i < perFrame; ++i) {
        // Wrapped before use, since the previous step may have left the index one past the end.
        mNext %= mSheets.size();
        checkSheet(mSheets[mNext++]);
    }
}

void SheetWatcher::check() {
    watchNewSheets();
    for (Sheet& sheet : mSheets) checkSheet(sheet);
}

void SheetWatcher::checkSheet(Sheet& sheet) {
    Signature now = signatureOf(sheet.full);
    if (now != sheet.seen) {
        // Stored before the read, so a broken file is not decoded again at every check, and a save
        // during the read still shows as a difference next time.
        sheet.seen = now;
        changed(sheet);
    }
}

SheetWatcher::Signature SheetWatcher::signatureOf(const std::string& full) {
    struct stat info;
    // A deleted sheet therefore counts as changed once, and again when it returns.
    if (::stat(full.c_str(), &info) != 0) return {};
    return {info.st_mtim.tv_sec, info.st_mtim.tv_nsec, info.st_size};
}

// Sheets loaded since the last look start from their current state: only later edits reload.
void SheetWatcher::watchNewSheets() {
    if (mTextures.getAllResources().size() == mKnownResources) return;
    mKnownResources = mTextures.getAllResources().size();
    for (const auto& entry : mTextures.getPathIds()) {
        bool known = std::any_of(mSheets.begin(), mSheets.end(),
                                 [&](const Sheet& s) { return s.relative == entry.first; });
        if (known) continue;
        std::string full = (mTextures.getRootPath() / entry.first).string();
        mSheets.push_back({entry.first, full, signatureOf(full)});
    }
}

void SheetWatcher::changed(Sheet& sheet) {
    sf::Image image;
    if (!mRead(sheet.full, image)) {
        LOG_WARN(log) << "Sheet " << sheet.relative
                      << " changed but does not load as an image; keeping its old pixels";
        return;
    }
    mTextures.reload(sheet.relative, image);
}

}  // namespace zb
