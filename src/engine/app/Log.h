// Log: the engine's log at error, warning and info level. Errors and warnings go to stderr;
// a hook lets tests (and the event log) read every line.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Hook = std::function<void(LogLevel, const std::string&)>;

    static void Error(std::string_view text);
    static void Warning(std::string_view text);
    static void Info(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Replaces the hook; returns the previous one so that a test can restore it.
    static Hook SetHook(Hook hook);
    // Info lines are printed only when verbose (errors and warnings always are).
    static void SetVerbose(bool verbose);
    // Silences stderr output (tests that provoke errors on purpose); the hook still sees every line.
    static void SetQuiet(bool quiet);
    // The text of the latest error line (empty before the first): the reason behind a failure that
    // is reported once more in other words.
    static const std::string& LastError();
};

// Collects log lines while alive; restores the previous hook when it goes out of scope.
class LogCapture {
public:
    LogCapture(bool quiet = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return lines; }
    int Count(LogLevel level) const;
    bool Contains(std::string_view text) const;
    void Clear() { lines.clear(); }

private:
    std::vector<Line> lines;
    Log::Hook previous;
    bool wasQuiet;
};

}  // namespace Engine
