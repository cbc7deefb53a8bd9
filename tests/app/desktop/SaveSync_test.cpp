// The page's save sync: it copies the save folder to IndexedDB only after a frame that changed a file
// in it, no more often than its interval, and a flush does not wait for the interval.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "app/desktop/web/SaveSync.hpp"
#include "tests/engine/services/TempDir.hpp"

namespace desktop::web {
namespace {

class SaveSyncTest : public ::testing::Test {
protected:
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    // Same size, later time: an SQLite page rewritten in place.
    void touchLater(const std::string& name) {
        auto at = std::filesystem::last_write_time(dir / name);
        std::filesystem::last_write_time(dir / name, at + std::chrono::seconds(1));
    }

    engine::test::TempDir dir;
    int syncs = 0;
    SaveSync saves{dir.path(), [this] { ++syncs; }, 2.0};
};

TEST_F(SaveSyncTest, SyncsOnlyAfterFramesThatChangedTheFolder) {
    EXPECT_FALSE(saves.afterFrame(10.0));  // nothing written since it started
    write("prefs.sqlite", "one");
    EXPECT_TRUE(saves.afterFrame(10.1));
    EXPECT_FALSE(saves.afterFrame(20.0));
    touchLater("prefs.sqlite");
    write("prefs.sqlite-wal", "log");
    EXPECT_TRUE(saves.afterFrame(20.1));
    EXPECT_EQ(syncs, 2);
}

TEST_F(SaveSyncTest, ChangesWithinTheIntervalWaitForItsEnd) {
    write("prefs.sqlite", "one");
    ASSERT_TRUE(saves.afterFrame(10.0));
    touchLater("prefs.sqlite");
    EXPECT_FALSE(saves.afterFrame(10.5));
    EXPECT_FALSE(saves.afterFrame(11.9));
    EXPECT_TRUE(saves.afterFrame(12.0));  // the change made at 10.5 was not forgotten
    EXPECT_EQ(syncs, 2);
}

TEST_F(SaveSyncTest, FlushSkipsTheIntervalButNotTheCheck) {
    write("prefs.sqlite", "one");
    ASSERT_TRUE(saves.afterFrame(10.0));
    EXPECT_FALSE(saves.flush(10.1));  // unchanged: nothing to copy
    write("prefs.sqlite", "two two");
    EXPECT_TRUE(saves.flush(10.2));
    EXPECT_EQ(syncs, 2);
}

TEST(SaveSync, AMissingFolderIsNoChange) {
    int syncs = 0;
    SaveSync saves(std::filesystem::temp_directory_path() / "precinct-no-such-save-folder", [&] { ++syncs; });
    EXPECT_FALSE(saves.afterFrame(100.0));
    EXPECT_FALSE(saves.flush(100.0));
    EXPECT_EQ(syncs, 0);
}

}  // namespace
}  // namespace desktop::web
