#include "engine/services/JsonLinesWriter.hpp"

#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"

namespace engine {

JsonLinesWriter::JsonLinesWriter(std::ostream* stream, std::optional<std::filesystem::path> file, Redactor redactor)
    : stream_(stream), redactor_(std::move(redactor)) {
    if (!file) return;
    std::error_code ignored;
    if (file->has_parent_path()) std::filesystem::create_directories(file->parent_path(), ignored);
    file_.open(*file, std::ios::app);
    if (!file_) log::error("analytics: cannot open " + file->string() + " for writing; events are not saved to it");
}

void JsonLinesWriter::write(const nlohmann::ordered_json& line) {
    nlohmann::ordered_json out = line;
    if (clock_) {
        nlohmann::ordered_json timed = nlohmann::ordered_json::object();
        for (auto it = line.begin(); it != line.end(); ++it) {
            timed[it.key()] = it.value();
            if (it.key() == "type") timed["time"] = clock_();
        }
        out = std::move(timed);
    }
    // Redacting the finished text catches a secret wherever game code put it, key or value.
    const std::string text = redactor_.apply(out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    if (stream_) *stream_ << text << '\n' << std::flush;
    if (file_.is_open()) file_ << text << '\n' << std::flush;
}

}  // namespace engine
