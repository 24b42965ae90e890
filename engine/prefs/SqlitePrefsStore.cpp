// The preferences store the game ships with: an SQLite database in the save folder.
#include "engine/prefs/SqlitePrefsStore.h"

#include <sqlite3.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/log/Log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "prefs.db";
// SQLite finds these files by adding the suffix to the database's name, so they have to move
// together with it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// float_value has no declared type on purpose: REAL affinity would store whole numbers as integers
// and turn -0.0 into 0, and a float must read back bit for bit.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs ("
    "key TEXT PRIMARY KEY NOT NULL, "
    "type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')), "
    "int_value INTEGER, float_value, string_value TEXT)";

struct ColumnShape {
    std::string_view name;
    std::string_view declaredType;
    int primaryKey;
};
// Must match kCreateTable in order, names and types. If the two drift apart, a store created here
// fails CheckSchema at its next opening and is moved aside as a bad file.
constexpr ColumnShape kColumns[] = {{"key", "TEXT", 1},
                                    {"type", "TEXT", 0},
                                    {"int_value", "INTEGER", 0},
                                    {"float_value", "", 0},
                                    {"string_value", "TEXT", 0}};

// The v2 close tolerates statements that are still open and finishes once the last of them is
// finalized.
struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using DatabaseHandle = std::unique_ptr<sqlite3, CloseDatabase>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// How far opening got. A file that is not a store gets moved aside; any other failure (no
// permission, locked by another process, out of memory) leaves the file alone.
enum class Verdict { Ready, NotAStore, Unusable };
struct Outcome {
    Verdict verdict = Verdict::Ready;
    std::string reason;
};

// Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
// 0xff is 11, SQLITE_CORRUPT. Without the mask such damage would count as Unusable and the file
// would stay in place. A null db falls back to the generic text for the code.
Outcome Failure(sqlite3* db, int rc, std::string_view doing) {
    int primary = rc & 0xff;
    Verdict verdict = (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) ? Verdict::NotAStore
                                                                              : Verdict::Unusable;
    return {verdict, std::string(doing) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc))};
}

// The view points into SQLite's memory and ends with the next step, reset or finalize of the
// statement, so callers compare or copy it first. The text is fetched before its byte count, as
// SQLite requires for a matching length. NULL reads as empty.
std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string_view(
                      text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string_view{};
}

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string need not outlive the
    // call.
    sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// The value of one row, or nothing when the row does not hold a value of its own type.
std::optional<PrefsStore::Value> ReadRowValue(sqlite3_stmt* row) {
    // The column numbers follow the SELECT in ReadAll: 1 is the type, and 2, 3 and 4 are the int,
    // float and string values.
    std::string_view type = ColumnText(row, 1);
    if (type == "int" && sqlite3_column_type(row, 2) == SQLITE_INTEGER) {
        // Read at full width and checked before narrowing: 2147483648 is refused instead of
        // wrapping to a negative number.
        sqlite3_int64 value = sqlite3_column_int64(row, 2);
        if (value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max())
            return {};
        return PrefsStore::Value(static_cast<std::int32_t>(value));
    }
    if (type == "float" && sqlite3_column_type(row, 3) == SQLITE_FLOAT) {
        double value = sqlite3_column_double(row, 3);
        // SQLite holds doubles, so a row may carry a value such as 1e39 that no finite float can
        // represent. It is skipped, which keeps non-finite values out of the working copy.
        if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) return {};
        return PrefsStore::Value(static_cast<float>(value));
    }
    if (type == "string" && sqlite3_column_type(row, 4) == SQLITE_TEXT)
        return PrefsStore::Value(std::string(ColumnText(row, 4)));
    return {};
}

// quick_check can report hundreds of problems over many lines; the first few say enough for a log
// line.
std::string OneLine(std::string_view report) {
    // The limit counts characters of the report; each newline turns into two, so the line can come
    // out somewhat longer.
    constexpr std::size_t kMaxLength = 200;
    std::string line;
    for (char c : report.substr(0, kMaxLength)) {
        if (c == '\n') line += "; ";
        else line += c;
    }
    if (report.size() > kMaxLength) line += "...";
    return line;
}

// Sixteen characters with no colons or spaces, so the stamp fits in a file name and sorts by time.
std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool Exists(const fs::path& path) {
    std::error_code ignored;
    // The link itself is examined, so a dangling symlink counts as existing. So does a path whose
    // lookup fails for another reason than absence, which keeps FreeAsideName from choosing a
    // doubtful name.
    return fs::symlink_status(path, ignored).type() != fs::file_type::not_found;
}

// Companions count too: a leftover -wal file beside an otherwise free name would be overwritten by
// the move, or be taken for part of the moved database.
bool AnyExists(const fs::path& base) {
    if (Exists(base)) return true;
    for (const char* suffix : kCompanionSuffixes)
        if (Exists(fs::path(base.string() + suffix))) return true;
    return false;
}

// Several bad files within one second get the plain stem first, then the stem with -2, -3 and so
// on.
fs::path FreeAsideName(const fs::path& dir) {
    const std::string stem = "prefs.corrupt-" + UtcStamp();
    fs::path candidate = dir / stem;
    for (int counter = 2; AnyExists(candidate); ++counter)
        candidate = dir / (stem + "-" + std::to_string(counter));
    return candidate;
}

}  // namespace

// How a connection opens the file. A folder or disk that cannot be written still lets the player's
// progress be read: read-only, and where even the WAL index cannot be made, as an immutable file.
enum class Access { ReadWrite, ReadOnly, Immutable };

// A file: URI for `file`, so that its name can carry immutable=1.
std::string ImmutableUri(const fs::path& file) {
    // The escaped characters have a meaning in a URI: an unescaped ? in a folder name would start
    // the parameters early. A file named a?b%.db becomes a%3Fb%25.db.
    std::string uri = "file:";
    for (char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

// One open connection with its prepared statements. Until Validate() has passed, closing it
// leaves the file exactly as found (no checkpoint on close).
class SqlitePrefsStore::Database {
public:
    // Opens the connection but checks nothing in the file; Validate and then ReadAll must follow
    // before the values can be used.
    Outcome Open(const fs::path& file, const std::string& vfsName, Access access);
    // Checks the file; a writable connection also gets its journal, table and statements set up.
    Outcome Validate(bool writable);
    Outcome ReadAll(PrefsStore::Values& values, std::vector<std::string>& skippedKeys);
    std::string Write(const Changes& changes);
    bool readOnly() const { return sqlite3_db_readonly(db_.get(), "main") == 1; }

private:
    // Sets fresh when the database has no objects yet, which tells Configure to create the table.
    Outcome CheckSchema(bool& fresh);
    Outcome Configure(bool fresh);
    Outcome Prepare(const char* sql, StatementHandle& statement);
    int Execute(const char* sql) { return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr); }
    std::string WriteRows(const Changes& changes);
    std::string Run(sqlite3_stmt* statement, std::string_view what);
    std::string Error(std::string_view what) const {
        return std::string(what) + ": " + sqlite3_errmsg(db_.get());
    }

    // Declared before the statements, so that it is destroyed after them.
    DatabaseHandle db_;
    StatementHandle upsert_;
    StatementHandle deleteOne_;
    StatementHandle deleteAll_;
    // Whether WAL mode really took effect; Write uses it to decide on a checkpoint after a
    // failure.
    bool wal_ = false;
};

Outcome SqlitePrefsStore::Database::Open(const fs::path& file, const std::string& vfsName,
                                         Access access) {
    sqlite3* raw = nullptr;
    const std::string name = access == Access::Immutable ? ImmutableUri(file) : file.string();
    const int flags = access == Access::ReadWrite  ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                      : access == Access::ReadOnly ? SQLITE_OPEN_READONLY
                                                   : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    int rc =
        sqlite3_open_v2(name.c_str(), &raw, flags, vfsName.empty() ? nullptr : vfsName.c_str());
    // SQLite usually hands out a handle even when opening fails. Owning it before the check gets
    // it closed and lets Failure read its message.
    db_.reset(raw);
    if (rc != SQLITE_OK) return Failure(raw, rc, "cannot open it");
    sqlite3_extended_result_codes(raw, 1);
    // Closing normally folds the WAL into the database, which would alter a file that may turn out
    // not to be ours. Validate lifts this once the schema is accepted.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return {};
}

Outcome SqlitePrefsStore::Database::Prepare(const char* sql, StatementHandle& statement) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_.get(), sql, -1, &raw, nullptr);
    // A failed prepare leaves raw null, so the handle ends up empty. An earlier statement in it is
    // finalized here.
    statement.reset(raw);
    if (rc != SQLITE_OK) return Failure(db_.get(), rc, std::string("preparing \"") + sql + "\"");
    return {};
}

// The integrity check and the schema check only look; Configure is the first step that may change
// the file. A file that fails either check therefore goes back, or aside, without this code having
// set it up as a store.
Outcome SqlitePrefsStore::Database::Validate(bool writable) {
    StatementHandle check;
    if (Outcome outcome = Prepare("PRAGMA quick_check", check); outcome.verdict != Verdict::Ready)
        return outcome;
    int rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return Failure(db_.get(), rc, "PRAGMA quick_check");
    if (std::string_view result = ColumnText(check.get(), 0); result != "ok")
        return {Verdict::NotAStore, "PRAGMA quick_check reported \"" + OneLine(result) + "\""};
    // A statement left unfinished holds its read transaction open, and SQLite refuses to switch to
    // WAL mode during one.
    check.reset();

    bool fresh = false;
    if (Outcome outcome = CheckSchema(fresh); outcome.verdict != Verdict::Ready) return outcome;
    // Without write access an empty database cannot be given its table, so it is of no use.
    // Anything else has passed the checks and needs no write statements.
    if (!writable)
        return fresh ? Outcome{Verdict::Unusable, "it holds no table to read"} : Outcome{};
    if (Outcome outcome = Configure(fresh); outcome.verdict != Verdict::Ready) return outcome;
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // Prepared only after Configure, since preparing fails while the prefs table does not exist.
    // Parameters 1 to 5 are key, type, int_value, float_value and string_value, in table order.
    for (auto [sql, statement] :
         {std::pair{"INSERT OR REPLACE INTO prefs VALUES (?1, ?2, ?3, ?4, ?5)", &upsert_},
          std::pair{"DELETE FROM prefs WHERE key = ?1", &deleteOne_},
          std::pair{"DELETE FROM prefs", &deleteAll_}})
        if (Outcome outcome = Prepare(sql, *statement); outcome.verdict != Verdict::Ready)
            return outcome;
    return {};
}

// A database with no objects at all is a fresh one we may fill; anything else must hold our table.
Outcome SqlitePrefsStore::Database::CheckSchema(bool& fresh) {
    StatementHandle count;
    if (Outcome outcome = Prepare("SELECT count(*) FROM sqlite_master", count);
        outcome.verdict != Verdict::Ready)
        return outcome;
    if (int rc = sqlite3_step(count.get()); rc != SQLITE_ROW)
        return Failure(db_.get(), rc, "reading the schema");
    // A zero-length file is a valid empty SQLite database, so it counts as fresh too.
    fresh = sqlite3_column_int64(count.get(), 0) == 0;
    if (fresh) return {};

    StatementHandle columns;
    if (Outcome outcome = Prepare("PRAGMA table_info(prefs)", columns);
        outcome.verdict != Verdict::Ready)
        return outcome;
    std::size_t index = 0;
    int rc;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        // Columns 1, 2 and 5 of table_info are the name, the declared type and the primary key
        // position. The bound on index is tested first, so a table with extra columns never reads
        // past kColumns.
        const bool matches = index < std::size(kColumns) &&
                             ColumnText(columns.get(), 1) == kColumns[index].name &&
                             ColumnText(columns.get(), 2) == kColumns[index].declaredType &&
                             sqlite3_column_int(columns.get(), 5) == kColumns[index].primaryKey;
        if (!matches)
            return {Verdict::NotAStore,
                    "its prefs table has other columns than a preferences store"};
        ++index;
    }
    // The loop also ends on an error, which must not be mistaken for a table with too few columns
    // and get the file moved aside.
    if (rc != SQLITE_DONE) return Failure(db_.get(), rc, "reading the schema");
    // table_info returns no rows, and no error, for a table that does not exist.
    if (index == 0) return {Verdict::NotAStore, "it is an SQLite database without a prefs table"};
    // Catches a table whose columns match but stop early: four matching columns leave index at 4,
    // not 5.
    if (index != std::size(kColumns))
        return {Verdict::NotAStore, "its prefs table has other columns than a preferences store"};
    return {};
}

Outcome SqlitePrefsStore::Database::Configure(bool fresh) {
    StatementHandle journal;
    if (Outcome outcome = Prepare("PRAGMA journal_mode=WAL", journal);
        outcome.verdict != Verdict::Ready)
        return outcome;
    wal_ = sqlite3_step(journal.get()) == SQLITE_ROW && ColumnText(journal.get(), 0) == "wal";
    journal.reset();
    // Where WAL is not available, the rollback journal gives the same all-or-nothing batches.
    if (!wal_ && Execute("PRAGMA journal_mode=DELETE") != SQLITE_OK)
        return Failure(db_.get(), sqlite3_errcode(db_.get()), "setting the journal mode");
    // In WAL mode a lower setting would skip the sync at each commit, and a flush reported as
    // landed could be lost in a power cut.
    if (Execute("PRAGMA synchronous=FULL") != SQLITE_OK)
        return Failure(db_.get(), sqlite3_errcode(db_.get()), "setting synchronous=FULL");
    // A table that cannot be created says nothing bad about the file, so this is Unusable and the
    // file stays where it is.
    if (fresh && Execute(kCreateTable) != SQLITE_OK)
        return {Verdict::Unusable, Error("cannot create the prefs table")};
    return {};
}

// An error partway leaves the rows read so far in values and skippedKeys, so Connect clears both
// before another attempt. A row that cannot be read only adds its key to skippedKeys; the rest
// still load.
Outcome SqlitePrefsStore::Database::ReadAll(PrefsStore::Values& values,
                                            std::vector<std::string>& skippedKeys) {
    StatementHandle rows;
    if (Outcome outcome =
            Prepare("SELECT key, type, int_value, float_value, string_value FROM prefs", rows);
        outcome.verdict != Verdict::Ready)
        return outcome;
    int rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        std::string key(ColumnText(rows.get(), 0));
        if (auto value = ReadRowValue(rows.get()))
            values.insert_or_assign(std::move(key), std::move(*value));
        else skippedKeys.push_back(std::move(key));
    }
    if (rc != SQLITE_DONE) return Failure(db_.get(), rc, "reading the values");
    return {};
}

std::string SqlitePrefsStore::Database::Write(const Changes& changes) {
    // A rollback that failed last time would leave the connection inside that transaction.
    if (!sqlite3_get_autocommit(db_.get())) Execute("ROLLBACK");
    // IMMEDIATE takes the write lock up front, so a database that is busy is refused here and not
    // halfway through the rows.
    if (Execute("BEGIN IMMEDIATE") != SQLITE_OK) return Error("cannot begin the transaction");
    std::string error = WriteRows(changes);
    // COMMIT runs only when every row went in. The message is fetched at once, because the
    // rollback and checkpoint below would replace it.
    if (error.empty() && Execute("COMMIT") != SQLITE_OK) error = Error("cannot commit");
    if (error.empty()) return error;
    // SQLite rolls back by itself after some errors, such as a full disk. Autocommit is then on
    // again and there is no transaction left to end.
    if (!sqlite3_get_autocommit(db_.get())) Execute("ROLLBACK");
    // A commit whose sync failed leaves its frames in the WAL, complete: invisible to this
    // connection, but a crash before the next flush would let recovery replay them. Folding the
    // WAL into the database and emptying it drops them. Best effort: a disk that fails this too
    // fails it before the WAL is cut.
    if (wal_) Execute("PRAGMA wal_checkpoint(TRUNCATE)");
    return error;
}

// Stops at the first failing row and leaves undoing the earlier ones to Write. The delete-all has
// to run before the entries, or it would remove what they just wrote.
std::string SqlitePrefsStore::Database::WriteRows(const Changes& changes) {
    if (changes.deleteAllFirst)
        if (std::string error = Run(deleteAll_.get(), "deleting every key"); !error.empty())
            return error;
    for (const auto& [key, value] : changes.entries) {
        sqlite3_stmt* statement = value ? upsert_.get() : deleteOne_.get();
        BindText(statement, 1, key);
        if (value) {
            if (const auto* number = std::get_if<std::int32_t>(&*value)) {
                BindText(statement, 2, "int");
                // Parameters not bound stay NULL, so the int 25 under the key coins is stored as
                // coins, int, 25, NULL, NULL.
                sqlite3_bind_int64(statement, 3, *number);
            } else if (const auto* real = std::get_if<float>(&*value)) {
                BindText(statement, 2, "float");
                // Every float is exactly representable as a double, so narrowing it again in
                // ReadRowValue gives back the same value.
                sqlite3_bind_double(statement, 4, *real);
            } else {
                BindText(statement, 2, "string");
                BindText(statement, 5, std::get<std::string>(*value));
            }
        }
        if (std::string error = Run(statement, "writing key \"" + key + "\""); !error.empty())
            return error;
    }
    return {};
}

std::string SqlitePrefsStore::Database::Run(sqlite3_stmt* statement, std::string_view what) {
    const int rc = sqlite3_step(statement);
    // The message is taken before the reset, while it still describes this step.
    std::string error = rc == SQLITE_DONE ? std::string() : Error(what);
    sqlite3_reset(statement);
    // A reset keeps the bound values. Without clearing them, a string written after an int would
    // carry the old number along in int_value.
    sqlite3_clear_bindings(statement);
    return error;
}

SqlitePrefsStore::SqlitePrefsStore(Log& log, fs::path file)
    : PrefsStore(log), file_(std::move(file)) {}

// The base destructor stops the thread as well, but it runs after this class's members are gone,
// and a batch still being written uses database_ and file_.
SqlitePrefsStore::~SqlitePrefsStore() { StopWriterThread(); }

// Gives a store even when connecting fails. Such a store works from memory and answers false to
// persistent().
std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::Open(const fs::path& saveDir, Log& log,
                                                         std::string_view vfsName) {
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(log, saveDir / kFileName));
    store->Connect(saveDir, std::string(vfsName));
    return store;
}

// A null database_ is the one sign of a store that saves nothing; each failing path in Connect
// leaves it null.
bool SqlitePrefsStore::persistent() const { return database_ != nullptr; }

// Takes the folder, then the lock, then the file, falling back from writable to read-only to
// memory only. Values reach the working copy only after an attempt has fully succeeded, so a
// half-read file contributes nothing.
void SqlitePrefsStore::Connect(const fs::path& saveDir, const std::string& vfsName) {
    if (!EnsureFolder(saveDir)) return;
    // Locked before the database is touched, so a file another game is using is never opened or
    // moved aside.
    lock_ = SaveFolderLock::Take(saveDir);
    if (!lock_) {
        heldElsewhere_ = true;
        log().Error("prefs: " +
                    SaveFolderLock::HeldElsewhere(saveDir).value_or(
                        "another game holds the save folder " + saveDir.string()) +
                    "; nothing was read from it and nothing will be saved to it");
        return;
    }
    // Each attempt starts with a new connection and drops it on failure, so the file is closed
    // before it is moved aside or opened another way.
    const auto attempt = [&](Values& values, std::vector<std::string>& skipped,
                             Access access = Access::ReadWrite) {
        database_ = std::make_unique<Database>();
        Outcome outcome = database_->Open(file_, vfsName, access);
        if (outcome.verdict == Verdict::Ready)
            outcome = database_->Validate(access == Access::ReadWrite);
        if (outcome.verdict == Verdict::Ready) outcome = database_->ReadAll(values, skipped);
        if (outcome.verdict != Verdict::Ready) database_.reset();
        return outcome;
    };
    Values values;
    std::vector<std::string> skipped;
    Outcome outcome = attempt(values, skipped);
    // One retry only: the bad file is out of the way and the second attempt creates a new
    // database. If that is again no store, the error below ends the opening.
    if (outcome.verdict == Verdict::NotAStore) {
        if (!MoveAsideBadFile(outcome.reason)) return;
        values.clear();
        skipped.clear();
        outcome = attempt(values, skipped);
    }
    // The save may be fine on a disk or folder that cannot be written: play the player's progress.
    std::string readOnlyReason;
    for (Access access : {Access::ReadOnly, Access::Immutable}) {
        // A file that is absent has nothing to read, and a successful attempt ends the loop
        // because the verdict is then Ready.
        if (outcome.verdict != Verdict::Unusable || !Exists(file_)) break;
        readOnlyReason = outcome.reason;
        values.clear();
        skipped.clear();
        // A failed read-only attempt does not replace outcome, so the error reported later gives
        // the reason from the writable attempt.
        if (Outcome readOnly = attempt(values, skipped, access); readOnly.verdict == Verdict::Ready)
            outcome = readOnly;
    }
    if (outcome.verdict != Verdict::Ready) {
        log().Error("prefs: cannot use " + file_.string() + " (" + outcome.reason +
                    "); preferences are kept in memory only and will not be saved this session");
        return;
    }
    for (const std::string& key : skipped)
        log().Warning("prefs: " + file_.string() + ": skipped key \"" + key +
                      "\", its row holds no readable value of its type");
    for (auto& [key, value] : values) LoadStoredValue(key, std::move(value));
    // Asked of the connection itself, because SQLite can open a write-protected file read-only
    // even when writing was requested. In that case readOnlyReason is empty.
    if (database_->readOnly()) {
        log().Warning(
            "prefs: " + file_.string() + " can be read but not written" +
            (readOnlyReason.empty() ? std::string(" (read-only)") : " (" + readOnlyReason + ")") +
            "; your progress is loaded and plays on, but nothing will be saved this session");
        // The values are already in the working copy. From here WriteChanges accepts batches
        // without writing them, so flushes do not fail and log over and over.
        database_.reset();
        return;
    }
    // Comes last because the thread uses database_ without a lock; from here on nothing else may
    // replace it or run statements on it.
    StartWriterThread();
}

bool SqlitePrefsStore::EnsureFolder(const fs::path& saveDir) {
    std::error_code error;
    fs::create_directories(saveDir, error);
    // An existing folder is no error. A path that exists as something else is turned into one
    // here.
    if (!error && !fs::is_directory(saveDir, error))
        error = std::make_error_code(std::errc::not_a_directory);
    if (!error) return true;
    log().Error("prefs: cannot create the save folder " + saveDir.string() + " (" +
                error.message() +
                "); preferences are kept in memory only and will not be saved this session");
    return false;
}

// Expects the database to be closed already. The file is renamed within its own folder, so the
// player's data is kept and no copying is needed.
bool SqlitePrefsStore::MoveAsideBadFile(const std::string& reason) {
    const fs::path aside = FreeAsideName(file_.parent_path());
    std::error_code error;
    fs::rename(file_, aside, error);
    // A WAL left under the old name would sit beside the new database created there, and the moved
    // file would lack its latest commits. After a first error the remaining moves are skipped.
    for (const char* suffix : kCompanionSuffixes) {
        const fs::path companion(file_.string() + suffix);
        if (!error && Exists(companion))
            fs::rename(companion, fs::path(aside.string() + suffix), error);
    }
    if (error) {
        log().Error("prefs: " + file_.string() + " is not a readable preferences store (" + reason +
                    ") and moving it to " + aside.string() + " failed (" + error.message() +
                    "); preferences are kept in memory only and will not be saved this session");
        return false;
    }
    log().Warning("prefs: " + file_.string() + " is not a readable preferences store (" + reason +
                  "); moved it to " + aside.string() + " and starting with empty preferences");
    return true;
}

// An empty result counts as landed, so a store in memory only reports its flushes as successful.
// Otherwise the text ends up in the base class's warning, and the batch is kept for a retry.
std::string SqlitePrefsStore::WriteChanges(const Changes& changes) {
    if (!database_) return {};  // in memory only: opening already said that nothing is saved
    if (std::string error = database_->Write(changes); !error.empty())
        return "could not write " + file_.string() + ": " + error +
               "; the transaction was rolled back";
    return {};
}

}  // namespace engine
