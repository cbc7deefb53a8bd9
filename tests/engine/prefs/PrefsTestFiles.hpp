// Scratch folders, raw file access and forked children shared by the preference store tests.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace engine::prefs_test {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "precinct-prefs-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

inline std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// File names in a folder, to see that nothing was added, renamed or left behind.
inline std::set<std::string> listing(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Runs SQL on a database file with SQLite directly, bypassing the store.
inline void runSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// The prefs table as the file holds it, read without the store's cache.
inline std::map<std::string, std::int64_t> rowsOnDisk(const fs::path& file) {
    std::map<std::string, std::int64_t> rows;
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            auto key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            rows[std::string(key, static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)))] =
                sqlite3_column_int64(statement, 1);
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// Runs `body` in a forked child that ends with _exit(its result), so no destructor of the child runs
// unless the body runs it. Returns the child's wait status.
inline int inChild(const std::function<int()>& body) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int code = 99;
        try {
            code = body();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "child threw: %s\n", e.what());
        }
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// Runs `body` in a forked child as an ordinary user (nobody), who owns `dir` from then on: root may write
// to any file, so saves that cannot be written can only be tried as someone else.
inline int asOrdinaryUser(const fs::path& dir, const std::function<int()>& body) {
    return inChild([&] {
        if (geteuid() == 0) {
            constexpr uid_t kNobody = 65534;
            if (chown(dir.c_str(), kNobody, kNobody) != 0) return 97;
            for (const auto& entry : fs::recursive_directory_iterator(dir))
                if (lchown(entry.path().c_str(), kNobody, kNobody) != 0) return 97;
            if (setgid(kNobody) != 0 || setuid(kNobody) != 0) return 98;
        }
        return body();
    });
}

// Inside a child: reports the failing line and ends the child with it as exit code.
#define PREFS_CHILD_CHECK(condition)                                                      \
    do {                                                                                  \
        if (!(condition)) {                                                               \
            std::fprintf(stderr, "%s:%d: child check failed: %s\n", __FILE__, __LINE__, #condition); \
            return 1;                                                                     \
        }                                                                                 \
    } while (false)

}  // namespace engine::prefs_test
