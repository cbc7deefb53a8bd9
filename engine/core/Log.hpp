// The engine's log: leveled lines delivered to every registered sink. Game code logs exact texts
// (players and tests read them), so a line is kept whole and never reformatted.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

const char* toString(LogLevel level);

struct LogRecord {
    LogLevel level;
    std::string text;
};

using LogSink = std::function<void(const LogRecord&)>;

namespace log {

// Registers a sink and returns its id; sinks run in registration order on the thread that logs.
int addSink(LogSink sink);
void removeSink(int id);

// Applied to every line before any sink sees it; the app installs one that hides configured secrets,
// so a careless log line cannot leak them. Pass an empty function to remove it.
void setRedactor(std::function<std::string(std::string)> redactor);

// With no sink registered, Warning and Error lines go to stderr so that nothing is lost silently.
void write(LogLevel level, std::string text);
inline void debug(std::string text) { write(LogLevel::Debug, std::move(text)); }
inline void info(std::string text) { write(LogLevel::Info, std::move(text)); }
inline void warning(std::string text) { write(LogLevel::Warning, std::move(text)); }
inline void error(std::string text) { write(LogLevel::Error, std::move(text)); }

}  // namespace log

// Collects every line logged while it lives; tests use it to read exact texts.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogRecord>& records() const { return records_; }
    bool contains(std::string_view text) const;
    int count(std::string_view text) const;
    void clear();

private:
    std::vector<LogRecord> records_;
    int sink_ = 0;
};

}  // namespace engine
