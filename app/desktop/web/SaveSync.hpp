// Keeps the browser's copy of the save folder current. The page's file system lives in memory; IDBFS
// copies it to IndexedDB when asked, whole files at a time. After each frame (the save's commit is
// done by then) this asks for that copy when a file in the folder changed, at most once per interval,
// so a closed tab loses at most the last interval of play. The page also syncs when it is hidden or
// closed (web/pre.js).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

namespace desktop::web {

class SaveSync {
public:
    static constexpr double kDefaultInterval = 2.0;  // seconds

    // sync starts the copy (in the page: IDBFS's syncfs, which runs on after it returns).
    SaveSync(std::filesystem::path folder, std::function<void()> sync, double interval = kDefaultInterval);

    // Call after each frame with a monotonic clock in seconds; returns whether it synced.
    bool afterFrame(double now);
    // Syncs at once if anything changed since the last sync (the page is going away).
    bool flush(double now);

private:
    std::uint64_t signature() const;

    std::filesystem::path folder_;
    std::function<void()> sync_;
    double interval_;
    std::uint64_t synced_;
    double lastSync_ = -1e9;
};

}  // namespace desktop::web
