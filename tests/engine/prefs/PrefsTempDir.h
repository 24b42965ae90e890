#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace engine {

// A fresh, empty folder under the system's temporary folder for one test's save files; removed,
// with everything in it, when the test ends.
class PrefsTempDir {
public:
    PrefsTempDir() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("island-prefs-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~PrefsTempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    PrefsTempDir(const PrefsTempDir&) = delete;
    PrefsTempDir& operator=(const PrefsTempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace engine
