/*
 * Writes each line as redacted JSON text, plain for the stream and, once a stamp is set, with run
 * details for the file. Both write() and the run_start line go through put(), which adds the clock
 * and stamp fields, and then writeText(), which redacts and flushes. The helpers at the end format
 * UTC times and make run ids.
 */
#include "engine/services/JsonLinesWriter.hpp"

#include <cstdio>
#include <ctime>
#include <random>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"

namespace engine {

JsonLinesWriter::JsonLinesWriter(std::ostream* stream, std::optional<std::filesystem::path> file, Redactor redactor)
    : stream_(stream), redactor_(std::move(redactor)) {
    if (!file) return;
    // A failure to create the folder is not reported by itself: the open below then fails and logs
    // the path.
    std::error_code ignored;
    if (file->has_parent_path()) std::filesystem::create_directories(file->parent_path(), ignored);
    file_.open(*file, std::ios::app);
    if (!file_) log::error("analytics: cannot open " + file->string() + " for writing; events are not saved to it");
}

void JsonLinesWriter::stampFileLines(RunStamp stamp) {
    stamp_ = std::move(stamp);
    // Zeroed so that the run_start line below takes seq 1.
    sequence_ = 0;
    if (!file_.is_open()) return;
    nlohmann::ordered_json start;
    start["type"] = "run_start";
    put(start, false);
}

void JsonLinesWriter::write(const nlohmann::ordered_json& line) { put(line, true); }

void JsonLinesWriter::put(const nlohmann::ordered_json& line, bool toStream) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    nlohmann::ordered_json stamped = nlohmann::ordered_json::object();
    const bool stamping = stamp_ && file_.is_open();
    if (stamping) ++sequence_;
    for (auto it = line.begin(); it != line.end(); ++it) {
        out[it.key()] = it.value();
        if (stamping) stamped[it.key()] = it.value();
        // The added fields follow "type" directly: {type, name} becomes {type, time, wall_time,
        // run, app_version, seq, name} in a stamped file. Without a "type" key none are added.
        if (it.key() != "type") continue;
        if (clock_) {
            out["time"] = clock_();
            if (stamping) stamped["time"] = out["time"];
        }
        if (stamping) {
            stamped["wall_time"] = isoUtc(stamp_->wallClock());
            stamped["run"] = stamp_->run;
            stamped["app_version"] = stamp_->appVersion;
            stamped["seq"] = sequence_;
        }
    }
    if (stream_ && toStream) writeText(*stream_, out);
    if (file_.is_open()) writeText(file_, stamping ? stamped : out);
}

void JsonLinesWriter::writeText(std::ostream& target, const nlohmann::ordered_json& line) const {
    // Redacting the finished text catches a secret wherever careless code put it, key or value.
    target << redactor_.apply(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)) << '\n'
           << std::flush;
}

std::string isoUtc(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    const auto millis = duration_cast<milliseconds>(when.time_since_epoch()).count();
    std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    long rest = static_cast<long>(millis % 1000);
    // Before 1970 the remainder is negative: -1 ms gives 0 s and -1, corrected to second -1 and
    // 999 ms, so it prints 23:59:59.999.
    if (rest < 0) {
        rest += 1000;
        --seconds;
    }
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03ldZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, rest);
    return text;
}

std::string newRunId() {
    std::random_device entropy;
    // Each draw supplies 32 bits, one for each half; zero padding below keeps the id at 16 digits.
    const std::uint64_t value = (static_cast<std::uint64_t>(entropy()) << 32) ^ entropy();
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace engine
