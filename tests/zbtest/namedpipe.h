#pragma once
// A named pipe in place of a file, for code that must never wait on one. Code that opens it the
// ordinary way waits for a writer for ever; from `patience` seconds on, a guard opens the writing
// end and closes it again whenever a reader waits, so such code goes on (reading nothing) and the
// test fails on waitedOn() instead of hanging.
#include <boost/filesystem/path.hpp>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace zbtest {

class NamedPipe {
public:
    // Removes whatever is at `file` and makes the pipe there.
    explicit NamedPipe(const boost::filesystem::path& file, double patience = 10.0);
    ~NamedPipe();
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    bool ok() const { return mOk; }
    // Stops the guard; true when it had to let a waiting reader through.
    bool waitedOn();

private:
    void guard(double patience);

    boost::filesystem::path mFile;
    bool mOk = false;
    std::mutex mMutex;  // guards the two flags below
    std::condition_variable mStop;
    bool mStopped = false;
    bool mWaitedOn = false;
    std::thread mGuard;
};

}  // namespace zbtest
