#include "zb/system/regularfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zb {

namespace {

FileBytes failure(const char* step, const std::string& file, const char* reason) {
    FileBytes result;
    result.error = std::string("cannot ") + step + " " + file + ": " + reason;
    return result;
}

// Appends the rest of the open file; false, with errno set, when a read fails.
bool readAll(int fd, std::string& bytes) {
    char block[65536];
    for (;;) {
        ssize_t n = ::read(fd, block, sizeof block);
        if (n == 0) return true;
        if (n > 0)
            bytes.append(block, static_cast<std::size_t>(n));
        else if (errno != EINTR)
            return false;
    }
}

}  // namespace

FileBytes readRegularFile(const std::string& file) {
    // O_NONBLOCK lets the open of a pipe return at once; a regular file reads the same with it.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return failure("open", file, std::strerror(errno));
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return failure("open", file, "not a regular file");
    }
    FileBytes result;
    result.bytes.reserve(static_cast<std::size_t>(info.st_size));
    result.ok = readAll(fd, result.bytes);
    int readError = errno;
    ::close(fd);
    if (!result.ok) return failure("read", file, std::strerror(readError));
    return result;
}

}  // namespace zb
