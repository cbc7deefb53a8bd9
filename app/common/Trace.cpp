/*
 * Turns log records and saved-key writes into JSON lines on one stream through two callbacks. Both
 * capture this object, so the destructor takes them away again before its members go.
 */
#include "app/common/Trace.hpp"

#include <cmath>

#include "app/common/GameSetup.hpp"
#include "engine/core/Log.hpp"

namespace app {

Trace::Trace(GameSetup& game, std::ostream& out, bool quiet) : game_(game), out_(out), quiet_(quiet) {
    logSink_ = engine::log::addSink([this](const engine::LogRecord& record) {
        // The count does not depend on quiet_.
        if (record.level == engine::LogLevel::Error) ++errors_;
        if (quiet_ && record.level < engine::LogLevel::Warning) return;
        write({{"type", "log"}, {"level", engine::toString(record.level)}, {"text", record.text}});
    });
    game_.prefs().setWriteObserver([this](const std::string& key, std::int32_t value) {
        write({{"type", "pref"}, {"key", key}, {"value", value}});
    });
}

Trace::~Trace() {
    game_.prefs().setWriteObserver(nullptr);
    engine::log::removeSink(logSink_);
}

void Trace::write(nlohmann::ordered_json line) {
    nlohmann::ordered_json out;
    out["type"] = line["type"];
    // Game time is rounded to whole milliseconds: 1.23456 becomes 1235 / 1000 = 1.235.
    out["time"] = std::round(game_.engine().time().time() * 1000.0) / 1000.0;
    for (auto& [key, value] : line.items())
        if (key != "type") out[key] = value;
    out_ << out.dump() << '\n';
}

}  // namespace app
