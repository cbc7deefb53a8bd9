#include "engine/prefs/SaveLock.hpp"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/prefs/PrefsError.hpp"

namespace engine {

std::filesystem::path SaveLock::lockFileOf(const std::filesystem::path& file) {
    std::filesystem::path lock = file;
    lock += ".lock";
    return lock;
}

namespace {

bool sameFile(int fd, const std::filesystem::path& path) {
    struct stat held {}, named {};
    return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

}  // namespace

SaveLock::SaveLock(const std::filesystem::path& file) : path_(lockFileOf(file)) {
    // flock, not fcntl: SQLite's own fcntl locks on the database would be dropped by any close of
    // another descriptor of that file, and flock locks of two descriptors conflict within one process too.
    for (;;) {
        fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd_ < 0) {
            const int error = errno;
            throw PrefsError(file, "cannot make its lock file " + path_.string() + " (" +
                                       std::generic_category().message(error) + ")");
        }
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd_);
            fd_ = -1;
            if (error == EWOULDBLOCK)
                throw PrefsError(file, "is in use by another copy of the game (it holds " + path_.filename().string() +
                                           "); close that one first");
            throw PrefsError(file, "cannot lock " + path_.string() + " (" + std::generic_category().message(error) + ")");
        }
        // The holder before us removes the file as it lets go: a lock on a file no longer at the path
        // holds nothing, so take the one that is there now.
        if (sameFile(fd_, path_)) return;
        ::close(fd_);
        fd_ = -1;
    }
}


SaveLock::~SaveLock() {
    if (fd_ < 0) return;
    // Removed while still held, so that whoever locks next finds the file gone and makes a new one; a
    // file at the path that is not ours (the folder was cleared and another copy started) is left alone.
    if (sameFile(fd_, path_)) ::unlink(path_.c_str());
    ::close(fd_);
}

}  // namespace engine
