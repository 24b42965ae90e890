// The engine log: plain lines to standard error and a buffer that tests read back.
#include "engine/log/Log.h"

#include <cstdio>

namespace engine {

namespace {
// Keeps a soak run from growing without bound: the oldest half goes once the buffer is full.
constexpr std::size_t kMaxLines = 1024;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        case LogLevel::Info: break;
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    if (lines_.size() >= kMaxLines) lines_.erase(lines_.begin(), lines_.begin() + kMaxLines / 2);
    lines_.push_back({level, std::string(text)});
    if (echo_)
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}

bool Log::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    for (const Line& line : lines_)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
