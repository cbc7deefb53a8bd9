// The preference store: the game's whole saved progress, a map from exact string keys to 32-bit
// integers, read from memory and written to an SQLite file once per frame.
#pragma once

#include "engine/prefs/PrefsError.hpp"
#include "engine/prefs/PrefsFile.hpp"
#include "engine/prefs/SaveLock.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class PrefsOpenMode {
    Strict,            // a bad file stops the game with PrefsError and is left exactly as it is
    MoveAsideBadFile,  // a bad file is renamed out of the way and the game starts afresh
};

// Used from the main thread only, like every other part of a frame.
class Prefs {
public:
    // The longest key that input from outside (a script, a tool) may name: game keys are a few words.
    static constexpr std::size_t kMaxKeyBytes = 256;

    // Opens the store at `file`, creating it and its parent folders when missing (a missing file is an
    // empty store), and holds it for the life of the store: a second store on the same file, in this
    // process or another, is refused. A damaged or foreign file throws PrefsError in Strict mode and is
    // not modified; in MoveAsideBadFile mode it is renamed to "<name>.bad-<YYYYmmdd-HHMMSS>", a warning
    // names both paths, and the store starts empty. Problems that renaming cannot cure throw in both
    // modes and leave the file alone: a file or folder that cannot be read or written, a folder at the
    // path, a folder that cannot be created, another copy of the game or program holding the file.
    static std::unique_ptr<Prefs> open(const std::filesystem::path& file, PrefsOpenMode mode = PrefsOpenMode::Strict);

    // A store with no file, for tests and tools; commit() only clears dirty().
    static std::unique_ptr<Prefs> inMemory();

    // Commits what is still pending; an error is logged if that fails.
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    bool has(std::string_view key) const;
    // The stored value, or `fallback` when the key is absent.
    std::int32_t get(std::string_view key, std::int32_t fallback = 0) const;

    // Reads see the new value at once; the file gets it at the next commit(). Calls the write observer.
    void set(std::string_view key, std::int32_t value);
    // Removes the key (no effect when absent); the file forgets it at the next commit().
    void remove(std::string_view key);

    // Writes every change since the last successful commit in one transaction. Never throws: on failure
    // (disk full, file replaced) it logs an error naming the file, keeps the changes pending and lets a
    // later commit retry. A file removed while the game runs is written again from memory.
    void commit();
    // True while changes are waiting for a commit.
    bool dirty() const;

    // Every key and value, sorted by key (byte order), for tools and traces.
    std::vector<std::pair<std::string, std::int32_t>> all() const;

    // Called by every set() after the value is stored, with the key and the value; the observer must
    // not call set() itself. Pass an empty function to stop observing.
    void setWriteObserver(std::function<void(const std::string&, std::int32_t)> observer);

    // The file this store saves to; empty for an in-memory store.
    const std::filesystem::path& path() const { return path_; }
    // Where open() moved a bad file, if it did.
    const std::optional<std::filesystem::path>& movedAsideTo() const { return movedAsideTo_; }

private:
    Prefs(std::filesystem::path file, std::unique_ptr<SaveLock> lock, std::unique_ptr<PrefsFile> storage,
          PrefsFile::Values values);

    // Writes the pending changes; returns why that failed, if it did.
    std::optional<std::string> save();

    std::filesystem::path path_;
    std::unique_ptr<SaveLock> lock_;      // released after the file is closed
    std::unique_ptr<PrefsFile> storage_;  // null only for in-memory stores, and after a failed re-creation
    bool persistent_ = false;
    PrefsFile::Values values_;
    PrefsFile::Changes pending_;
    std::optional<std::filesystem::path> movedAsideTo_;
    std::function<void(const std::string&, std::int32_t)> writeObserver_;
    bool failing_ = false;  // the last commit failed; its error is not repeated every frame
};

}  // namespace engine
