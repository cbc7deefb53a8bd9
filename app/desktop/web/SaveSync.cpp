#include "app/desktop/web/SaveSync.hpp"

#include <system_error>
#include <utility>

namespace desktop::web {

SaveSync::SaveSync(std::filesystem::path folder, std::function<void()> sync, double interval)
    : folder_(std::move(folder)), sync_(std::move(sync)), interval_(interval), synced_(signature()) {}

// Size and modification time of every file: SQLite changes one of them with each commit (the database
// or its write-ahead log). A few stat calls on the in-memory file system cost next to nothing.
std::uint64_t SaveSync::signature() const {
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](std::uint64_t v) { hash = (hash ^ v) * 1099511628211ull; };
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        if (!entry.is_regular_file(error)) continue;
        mix(std::hash<std::string>{}(entry.path().filename().string()));
        mix(entry.file_size(error));
        mix(static_cast<std::uint64_t>(entry.last_write_time(error).time_since_epoch().count()));
    }
    return hash;
}

bool SaveSync::afterFrame(double now) {
    if (now - lastSync_ < interval_) return false;
    return flush(now);
}

bool SaveSync::flush(double now) {
    std::uint64_t current = signature();
    if (current == synced_) return false;
    synced_ = current;
    lastSync_ = now;
    sync_();
    return true;
}

}  // namespace desktop::web
