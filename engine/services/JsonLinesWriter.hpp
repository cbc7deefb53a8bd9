// Writes one JSON object per line to a file in the data folder and/or a stream (the headless runner's
// trace), passing every line through the redactor so that no configured secret is ever written.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>

#include <nlohmann/json_fwd.hpp>

#include "engine/services/Redactor.hpp"

namespace engine {

class JsonLinesWriter {
public:
    // Either target may be absent. The file is appended to (its folder is created); if it cannot be
    // opened, one error naming the path is logged and lines go to the stream alone.
    JsonLinesWriter(std::ostream* stream, std::optional<std::filesystem::path> file, Redactor redactor);
    JsonLinesWriter(const JsonLinesWriter&) = delete;
    JsonLinesWriter& operator=(const JsonLinesWriter&) = delete;

    // With a clock, every line gets "time" (seconds) right after its "type".
    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }

    // Writes line (an object with a "type" field) and flushes, so a crash loses nothing. Main thread only.
    void write(const nlohmann::ordered_json& line);
    bool fileOpen() const { return file_.is_open(); }

private:
    std::ostream* stream_;
    std::ofstream file_;
    Redactor redactor_;
    std::function<double()> clock_;
};

}  // namespace engine
