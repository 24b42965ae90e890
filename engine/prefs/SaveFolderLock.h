// One game per save folder: an advisory lock on the folder's lock file.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {

// One game per save folder: an advisory lock (flock) on <saveDir>/prefs.lock, a file that names
// the process holding it. The lock goes when its last holder in the process lets go, or when the
// process ends in any way, a crash included, so a stale file never locks anyone out.
//
// Stores opened on one folder within one process share a lock (tools and tests open a second
// store to read back what the first wrote); another process is refused. A folder in which the
// lock file can be neither created nor opened (read-only) gives a lock that holds nothing:
// nothing can be written there anyway.
class SaveFolderLock {
public:
    // The lock on `saveDir` (which must exist), or none when another process holds it.
    static std::shared_ptr<SaveFolderLock> Take(const std::filesystem::path& saveDir);
    // When another process holds the lock on `saveDir`: a sentence saying which one.
    static std::optional<std::string> HeldElsewhere(const std::filesystem::path& saveDir);

    ~SaveFolderLock();
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;

private:
    explicit SaveFolderLock(int fd) : fd_(fd) {}
    int fd_;  // -1: holds nothing
};

}  // namespace engine
