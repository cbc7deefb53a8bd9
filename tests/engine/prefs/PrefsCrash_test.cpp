// A game killed at any moment: what was committed survives, what was not is lost, the file stays sound.
#include "engine/prefs/Prefs.hpp"

#include "tests/engine/prefs/PrefsTestFiles.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

namespace engine {
namespace {

using namespace prefs_test;

class PrefsCrashTest : public ::testing::Test {
protected:
    ScratchDir dir;
    fs::path file = dir / "prefs.db";
};

TEST_F(PrefsCrashTest, ExitWithoutDestructorsKeepsOnlyCommittedWrites) {
    {
        auto prefs = Prefs::open(file);
        prefs->set("money", 100);
    }
    int status = inChild([&] {
        auto prefs = Prefs::open(file);
        prefs->set("money", 150);
        prefs->set("rank", 1);
        prefs->commit();
        prefs->set("money", 999);
        prefs->set("dog", 1);
        prefs->remove("rank");
        static_cast<void>(prefs.release());  // the process dies with this store still open
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;

    auto prefs = Prefs::open(file);
    EXPECT_EQ(prefs->all(), (std::vector<std::pair<std::string, std::int32_t>>{{"money", 150}, {"rank", 1}}));
}

// The child commits batches of keys that all hold the same number and reports each committed number on a
// pipe. It is killed after a varying delay, so the kill falls at varying points, inside commits included.
TEST_F(PrefsCrashTest, KillDuringCommitsLeavesTheLastCompleteBatch) {
    constexpr int kKeys = 200;
    for (int round = 0; round < 10; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        std::fflush(nullptr);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(pipeEnds[0]);
            auto prefs = Prefs::open(file);
            for (std::int32_t batch = prefs->get("key0") + 1;; ++batch) {
                for (int k = 0; k < kKeys; ++k) prefs->set("key" + std::to_string(k), batch);
                prefs->commit();
                if (write(pipeEnds[1], &batch, sizeof batch) != sizeof batch) _exit(1);
            }
        }
        close(pipeEnds[1]);
        std::int32_t report = 0;
        ASSERT_EQ(read(pipeEnds[0], &report, sizeof report), static_cast<ssize_t>(sizeof report)) << "child did not start";
        // Killing right after a read would always land between two commits: the reader is woken first.
        usleep(static_cast<useconds_t>(2000 + round * 1300));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        std::int32_t lastCommitted = report;
        while (read(pipeEnds[0], &report, sizeof report) == static_cast<ssize_t>(sizeof report)) lastCommitted = report;
        close(pipeEnds[0]);

        auto prefs = Prefs::open(file);  // Strict: a damaged file would throw here
        auto entries = prefs->all();
        ASSERT_EQ(entries.size(), static_cast<std::size_t>(kKeys)) << "round " << round;
        std::int32_t batch = prefs->get("key0");
        EXPECT_GE(batch, lastCommitted) << "round " << round << ": a reported commit was lost";
        EXPECT_LE(batch, lastCommitted + 1) << "round " << round;
        for (const auto& [key, value] : entries) ASSERT_EQ(value, batch) << key << " comes from another batch";
    }
}

}  // namespace
}  // namespace engine
