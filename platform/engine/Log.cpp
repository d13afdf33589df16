/*
 * Sends each log line through one shared state: the switch is checked, the line goes to stderr if
 * the console is on, and then to the sinks, on the thread that logged it. The lock is held
 * throughout, so other threads' lines wait until the sinks return. LogCapture is itself a sink
 * that stores lines for as long as it lives.
 */
#include "platform/engine/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace engine {
namespace {
struct LogState {
    bool enabled = true;
    bool console = true;
    int nextId = 1;
    // Ordered by id, and ids only grow, so sinks are called in the order they were added.
    std::map<int, Log::Sink> sinks;
    // Worker threads (HTTP transport, SDK work queues) log too; a sink may log again.
    std::recursive_mutex mutex;
};
LogState& state() {
    static LogState s;
    return s;
}
const char* levelName(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

void Log::info(std::string_view text) { write(LogLevel::Info, text); }
void Log::warning(std::string_view text) { write(LogLevel::Warning, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }

void Log::write(LogLevel level, std::string_view text) {
    auto& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    // Off silences the console as well as the sinks.
    if (!s.enabled) return;
    LogLine line{level, std::string(text)};
    if (s.console) std::fprintf(stderr, "[%s] %s\n", levelName(level), line.text.c_str());
    // Copy: a sink may add or remove sinks.
    auto sinks = s.sinks;
    // A sink removed during this loop still gets the current line; one added gets its first with
    // the next line. A sink that logs re-enters write(), so it needs its own condition to stop.
    for (auto& [id, sink] : sinks) sink(line);
}

bool Log::enabled() { return state().enabled; }
void Log::setEnabled(bool on) { state().enabled = on; }

int Log::addSink(Sink sink) {
    auto& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    int id = s.nextId++;
    s.sinks[id] = std::move(sink);
    return id;
}
void Log::removeSink(int id) {
    std::lock_guard<std::recursive_mutex> lock(state().mutex);
    state().sinks.erase(id);
}
void Log::setConsole(bool on) { state().console = on; }
// The console setting and nextId stay as they are. Since ids aren't handed out again, an id from
// before the reset can't remove a newer sink.
void Log::reset() {
    auto& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.enabled = true;
    s.sinks.clear();
}

// The sink holds this object's address, which is why the class can't be copied and the destructor
// removes the sink first.
LogCapture::LogCapture() {
    consoleWas_ = state().console;
    state().console = false;
    sinkId_ = Log::addSink([this](const LogLine& l) { lines_.push_back(l); });
}
LogCapture::~LogCapture() {
    Log::removeSink(sinkId_);
    // Puts back what the constructor saw, so nested captures must end innermost first.
    state().console = consoleWas_;
}
bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }
bool LogCapture::contains(LogLevel level, std::string_view text) const {
    for (auto& l : lines_)
        if (l.level == level && l.text.find(text) != std::string::npos) return true;
    return false;
}
// Counts lines, not occurrences, and an empty text matches every line.
int LogCapture::count(std::string_view text) const {
    int n = 0;
    for (auto& l : lines_)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}
std::string LogCapture::dump() const {
    std::string out;
    for (auto& l : lines_) {
        out += levelName(l.level);
        out += ": ";
        out += l.text;
        out += '\n';
    }
    return out;
}

}  // namespace engine
