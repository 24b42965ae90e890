// The `island save` commands over the saved game in one save folder.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

#include "engine/prefs/PrefsStore.h"

// The `island save` commands over the saved game in one save folder (<saveDir>/prefs.db).
//
// Every command first reads the store from a private copy of its files, so a folder that does not
// exist, or a store the game would not accept (not SQLite, a foreign schema, unreadable rows), is
// refused with one line on `err` and exit code 2, and nothing in the folder is created, moved or
// written; except that Import creates a missing folder, and Import with `replaceDamaged` and
// Reset go on over a damaged store (one the game would move aside: not SQLite, a foreign schema,
// failing its check) by opening it as the game does, which moves it aside and starts empty.
// Show and Export never write to the folder; Show prints keys and strings with control
// characters escaped, and Export refuses a file inside the save folder (the store itself
// included) and writes under a temporary name renamed at the end, so a failed export leaves
// nothing. Import validates the whole file first (at most kMaxSaveFileBytes, see SaveExport.h)
// and replaces the store's keys with the file's in one transaction, or changes nothing. Reset
// erases every key once the player types "yes" on `in` (or `yes` was passed) and otherwise
// changes nothing.
//
// Exit codes: 0 done; 1 the write failed or the player declined (the store is as it was);
// 2 refused before touching anything (missing folder, corrupt store, unreadable or invalid file).
class SaveCommands {
public:
    SaveCommands(std::filesystem::path saveDir, std::istream& in, std::ostream& out,
                 std::ostream& err);

    // One line per key in key order: `name type value`, strings in JSON quotes.
    int Show();
    // Writes the export text to `file` (replacing it whole), or to `out` when file is "-".
    int Export(const std::filesystem::path& file);
    int Import(const std::filesystem::path& file, bool replaceDamaged = false);
    int Reset(bool yes);

private:
    int Refuse(const std::string& message, int exitCode);
    // Writes `values` as the whole store, saying on `err` what opening it repaired; false after
    // saying why `doing` failed.
    bool Replace(const engine::PrefsStore::Values& values, const char* doing);

    std::filesystem::path saveDir_;
    std::istream& in_;
    std::ostream& out_;
    std::ostream& err_;
};
