#include "zbtest/namedpipe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/filesystem/operations.hpp>
#include <chrono>

namespace zbtest {

NamedPipe::NamedPipe(const boost::filesystem::path& file, double patience) : mFile(file) {
    boost::system::error_code ignored;
    boost::filesystem::remove(file, ignored);
    mOk = ::mkfifo(file.c_str(), 0644) == 0;
    if (mOk) mGuard = std::thread([this, patience] { guard(patience); });
}

NamedPipe::~NamedPipe() { waitedOn(); }

bool NamedPipe::waitedOn() {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStopped = true;
    }
    mStop.notify_all();
    if (mGuard.joinable()) mGuard.join();
    std::lock_guard<std::mutex> lock(mMutex);
    return mWaitedOn;
}

// A reader waiting in open() counts as a reader, so a writer's open that does not wait succeeds
// exactly while one is there.
void NamedPipe::guard(double patience) {
    std::unique_lock<std::mutex> lock(mMutex);
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(patience);
    while (!mStop.wait_until(lock, until, [this] { return mStopped; })) {
        int fd = ::open(mFile.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            ::close(fd);
            mWaitedOn = true;
        }
        until = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
    }
}

}  // namespace zbtest
