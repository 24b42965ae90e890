// The engine log: plain lines to standard error and a buffer that tests read back.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The engine log: plain lines to standard error, and a buffer that tests read back.
// Game code writes through it ("LevelCompleted"), the engine reports warnings and faults on it.
// Writing and Contains may be called from any thread (the save's writer thread logs too); lines()
// is for tests, read once the threads that log are quiet.
class Log {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }
    void Write(LogLevel level, std::string_view text);

    // Standard error is on by default; tests that check for noise-free runs may silence it.
    void SetEchoToStderr(bool echo) { echo_ = echo; }
    bool echoesToStderr() const { return echo_; }

    const std::vector<Line>& lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    void Clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

private:
    std::vector<Line> lines_;
    bool echo_ = true;
    mutable std::mutex mutex_;
};

}  // namespace engine
