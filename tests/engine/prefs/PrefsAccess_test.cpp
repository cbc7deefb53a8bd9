// Saves the game could not write, or shares with another copy of itself: refused at start, left alone.
#include "engine/prefs/Prefs.hpp"

#include "engine/core/Log.hpp"
#include "tests/engine/prefs/PrefsTestFiles.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

namespace engine {
namespace {

using namespace prefs_test;

bool mentions(const std::exception& e, const std::string& text) {
    return std::string(e.what()).find(text) != std::string::npos;
}

class PrefsAccessTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto prefs = Prefs::open(file);
        // There is no commit here. The tests that read 500 later rely on the store saving when it
        // is destroyed at the end of SetUp, which also frees the save for them.
        prefs->set("money", 500);
    }

    // Must be declared before file, whose initializer uses it.
    ScratchDir dir;
    fs::path file = dir / "saves" / "prefs.db";
};

struct Unwritable {
    const char* name;
    std::function<void(const fs::path& file)> make;  // run as the ordinary user
    const char* reason;
};

// Once, SQLite opened these for reading only and the game played on, losing the session at the first
// commit; an unreadable file was even moved aside as "damaged".
TEST_F(PrefsAccessTest, SavesThatCannotBeWrittenAreRefusedInBothModesAndLeftAlone) {
    const Unwritable cases[] = {
        {"read-only file", [](const fs::path& f) { fs::permissions(f, fs::perms::owner_read); }, "prefs.db: is read-only"},
        {"read-only folder",
         [](const fs::path& f) { fs::permissions(f.parent_path(), fs::perms::owner_read | fs::perms::owner_exec); },
         "saves cannot be written (Permission denied)"},
        {"unreadable file", [](const fs::path& f) { fs::permissions(f, fs::perms::none); },
         "prefs.db: cannot be read (Permission denied); it was left as it is"},
    };
    const std::string original = readBytes(file);
    const std::set<std::string> before = listing(file.parent_path());
    for (const Unwritable& c : cases) {
        SCOPED_TRACE(c.name);
        // The attempts run in a child process under an ordinary account, because permission bits
        // do not stop root. Failures come back only through the child's exit status.
        int status = asOrdinaryUser(dir.path(), [&] {
            c.make(file);
            for (auto mode : {PrefsOpenMode::Strict, PrefsOpenMode::MoveAsideBadFile}) {
                try {
                    Prefs::open(file, mode);
                    // The negated string literal is false, so getting this far fails the child and
                    // names the reason.
                    PREFS_CHILD_CHECK(!"opened");
                } catch (const PrefsError& e) {
                    if (!mentions(e, c.reason)) std::fprintf(stderr, "message: %s\n", e.what());
                    PREFS_CHILD_CHECK(mentions(e, c.reason));
                    // Tells the caller that the file is not to blame, so moving it aside would be
                    // the wrong answer.
                    PREFS_CHILD_CHECK(!e.badFile());
                }
            }
            return 0;
        });
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
        // Gives back the access that the case took away, so the file can be read here and the next
        // case starts from the same state.
        fs::permissions(file.parent_path(), fs::perms::owner_all);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(readBytes(file), original);
        EXPECT_EQ(listing(file.parent_path()), before) << "nothing moved, added or left behind";
    }
}

TEST_F(PrefsAccessTest, ASecondStoreOnTheSameSaveIsRefusedWhileTheFirstIsOpen) {
    auto first = Prefs::open(file);
    for (auto mode : {PrefsOpenMode::Strict, PrefsOpenMode::MoveAsideBadFile}) {
        try {
            Prefs::open(file, mode);
            ADD_FAILURE() << "two stores on one save";
        } catch (const PrefsError& e) {
            EXPECT_EQ(std::string(e.what()),
                      file.string() + ": is in use by another copy of the game (it holds prefs.db.lock); close that one first");
            EXPECT_FALSE(e.badFile());
        }
    }
    first->set("money", 600);
    first->commit();
    EXPECT_FALSE(first->dirty()) << "the first store saves on";
    first.reset();
    // The temporary store is closed at the end of this statement, so its own lock file is gone
    // before the folder is listed.
    EXPECT_EQ(Prefs::open(file)->get("money"), 600);
    EXPECT_EQ(listing(file.parent_path()), (std::set<std::string>{"prefs.db"})) << "the lock file goes with the store";
}

TEST_F(PrefsAccessTest, AnotherProcessHoldingTheSaveIsRefusedAndAKilledOneIsNot) {
    // The child uses ready to say that it holds the save, and the parent uses done to let it go.
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    // Output still buffered at the fork would exist in both processes and could be printed twice.
    std::fflush(nullptr);
    pid_t holder = fork();
    if (holder == 0) {
        auto prefs = Prefs::open(file);
        char byte = 1;
        // Blocks in read with the store open until the parent has made its attempt.
        if (write(ready[1], &byte, 1) != 1 || read(done[0], &byte, 1) != 1) _exit(1);
        static_cast<void>(prefs.release());  // killed in effect: no destructor, the lock file stays behind
        _exit(0);
    }
    char byte = 0;
    // Without this wait the parent might open the save before the child does.
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    EXPECT_THROW(
        {
            try {
                Prefs::open(file);
            } catch (const PrefsError& e) {
                EXPECT_TRUE(mentions(e, "is in use by another copy of the game")) << e.what();
                // Passed on so that EXPECT_THROW can check the type after the message has been
                // checked.
                throw;
            }
        },
        PrefsError);
    ASSERT_EQ(write(done[1], &byte, 1), 1);
    int status = 0;
    // The child must have ended before the takeover below is tried; until then it is still the
    // rightful holder.
    waitpid(holder, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);

    ASSERT_TRUE(fs::exists(file.string() + ".lock"));
    EXPECT_EQ(Prefs::open(file)->get("money"), 500) << "a lock left by a dead process is taken over";
}

// Once, every commit waited the 2 s busy timeout while another program held a write transaction.
TEST_F(PrefsAccessTest, AnotherProgramsWriteLockCostsACommitNoWaitAndTheChangeIsKept) {
    auto prefs = Prefs::open(file);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // Takes SQLite's write lock at once, without changing anything.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    LogCapture log;
    prefs->set("money", 700);
    const auto started = std::chrono::steady_clock::now();
    prefs->commit();
    // Far below the old 2 s wait, with room for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(500));
    // The failed commit neither throws nor drops the change; it stays pending for the commit after
    // the rollback.
    EXPECT_TRUE(prefs->dirty());
    EXPECT_EQ(log.count("cannot save preferences (database is locked)"), 1);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    prefs->commit();
    EXPECT_FALSE(prefs->dirty());
    prefs.reset();
    EXPECT_EQ(Prefs::open(file)->get("money"), 700);
}

}  // namespace
}  // namespace engine
