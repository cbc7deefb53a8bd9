/*
 * Checks the preference store from outside. Values go in through set and remove and are read back
 * from the store itself, from a second store opened on the same path once the first is gone, or
 * with rowsOnDisk, which asks SQLite directly and so shows what a commit really wrote. The failure
 * tests make the file too large to write, delete it or put a folder in its place, and expect the
 * changes to stay in memory until a commit succeeds.
 */
#include "engine/prefs/Prefs.hpp"

#include "engine/core/Log.hpp"
#include "tests/engine/prefs/PrefsTestFiles.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <string_view>

#include <sys/resource.h>

namespace engine {
namespace {

using namespace std::string_literals;
using namespace prefs_test;
using Entries = std::vector<std::pair<std::string, std::int32_t>>;

class PrefsTest : public ::testing::Test {
protected:
    ScratchDir dir;
    // Must be declared after dir, which its initialiser reads. The folders saves/player do not
    // exist yet, so open has to create them.
    fs::path file = dir / "saves/player/prefs.db";
};

TEST_F(PrefsTest, ValuesSurviveReopenIncludingRemovalsAndExtremes) {
    {
        auto prefs = Prefs::open(file);
        EXPECT_TRUE(fs::is_regular_file(file)) << "open creates the file and its folders";
        prefs->set("money", 100);
        prefs->set("rank", -3);
        prefs->set("max", INT32_MAX);
        prefs->set("min", INT32_MIN);
        prefs->set("gone", 7);
        prefs->commit();
        // The second commit works on a file that already has rows, so it has to replace one and
        // delete another.
        prefs->set("money", 250);
        prefs->remove("gone");
        prefs->commit();
    }
    auto reopened = Prefs::open(file);
    // all() lists entries by key, not in the order they were set.
    EXPECT_EQ(reopened->all(), (Entries{{"max", INT32_MAX}, {"min", INT32_MIN}, {"money", 250}, {"rank", -3}}));
    EXPECT_FALSE(reopened->dirty());
    EXPECT_EQ(reopened->path(), file);
    EXPECT_FALSE(reopened->movedAsideTo());
}

TEST_F(PrefsTest, KeysAreExactByteStrings) {
    // Each pair must stay two keys, in memory and in the file.
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"starLevel", "starlevel"},
        {"M16ad", "m16ad"},
        {"gun1", "gun1 "},
        {"\xC3\xA9tage", "e\xCC\x81tage"},  // precomposed vs combining accent: no normalisation
        {"a\0b"s, "a"},                      // an embedded NUL does not cut the key short
        {"", " "},
    };
    {
        // No commit follows: the twelve writes reach the file when the store is destroyed at the
        // end of this scope.
        auto prefs = Prefs::open(file);
        std::int32_t value = 1;
        for (const auto& [first, second] : pairs) {
            prefs->set(first, value++);
            prefs->set(second, value++);
        }
    }
    auto prefs = Prefs::open(file);
    // Two keys merged into one would leave fewer than 12 entries, and the later write would also
    // show up under the earlier key below.
    ASSERT_EQ(prefs->all().size(), pairs.size() * 2);
    std::int32_t value = 1;
    for (const auto& [first, second] : pairs) {
        EXPECT_EQ(prefs->get(first), value++) << first;
        EXPECT_EQ(prefs->get(second), value++) << second;
    }
    EXPECT_FALSE(prefs->has("STARLEVEL"));
}

TEST_F(PrefsTest, GetReturnsFallbackOnlyWhileTheKeyIsAbsent) {
    auto prefs = Prefs::inMemory();
    EXPECT_FALSE(prefs->has("money"));
    EXPECT_EQ(prefs->get("money", 100), 100);
    EXPECT_EQ(prefs->get("money"), 0);

    prefs->set("money", 0);
    EXPECT_TRUE(prefs->has("money"));
    EXPECT_EQ(prefs->get("money", 100), 0) << "a stored zero is a value, not an absence";

    prefs->remove("money");
    EXPECT_EQ(prefs->get("money", 100), 100);
}

TEST_F(PrefsTest, FileChangesOnlyAtCommit) {
    auto prefs = Prefs::open(file);
    prefs->set("rank", 1);
    prefs->set("money", 5);
    EXPECT_TRUE(prefs->dirty());
    EXPECT_EQ(prefs->get("rank"), 1) << "reads see a write before it is committed";
    EXPECT_TRUE(rowsOnDisk(file).empty());

    prefs->commit();
    EXPECT_FALSE(prefs->dirty());
    EXPECT_EQ(rowsOnDisk(file), (std::map<std::string, std::int64_t>{{"money", 5}, {"rank", 1}}));

    // One removal and one change wait together; the file still shows rank 1 until the commit
    // applies both.
    prefs->remove("money");
    prefs->set("rank", 2);
    EXPECT_EQ(rowsOnDisk(file).at("rank"), 1);
    prefs->commit();
    EXPECT_EQ(rowsOnDisk(file), (std::map<std::string, std::int64_t>{{"rank", 2}}));
}

TEST_F(PrefsTest, WritesThatChangeNothingLeaveTheStoreClean) {
    auto prefs = Prefs::open(file);
    prefs->set("money", 100);
    // Start from a clean store, so that a dirty flag below could only come from the two calls that
    // follow.
    prefs->commit();

    prefs->set("money", 100);
    prefs->remove("never-set");
    EXPECT_FALSE(prefs->dirty());

    // Changing a value and changing it back still has to reach the file: the pending value is what counts.
    prefs->set("money", 50);
    prefs->set("money", 100);
    EXPECT_TRUE(prefs->dirty());
    prefs->commit();
    EXPECT_EQ(rowsOnDisk(file).at("money"), 100);
}

TEST_F(PrefsTest, DestructorCommitsPendingWrites) {
    {
        auto prefs = Prefs::open(file);
        prefs->set("dog", 1);
    }
    EXPECT_EQ(Prefs::open(file)->get("dog"), 1);
}

TEST_F(PrefsTest, WriteObserverSeesEverySetWithTheStoredValue) {
    auto prefs = Prefs::inMemory();
    Entries seen;
    // The observer calls get from inside set, so set must already have stored the value and must
    // tolerate being read at that point.
    prefs->setWriteObserver([&](const std::string& key, std::int32_t value) {
        EXPECT_EQ(prefs->get(key), value) << "the observer runs after the value is stored";
        seen.emplace_back(key, value);
    });
    prefs->set("money", 120);
    prefs->set("money", 120);  // saved unchanged: the runner's trace still shows the save
    prefs->set("rank", 2);
    prefs->remove("rank");
    prefs->commit();
    // The repeated 120 is reported although it changes nothing, while remove and commit report
    // nothing.
    EXPECT_EQ(seen, (Entries{{"money", 120}, {"money", 120}, {"rank", 2}}));

    // An empty function detaches the observer, so the next set leaves the count at 3.
    prefs->setWriteObserver({});
    prefs->set("money", 1);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(PrefsTest, InMemoryStoreTouchesNoFile) {
    auto prefs = Prefs::inMemory();
    prefs->set("b", 2);
    prefs->set("a", 1);
    EXPECT_TRUE(prefs->dirty());
    prefs->commit();
    EXPECT_FALSE(prefs->dirty());
    EXPECT_EQ(prefs->all(), (Entries{{"a", 1}, {"b", 2}}));
    EXPECT_TRUE(prefs->path().empty());
    EXPECT_TRUE(listing(dir.path()).empty());
}

// A full disk, simulated with a file-size limit in a child so the limit cannot hit the test runner's
// own output files.
TEST_F(PrefsTest, FailedCommitKeepsChangesForTheNextCommit) {
    // A gtest failure recorded in the child would be lost with it, so the checks inside return a
    // non-zero exit code that the parent asserts on.
    int status = inChild([&] {
        auto prefs = Prefs::open(file);
        prefs->set("money", 1);
        prefs->commit();

        std::signal(SIGXFSZ, SIG_IGN);  // make oversize writes fail instead of killing the process
        rlimit original{};
        getrlimit(RLIMIT_FSIZE, &original);
        rlimit small = original;
        // Only the soft limit is lowered. The hard limit stays as it was, which lets the process
        // raise the soft one again further down.
        small.rlim_cur = 64 * 1024;
        PREFS_CHILD_CHECK(setrlimit(RLIMIT_FSIZE, &small) == 0);

        LogCapture log;
        // The keys alone take at least 29 bytes each, so 5000 of them need over 145000 bytes, well
        // beyond the limit of 65536.
        for (int i = 0; i < 5000; ++i) prefs->set("filler-key-with-some-length-" + std::to_string(i), i);
        prefs->set("money", 2);
        prefs->commit();
        // A second failure in a row must not log again: the count below stays at 1.
        prefs->commit();
        PREFS_CHILD_CHECK(prefs->dirty());
        PREFS_CHILD_CHECK(prefs->get("money") == 2);
        PREFS_CHILD_CHECK(log.count(file.string() + ": cannot save preferences") == 1);
        PREFS_CHILD_CHECK(log.records().at(0).level == LogLevel::Error);

        PREFS_CHILD_CHECK(setrlimit(RLIMIT_FSIZE, &original) == 0);
        prefs->commit();
        PREFS_CHILD_CHECK(!prefs->dirty());
        PREFS_CHILD_CHECK(log.contains(file.string() + ": preferences are saved again"));
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    auto prefs = Prefs::open(file);
    EXPECT_EQ(prefs->get("money"), 2);
    // The 5000 filler keys plus money.
    EXPECT_EQ(prefs->all().size(), 5001u);
}

TEST_F(PrefsTest, RemovedFileIsWrittenAgainFromMemory) {
    auto prefs = Prefs::open(file);
    prefs->set("money", 300);
    prefs->commit();

    // The folders go too, so the commit has to recreate them as well as the file.
    fs::remove_all(dir / "saves");
    LogCapture log;
    prefs->set("rank", 4);
    prefs->commit();
    EXPECT_FALSE(prefs->dirty());
    EXPECT_TRUE(log.contains(file.string() + ": the file disappeared"));
    // Only rank was pending, yet money is back as well: a recreated file gets the whole content of
    // the store, not just the latest changes.
    EXPECT_EQ(rowsOnDisk(file), (std::map<std::string, std::int64_t>{{"money", 300}, {"rank", 4}}));

    prefs->set("rank", 5);
    prefs->commit();
    EXPECT_EQ(rowsOnDisk(file).at("rank"), 5) << "later commits go to the new file";
}

TEST_F(PrefsTest, FileReplacedByOtherContentIsNeverOverwritten) {
    auto prefs = Prefs::open(file);
    prefs->set("money", 300);
    prefs->commit();

    fs::remove(file);
    // A folder at this path cannot be opened as a database, so both commits below fail, and the
    // pending change keeps the store dirty.
    fs::create_directory(file);
    LogCapture log;
    prefs->set("rank", 4);
    prefs->commit();
    prefs->commit();
    EXPECT_TRUE(prefs->dirty());
    EXPECT_EQ(log.count(file.string() + ": cannot save preferences"), 1);
    EXPECT_TRUE(fs::is_directory(file));

    // Once the path is free, the next commit writes everything from memory, including the money
    // that had been committed to the deleted file.
    fs::remove(file);
    prefs->commit();
    EXPECT_FALSE(prefs->dirty());
    EXPECT_EQ(rowsOnDisk(file), (std::map<std::string, std::int64_t>{{"money", 300}, {"rank", 4}}));
}

}  // namespace
}  // namespace engine
