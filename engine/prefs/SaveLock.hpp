// An exclusive hold on a save for as long as the game runs, so that a second copy of the game on the
// same save is refused at start instead of the two overwriting each other's progress.
#pragma once

#include <filesystem>

namespace engine {

class SaveLock {
public:
    // Locks "<file>.lock", creating it; it is removed again when the lock is let go (one left behind by a
    // killed game is empty, harmless and taken over). Throws PrefsError naming `file` when another
    // process, or another store in this one, holds the lock, or when the lock file cannot be made. The
    // lock goes with the process, however it ends.
    explicit SaveLock(const std::filesystem::path& file);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    static std::filesystem::path lockFileOf(const std::filesystem::path& file);

private:
    std::filesystem::path path_;
    int fd_ = -1;
};

}  // namespace engine
