// One game per save folder: an advisory lock on the folder's lock file.
#include "engine/prefs/SaveFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <string>

namespace engine {

namespace {

constexpr const char* kLockFile = "prefs.lock";

std::mutex registryMutex;
// Weak pointers let the registry find a lock without keeping it alive; the stores own it. Access
// needs registryMutex.
std::map<std::string, std::weak_ptr<SaveFolderLock>>& Registry() {
    static std::map<std::string, std::weak_ptr<SaveFolderLock>> held;
    return held;
}

// Resolving the path lets different spellings of one folder, such as saves and ./saves, find the
// same entry. If resolving fails, the path is used as given.
std::string Key(const std::filesystem::path& saveDir) {
    std::error_code ignored;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(saveDir, ignored);
    return (canonical.empty() ? saveDir : canonical).string();
}

int OpenLockFile(const std::filesystem::path& saveDir) {
    const std::string file = (saveDir / kLockFile).string();
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A file that cannot be written can still be locked, as flock accepts a read-only descriptor.
    if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    return fd;
}

std::string Holder(int fd) {
    char text[32] = {};
    // One byte stays free for the terminator. The text "4312" with its newline comes out as
    // "process 4312"; an empty or unreadable file gives "another process".
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    std::string pid(text, got > 0 ? static_cast<std::size_t>(got) : 0);
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    return pid.empty() ? "another process" : "process " + pid;
}

}  // namespace

std::shared_ptr<SaveFolderLock> SaveFolderLock::Take(const std::filesystem::path& saveDir) {
    std::lock_guard guard(registryMutex);
    std::weak_ptr<SaveFolderLock>& slot = Registry()[Key(saveDir)];
    // flock treats two separate opens as rivals even within one process, so a second store must
    // reuse the existing lock instead of locking again.
    if (auto shared = slot.lock()) return shared;
    const int fd = OpenLockFile(saveDir);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return nullptr;
    }
    if (fd >= 0) {
        // The file is emptied before writing, or a shorter pid would leave the last digits of a
        // longer one behind.
        const std::string pid = std::to_string(::getpid()) + "\n";
        // Best effort: the lock itself is what keeps a second game out, the pid only names it.
        const bool named = ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) > 0;
        (void)named;
    }
    std::shared_ptr<SaveFolderLock> lock(new SaveFolderLock(fd));
    slot = lock;
    return lock;
}

std::optional<std::string> SaveFolderLock::HeldElsewhere(const std::filesystem::path& saveDir) {
    {
        std::lock_guard guard(registryMutex);
        // This process's own lock would make the probe below fail, so it is ruled out first.
        auto it = Registry().find(Key(saveDir));
        if (it != Registry().end() && !it->second.expired()) return std::nullopt;
    }
    const std::string file = (saveDir / kLockFile).string();
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> held;
    // A shared, non-blocking probe conflicts with the exclusive lock of a running game but not
    // with another probe. Closing the descriptor gives it up again.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0)
        held = "the save folder " + saveDir.string() + " is in use by a game that is running (" +
               Holder(fd) + "); quit that game first";
    ::close(fd);
    return held;
}

SaveFolderLock::~SaveFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
