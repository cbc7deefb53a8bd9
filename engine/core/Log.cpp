/*
 * Delivers each log line to one process-wide list of sinks guarded by a mutex. write copies the
 * sinks and the redactor under the lock, releases it, redacts the text once and then calls each
 * sink with the same record. LogCapture is a sink tied to an object's lifetime: its constructor
 * registers it and its destructor removes it.
 */
#include "engine/core/Log.hpp"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

const char* toString(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

namespace {

struct SinkList {
    std::mutex mutex;
    std::vector<std::pair<int, LogSink>> sinks;
    std::function<std::string(std::string)> redactor;
    int nextId = 1;
};

SinkList& sinkList() {
    static SinkList list;
    return list;
}

}  // namespace

namespace log {

int addSink(LogSink sink) {
    auto& list = sinkList();
    std::lock_guard lock(list.mutex);
    int id = list.nextId++;
    list.sinks.emplace_back(id, std::move(sink));
    return id;
}

void removeSink(int id) {
    auto& list = sinkList();
    std::lock_guard lock(list.mutex);
    std::erase_if(list.sinks, [id](const auto& entry) { return entry.first == id; });
}

void setRedactor(std::function<std::string(std::string)> redactor) {
    auto& list = sinkList();
    std::lock_guard lock(list.mutex);
    list.redactor = std::move(redactor);
}

void write(LogLevel level, std::string text) {
    auto& list = sinkList();
    // Copy the sinks so a sink may log or unregister without deadlocking.
    std::vector<LogSink> sinks;
    std::function<std::string(std::string)> redactor;
    {
        std::lock_guard lock(list.mutex);
        // The calls run on this copy, so a sink that another thread removes meanwhile may still
        // receive this line.
        for (auto& entry : list.sinks) sinks.push_back(entry.second);
        redactor = list.redactor;
    }
    if (redactor) text = redactor(std::move(text));
    LogRecord record{level, std::move(text)};
    if (sinks.empty()) {
        // Comes after redaction, so stderr gets the redacted text too; Debug and Info lines are
        // dropped here.
        if (level >= LogLevel::Warning) std::fprintf(stderr, "[%s] %s\n", toString(level), record.text.c_str());
        return;
    }
    for (auto& sink : sinks) sink(record);
}

}  // namespace log

LogCapture::LogCapture() {
    // The sink holds `this`, so it must be unregistered before the object goes.
    sink_ = log::addSink([this](const LogRecord& record) { records_.push_back(record); });
}

LogCapture::~LogCapture() { log::removeSink(sink_); }

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

int LogCapture::count(std::string_view text) const {
    // Counts lines, not occurrences: a line holding the text twice adds one, and an empty text
    // matches every line.
    return static_cast<int>(std::count_if(records_.begin(), records_.end(), [text](const LogRecord& record) {
        return record.text.find(text) != std::string::npos;
    }));
}

void LogCapture::clear() { records_.clear(); }

}  // namespace engine
