// A fresh, empty folder for the files one test writes, removed when the test ends.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace testing_support {

// A fresh, empty folder under the system's temporary folder for the files one test writes;
// removed, with everything in it, when the test ends.
class TempFolder {
public:
    explicit TempFolder(const std::string& purpose) {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("island-" + purpose + "-" + std::to_string(getpid()) + "-" +
                 std::to_string(++counter));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace testing_support
