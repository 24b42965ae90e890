// Puts the process in a named time zone for one test, so local-time results are the same anywhere.
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace engine {

// Puts the process in a named time zone for the length of a test, so local-time results do not
// depend on the machine running it; restores the previous zone afterwards.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* previous = std::getenv("TZ")) previous_ = previous;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (previous_) {
            setenv("TZ", previous_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> previous_;
};

}  // namespace engine
