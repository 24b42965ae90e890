#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

// The `island save` commands over the saved game in one save folder (<saveDir>/prefs.db).
//
// Every command first reads the store from a private copy of its files, so a folder that does not
// exist, or a store the game would not accept (not SQLite, a foreign schema, unreadable rows), is
// refused with one line on `err` and exit code 2, and nothing in the folder is created, moved or
// written. Show and Export never write to the folder. Import validates the whole file first and
// replaces the store's keys with the file's in one transaction, or changes nothing. Reset erases
// every key once the player types "yes" on `in` (or `yes` was passed) and otherwise changes nothing.
//
// Exit codes: 0 done; 1 the write failed or the player declined (the store is as it was);
// 2 refused before touching anything (missing folder, corrupt store, unreadable or invalid file).
class SaveCommands {
public:
    SaveCommands(std::filesystem::path saveDir, std::istream& in, std::ostream& out, std::ostream& err);

    // One line per key in key order: `name type value`, strings in JSON quotes.
    int Show();
    // Writes the export text to `file` (replacing it whole), or to `out` when file is "-".
    int Export(const std::filesystem::path& file);
    int Import(const std::filesystem::path& file);
    int Reset(bool yes);

private:
    int Refuse(const std::string& message, int exitCode);

    std::filesystem::path saveDir_;
    std::istream& in_;
    std::ostream& out_;
    std::ostream& err_;
};
