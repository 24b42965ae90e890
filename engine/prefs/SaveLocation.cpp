// Where the game keeps the player's data when no save folder is named.
#include "engine/prefs/SaveLocation.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace engine {

namespace {

constexpr const char* kGameFolder = "island-shop";

// Unset, empty and relative values all come back as an empty path, which the caller takes as a cue
// to try the next source.
std::filesystem::path AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return {};
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path{};
}

std::filesystem::path HomeFromUserDatabase() {
    // sysconf gives -1 when the system states no size, and the fixed size is used then.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry is reported as success with a null result, so both are checked. The
    // entry's strings live in buffer, hence the copy into a path before returning.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return {};
    std::filesystem::path home(found->pw_dir ? found->pw_dir : "");
    return home.is_absolute() ? home : std::filesystem::path{};
}

}  // namespace

std::filesystem::path DefaultSaveDir() {
    if (auto dataHome = AbsoluteFromEnvironment("XDG_DATA_HOME"); !dataHome.empty())
        return dataHome / kGameFolder;
    auto home = AbsoluteFromEnvironment("HOME");
    if (home.empty()) home = HomeFromUserDatabase();
    if (home.empty()) return std::filesystem::path(kGameFolder);
    return home / ".local" / "share" / kGameFolder;
}

}  // namespace engine
