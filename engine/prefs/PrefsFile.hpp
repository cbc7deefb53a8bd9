// One preference file on disk as SQLite sees it: checked before it is trusted, created whole or not at
// all, and changed only in single transactions, so a killed game never leaves a half-written save.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefsFile {
public:
    using Values = std::map<std::string, std::int32_t, std::less<>>;
    // A key mapped to nullopt was removed.
    using Changes = std::map<std::string, std::optional<std::int32_t>, std::less<>>;

    // What reading an existing file found: its values, or the reason it is not a usable store.
    struct Checked {
        Values values;
        std::string problem;  // empty: the file is one of ours and intact
    };

    // Reads and checks an existing file without writing to it (side files SQLite had to create for a
    // rejected file are removed again). A bad file is reported in `problem`; troubles that moving the
    // file aside would not cure (a folder in its place, another program holding a lock) throw PrefsError.
    static Checked check(const std::filesystem::path& file);

    // Opens a file that check() accepted, for writing. Throws PrefsError.
    static std::unique_ptr<PrefsFile> open(const std::filesystem::path& file);

    // Creates a store at `file` holding `values`, with any missing parent folders. The file is built
    // under a temporary name and renamed into place, so a process killed meanwhile leaves no file at
    // `file` rather than an empty or partial one. Throws PrefsError.
    static std::unique_ptr<PrefsFile> create(const std::filesystem::path& file, const Values& values);

    // Renames `file` and its SQLite side files to "<name>.bad-<YYYYmmdd-HHMMSS>" (with "-2", "-3"...
    // when taken) and returns the new path. Throws PrefsError.
    static std::filesystem::path moveAside(const std::filesystem::path& file);

    ~PrefsFile();
    PrefsFile(const PrefsFile&) = delete;
    PrefsFile& operator=(const PrefsFile&) = delete;

    // Applies all changes in one transaction. On failure nothing is applied and the reason is returned.
    std::optional<std::string> write(const Changes& changes);

    // True once the path no longer names the file we hold open (removed, or replaced by another file):
    // writing on would only reach a file nobody will read again.
    bool replaced() const;

private:
    PrefsFile(std::filesystem::path file, sqlite3* db);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
};

}  // namespace engine
