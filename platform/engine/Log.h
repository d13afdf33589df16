#pragma once
// Engine logging: info, warning and error channels. Sinks receive every line that passes
// the engine's log switch; tests install a capture sink to assert on log lines.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void info(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    static void write(LogLevel level, std::string_view text);

    // The engine's log switch: while off nothing reaches the sinks.
    static bool enabled();
    static void setEnabled(bool on);

    // Adds a sink; returns its id for removal. The default console sink is id 0.
    static int addSink(Sink sink);
    static void removeSink(int id);
    // Console output on stderr (on by default).
    static void setConsole(bool on);
    static void reset();
};

// Collects every log line while alive; prints nothing to the console meanwhile.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    // True when some line of the level (any level when omitted) contains the text.
    bool contains(std::string_view text) const;
    bool contains(LogLevel level, std::string_view text) const;
    int count(std::string_view text) const;
    void clear() { lines_.clear(); }
    std::string dump() const;

private:
    std::vector<LogLine> lines_;
    int sinkId_ = -1;
    bool consoleWas_ = true;
};

}  // namespace engine
