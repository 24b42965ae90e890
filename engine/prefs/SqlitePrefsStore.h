// The preferences store the game ships with: an SQLite database in the save folder.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/SaveFolderLock.h"

namespace engine {

// The preferences store the game ships with: an SQLite database at <saveDir>/prefs.db.
//
// - Opening creates the folder (with parents) and the file when missing and reads every value into
//   the working copy once; reads never touch the file again. The database runs in WAL mode (DELETE
//   when the file system cannot do WAL) with synchronous=FULL, and each flush is one transaction,
//   so a crash or power loss leaves the previous or the new state, never a broken one. A flush
//   that fails (a write or sync error from the disk) rolls back and empties the WAL, so the file
//   reads as before, then and after a crash; only a disk on which every sync fails can leave
//   either state.
// - A file that is not a preferences store (not SQLite, a schema other than ours, failing
//   PRAGMA quick_check) is renamed to <saveDir>/prefs.corrupt-<UTC time>[-<n>] together with any
//   -wal/-shm/-journal companions, a warning names both paths, and the store starts empty in a new
//   file. The bad file is never written to, overwritten or deleted. A single row that cannot be
//   read as its type is skipped with a warning and left in the file.
// - A file that can be read but not written (a read-only file, folder or disk): it is opened
//   read-only (as an immutable file when even its WAL index cannot be made), the player's values
//   are loaded, one warning says that nothing will be saved this session, and the store keeps
//   changes in memory only (persistent() is false); Flush then succeeds without writing anything.
// - A folder that cannot be created, a file that cannot be opened at all: an error says so and
//   the store starts empty, in memory only.
// - One game per folder: opening takes the folder's SaveFolderLock. When another process holds it
//   the store reads nothing, keeps preferences in memory only, says which process holds the
//   folder, and heldElsewhere() is true: a game refuses to start on it, a tool refuses to write.
// - Flushes run on a writer thread of the store's own (see PrefsStore), so a frame never waits
//   on the disk; Flush still waits, for quitting and tools.
// - The destructor does not flush. The app calls Flush on a normal quit; a crash-consistency test
//   must decide exactly which flushes reach the file, so tearing a store down must not add one.
// - vfsName picks a registered SQLite VFS (empty: the default), so a test can inject write
//   failures below SQLite.
// - The connection takes no busy timeout: if another process holds the file, a flush fails at once
//   instead of stalling a frame, and the next flush retries.
class SqlitePrefsStore final : public PrefsStore {
public:
    static std::unique_ptr<SqlitePrefsStore> Open(const std::filesystem::path& saveDir, Log& log,
                                                  std::string_view vfsName = {});
    ~SqlitePrefsStore() override;

    bool persistent() const override;
    bool heldElsewhere() const { return heldElsewhere_; }
    const std::filesystem::path& file() const { return file_; }

protected:
    std::string WriteChanges(const Changes& changes) override;

private:
    class Database;

    SqlitePrefsStore(Log& log, std::filesystem::path file);
    void Connect(const std::filesystem::path& saveDir, const std::string& vfsName);
    bool EnsureFolder(const std::filesystem::path& saveDir);
    bool MoveAsideBadFile(const std::string& reason);

    std::filesystem::path file_;
    std::shared_ptr<SaveFolderLock> lock_;
    bool heldElsewhere_ = false;
    std::unique_ptr<Database> database_;  // after the lock: closed before the lock goes
};

}  // namespace engine
