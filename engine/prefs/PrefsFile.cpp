#include "engine/prefs/PrefsFile.hpp"

#include "engine/core/Log.hpp"
#include "engine/prefs/PrefsError.hpp"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <new>
#include <string_view>
#include <system_error>
#include <utility>

#include <sqlite3.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

// "Prct": tells our files from any other SQLite database that happens to sit at the path.
constexpr int kApplicationId = 0x50726374;
// Stored as the user version; a file from a newer build is refused rather than misread.
constexpr int kFormat = 1;
// Long enough to ride out another program's checkpoint, short enough not to look like a hang.
constexpr int kBusyTimeoutMs = 2000;
// While the game runs it holds the save alone; should some other program lock the file anyway, a
// commit gives up within a frame and is retried the next, instead of stalling every frame.
constexpr int kPlayBusyTimeoutMs = 5;
// The one table of a store, exactly as build() makes it.
constexpr const char* kTableSql = "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kEraseSql = "DELETE FROM prefs WHERE key = ?1";
// Files SQLite keeps beside a database; they belong to it and must move (or go) with it.
constexpr std::array<const char*, 3> kSideSuffixes{"-wal", "-shm", "-journal"};

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

fs::path withSuffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += std::string(suffix);
    return result;
}

// Also true for a dangling link: a name that is taken must not be renamed over.
bool present(const fs::path& file) {
    std::error_code ignored;
    return fs::symlink_status(file, ignored).type() != fs::file_type::not_found;
}

// SQLite's message, with the operating system's reason when a system call is what failed.
std::string errorText(sqlite3* db, int rc) {
    std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    int primary = rc & 0xff;
    int systemError = db != nullptr ? sqlite3_system_errno(db) : 0;
    if (systemError != 0 && (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_FULL))
        text += ": " + std::generic_category().message(systemError);
    return text;
}

// Turns a failed read of an existing file into the reason shown to the player. Being locked by another
// program, or unreadable to this one, says nothing about the file itself, so those throw instead of
// becoming a "bad file" verdict that would have the file moved aside.
struct NeedsRecovery {};

std::string readProblem(const fs::path& file, sqlite3* db, int rc) {
    // A journal beside the file holds a transaction that never finished, or is left over from
    // something else: only a connection that may write can roll it back or discard it.
    if ((rc & 0xff) == SQLITE_READONLY && db != nullptr && sqlite3_extended_errcode(db) == SQLITE_READONLY_ROLLBACK)
        throw NeedsRecovery{};
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: throw PrefsError(file, "is in use by another program (" + errorText(db, rc) + ")");
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_PERM:
        case SQLITE_AUTH: throw PrefsError(file, "cannot be read (" + errorText(db, rc) + "); it was left as it is");
        case SQLITE_NOMEM: throw std::bad_alloc();
        case SQLITE_NOTADB: return "is not an SQLite database";
        case SQLITE_CORRUPT: return "is damaged (" + errorText(db, rc) + ")";
        default: return "cannot be read (" + errorText(db, rc) + ")";
    }
}

int prepare(sqlite3* db, const char* sql, StatementPtr& statement) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    statement.reset(raw);
    return rc;
}

// Runs a one-row pragma and reads its first column as an integer.
int pragmaInt(sqlite3* db, const char* sql, long long& value) {
    StatementPtr statement;
    if (int rc = prepare(db, sql, statement); rc != SQLITE_OK) return rc;
    int rc = sqlite3_step(statement.get());
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
    value = sqlite3_column_int64(statement.get(), 0);
    return SQLITE_OK;
}

int pragmaText(sqlite3* db, const char* sql, std::string& value) {
    StatementPtr statement;
    if (int rc = prepare(db, sql, statement); rc != SQLITE_OK) return rc;
    int rc = sqlite3_step(statement.get());
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
    const unsigned char* text = sqlite3_column_text(statement.get(), 0);
    value = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    return SQLITE_OK;
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    if (text == nullptr) return "NULL";
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

const char* typeName(int type) {
    switch (type) {
        case SQLITE_INTEGER: return "an integer";
        case SQLITE_FLOAT: return "a real number";
        case SQLITE_BLOB: return "a blob";
        case SQLITE_NULL: return "NULL";
        default: return "text";
    }
}

// The prefs table must be exactly the one the game makes, with nothing hooked onto it: a view, a trigger,
// a constraint or an index of someone else's could refuse the writes of a whole session.
std::string schemaProblem(const fs::path& file, sqlite3* db) {
    StatementPtr schema;
    int rc = prepare(db, "SELECT type, name, sql FROM sqlite_schema WHERE tbl_name = 'prefs' COLLATE NOCASE", schema);
    if (rc != SQLITE_OK) return readProblem(file, db, rc);
    while ((rc = sqlite3_step(schema.get())) == SQLITE_ROW) {
        const std::string type = columnText(schema.get(), 0);
        const std::string name = columnText(schema.get(), 1);
        const bool noSql = sqlite3_column_type(schema.get(), 2) == SQLITE_NULL;
        if (type == "table" && !noSql && columnText(schema.get(), 2) == kTableSql) continue;
        if (type == "index" && noSql) continue;  // the key's own index
        if (type == "table") return "has a prefs table the game did not make (" + columnText(schema.get(), 2) + ")";
        if (type == "view") return "has a view called prefs where its table should be";
        return "has " + std::string(type == "index" ? "an " : "a ") + type + " '" + name +
               "' on its prefs table, which the game does not make";
    }
    if (rc != SQLITE_DONE) return readProblem(file, db, rc);
    return {};
}

// The application id in the header of a database file, read without SQLite; nullopt for any other file.
std::optional<std::uint32_t> headerApplicationId(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 100> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return std::nullopt;
    if (std::memcmp(header.data(), "SQLite format 3", 16) != 0) return std::nullopt;
    return static_cast<std::uint32_t>(header[68]) << 24 | static_cast<std::uint32_t>(header[69]) << 16 |
           static_cast<std::uint32_t>(header[70]) << 8 | header[71];
}

std::string foreignProblem(long long applicationId) {
    char text[128];
    std::snprintf(text, sizeof text, "is an SQLite database of another program (application id %lld, not %d)",
                  applicationId, kApplicationId);
    return text;
}

// Everything that makes a file "ours and intact"; returns the first thing that does not hold.
std::string inspect(const fs::path& file, sqlite3* db, PrefsFile::Values& values) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    long long applicationId = 0;
    if (int rc = pragmaInt(db, "PRAGMA application_id", applicationId); rc != SQLITE_OK)
        return readProblem(file, db, rc);
    if (applicationId != kApplicationId) return foreignProblem(applicationId);

    std::string integrity;
    if (int rc = pragmaText(db, "PRAGMA quick_check(1)", integrity); rc != SQLITE_OK) return readProblem(file, db, rc);
    if (integrity != "ok") return "is damaged (" + integrity + ")";

    long long format = 0;
    if (int rc = pragmaInt(db, "PRAGMA user_version", format); rc != SQLITE_OK) return readProblem(file, db, rc);
    if (format > kFormat)
        return "was written by a newer version of the game (format " + std::to_string(format) + ", this one reads " +
               std::to_string(kFormat) + ")";

    StatementPtr rows;
    if (int rc = prepare(db, "SELECT key, value FROM prefs", rows); rc != SQLITE_OK) {
        if ((rc & 0xff) == SQLITE_ERROR) return "has no usable prefs table (" + errorText(db, rc) + ")";
        return readProblem(file, db, rc);
    }
    if (std::string shape = schemaProblem(file, db); !shape.empty()) return shape;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        int keyType = sqlite3_column_type(rows.get(), 0);
        if (keyType != SQLITE_TEXT) return std::string("is damaged (a key is stored as ") + typeName(keyType) + ")";
        std::string key = columnText(rows.get(), 0);
        sqlite3_int64 value = sqlite3_column_int64(rows.get(), 1);
        if (sqlite3_column_type(rows.get(), 1) != SQLITE_INTEGER || value < INT32_MIN || value > INT32_MAX)
            return "is damaged (the value of key \"" + key + "\" is not a 32-bit integer: " + columnText(rows.get(), 1) + ")";
        values.emplace(std::move(key), static_cast<std::int32_t>(value));
    }
    if (rc != SQLITE_DONE) return readProblem(file, db, rc);
    return {};
}

// Runs statements whose result rows do not matter; returns an error text on failure.
std::optional<std::string> execute(sqlite3* db, const char* sql) {
    if (int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK) return errorText(db, rc);
    return std::nullopt;
}

void rollback(sqlite3* db) {
    if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

// A write-ahead log whose database is gone would be replayed onto the next file created at that path.
void removeOrphanedSideFiles(const fs::path& file) {
    for (const char* suffix : kSideSuffixes) {
        fs::path side = withSuffix(file, suffix);
        if (!present(side)) continue;
        std::error_code ec;
        fs::remove(side, ec);
        log::warning(side.string() + ": removed; it was left behind without its database " + file.string());
    }
}

// Writes a complete store with `values` to a new file; returns an error text on failure.
std::optional<std::string> build(const fs::path& file, const PrefsFile::Values& values) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbPtr db(raw);
    if (rc != SQLITE_OK) return errorText(db.get(), rc);
    std::string schema = "BEGIN;"
                         "PRAGMA application_id = " + std::to_string(kApplicationId) + ";"
                         "PRAGMA user_version = " + std::to_string(kFormat) + ";" + kTableSql + ";";
    if (auto error = execute(db.get(), schema.c_str())) return error;
    StatementPtr insert;
    if ((rc = prepare(db.get(), "INSERT INTO prefs(key, value) VALUES(?1, ?2)", insert)) != SQLITE_OK)
        return errorText(db.get(), rc);
    for (const auto& [key, value] : values) {
        sqlite3_bind_text(insert.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(insert.get(), 2, value);
        if ((rc = sqlite3_step(insert.get())) != SQLITE_DONE) return errorText(db.get(), rc);
        sqlite3_reset(insert.get());
    }
    insert.reset();
    if (auto error = execute(db.get(), "COMMIT")) return error;
    if ((rc = sqlite3_close(db.release())) != SQLITE_OK) return std::string(sqlite3_errstr(rc));
    return std::nullopt;
}

std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

PrefsFile::PrefsFile(fs::path file, sqlite3* db) : path_(std::move(file)), db_(db) {}

PrefsFile::~PrefsFile() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    sqlite3_close_v2(db_);
}

PrefsFile::Checked PrefsFile::check(const fs::path& file) {
    std::error_code ec;
    fs::file_status status = fs::status(file, ec);
    if (ec) throw PrefsError(file, "cannot be read (" + ec.message() + ")");
    if (fs::is_directory(status)) throw PrefsError(file, "is a folder, not a preference file");
    // A pipe or device would block or stream forever; it can never be a save.
    if (!fs::is_regular_file(status)) throw PrefsError(file, "is not a regular file");

    std::array<bool, kSideSuffixes.size()> sideExisted{};
    for (std::size_t i = 0; i < kSideSuffixes.size(); ++i) sideExisted[i] = present(withSuffix(file, kSideSuffixes[i]));

    Checked result;
    if (fs::file_size(file, ec) == 0 && !ec) {
        result.problem = "is empty (0 bytes), not a saved game";
        return result;
    }
    auto examine = [&](int flags) {
        result.values.clear();
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
        DbPtr db(raw);
        return rc != SQLITE_OK ? readProblem(file, db.get(), rc) : inspect(file, db.get(), result.values);
    };
    try {
        // Read-only, so that a rejected file cannot be touched: no journal roll-back, no checkpoint.
        result.problem = examine(SQLITE_OPEN_READONLY);
    } catch (const NeedsRecovery&) {
        // SQLite's own recovery, which any program opening the file would run, and which leaves a store
        // as its last commit left it. Only ever for a file of ours; another's is rejected untouched.
        std::optional<std::uint32_t> id = headerApplicationId(file);
        if (id == static_cast<std::uint32_t>(kApplicationId)) {
            try {
                result.problem = examine(SQLITE_OPEN_READWRITE);
            } catch (const NeedsRecovery&) {
                throw PrefsError(file, "cannot be recovered from its journal (the file is read-only)");
            }
        } else {
            result.problem = id ? foreignProblem(*id) : "is not an SQLite database";
        }
    }
    if (!result.problem.empty()) {
        result.values.clear();
        for (std::size_t i = 0; i < kSideSuffixes.size(); ++i) {
            if (!sideExisted[i]) fs::remove(withSuffix(file, kSideSuffixes[i]), ec);
        }
    }
    return result;
}

std::unique_ptr<PrefsFile> PrefsFile::open(const fs::path& file) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    DbPtr db(raw);
    if (rc != SQLITE_OK) throw PrefsError(file, "cannot be opened for writing (" + errorText(db.get(), rc) + ")");
    // SQLite falls back to reading only when it may not write; the game would then lose every commit.
    if (sqlite3_db_readonly(db.get(), "main") == 1) throw PrefsError(file, "is read-only; the game could not save its progress");
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

    // Everything that can fail without writing goes first, so that a refused file is left as it was.
    std::unique_ptr<PrefsFile> prefsFile(new PrefsFile(file, db.release()));
    if ((rc = sqlite3_prepare_v2(prefsFile->db_, kUpsertSql, -1, &prefsFile->upsert_, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v2(prefsFile->db_, kEraseSql, -1, &prefsFile->erase_, nullptr)) != SQLITE_OK)
        throw PrefsError(file, "cannot be prepared for writing (" + errorText(prefsFile->db_, rc) + ")");

    // WAL with synchronous=NORMAL: every commit is atomic against a killed process, and a commit per
    // frame costs no fsync. Only a power cut may drop the last commits, never corrupt the file.
    std::string mode;
    rc = pragmaText(prefsFile->db_, "PRAGMA journal_mode=WAL", mode);
    if (rc != SQLITE_OK || mode != "wal")
        throw PrefsError(file, "cannot use write-ahead logging (" + (rc != SQLITE_OK ? errorText(prefsFile->db_, rc) : mode) + ")");
    if (auto error = execute(prefsFile->db_, "PRAGMA synchronous=NORMAL"))
        throw PrefsError(file, "cannot be configured (" + *error + ")");
    sqlite3_busy_timeout(prefsFile->db_, kPlayBusyTimeoutMs);
    return prefsFile;
}

std::unique_ptr<PrefsFile> PrefsFile::create(const fs::path& file, const Values& values) {
    std::error_code ec;
    if (fs::path folder = file.parent_path(); !folder.empty()) {
        fs::create_directories(folder, ec);
        if (ec) throw PrefsError(file, "cannot create its folder " + folder.string() + " (" + ec.message() + ")");
    }
    removeOrphanedSideFiles(file);
    fs::path temporary = withSuffix(file, ".new");
    fs::remove(temporary, ec);
    removeOrphanedSideFiles(temporary);

    if (auto error = build(temporary, values)) {
        fs::remove(temporary, ec);
        removeOrphanedSideFiles(temporary);
        throw PrefsError(file, "cannot be created (" + *error + ")");
    }
    // The rename is atomic: the path holds either nothing or a complete store, whenever we are killed.
    fs::rename(temporary, file, ec);
    if (ec) {
        fs::remove(temporary, ec);
        throw PrefsError(file, "cannot be created (" + ec.message() + ")");
    }
    return open(file);
}

fs::path PrefsFile::moveAside(const fs::path& file) {
    std::string base = file.filename().string() + ".bad-" + timeStamp();
    fs::path target;
    for (int n = 1;; ++n) {
        target = file.parent_path() / (n == 1 ? base : base + "-" + std::to_string(n));
        bool taken = present(target);
        for (const char* suffix : kSideSuffixes) taken = taken || present(withSuffix(target, suffix));
        if (!taken) break;
    }
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) throw PrefsError(file, "cannot be moved aside to " + target.string() + " (" + ec.message() + ")");
    // The side files keep their database's name, so the moved copy still opens with its last commits.
    for (const char* suffix : kSideSuffixes) {
        fs::path side = withSuffix(file, suffix);
        if (!present(side)) continue;
        fs::rename(side, withSuffix(target, suffix), ec);
        if (ec) throw PrefsError(side, "cannot be moved aside (" + ec.message() + ")");
    }
    return target;
}

std::optional<std::string> PrefsFile::write(const Changes& changes) {
    if (changes.empty()) return std::nullopt;
    if (auto error = execute(db_, "BEGIN IMMEDIATE")) return error;
    for (const auto& [key, value] : changes) {
        sqlite3_stmt* statement = value ? upsert_ : erase_;
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) sqlite3_bind_int(statement, 2, *value);
        int rc = sqlite3_step(statement);
        std::string error = rc == SQLITE_DONE ? std::string() : errorText(db_, rc);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (!error.empty()) {
            rollback(db_);
            return error;
        }
    }
    if (auto error = execute(db_, "COMMIT")) {
        rollback(db_);
        return error;
    }
    return std::nullopt;
}

bool PrefsFile::replaced() const {
    int moved = 0;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK) return false;
    return moved != 0;
}

}  // namespace engine
