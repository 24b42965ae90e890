// The `island save` commands over the saved game in one save folder.
#include "app/SaveCommands.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <iostream>
#include <optional>
#include <system_error>
#include <variant>

#include "app/SaveExport.h"
#include "engine/log/Log.h"
#include "engine/prefs/SaveFolderLock.h"
#include "engine/prefs/SqlitePrefsStore.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kStoreFile = "prefs.db";
constexpr const char* kStoreFiles[] = {"prefs.db", "prefs.db-wal", "prefs.db-journal"};

// What the save folder holds, read without touching it: either its values or why it is unusable.
struct StoreRead {
    engine::PrefsStore::Values values;
    bool fileExists = false;
    std::string problem;
    std::string damage;  // what the game would find wrong with the store, when it is damaged
    bool folderMissing = false;
    bool damaged = false;  // the game would move the store aside and start empty
};

// A private temporary folder, removed with everything in it when this goes out of scope.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "island-save-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string FirstComplaint(const engine::Log& log) {
    for (const auto& line : log.lines())
        if (line.level != engine::LogLevel::Info) return line.text;
    return {};
}

// The store's complaint about the copy, told of the real folder and without the repair it did.
std::string InFolder(std::string complaint, const fs::path& scratch, const fs::path& saveDir) {
    for (std::size_t at; (at = complaint.find(scratch.string())) != std::string::npos;)
        complaint.replace(at, scratch.string().size(), saveDir.string());
    if (complaint.rfind("prefs: ", 0) == 0) complaint.erase(0, 7);
    for (const char* repair : {"; moved it", "; preferences are kept", " and moving it"})
        if (std::size_t at = complaint.find(repair); at != std::string::npos) complaint.erase(at);
    return complaint;
}

// Opens a copy of the store files, so the store's own repair (moving a bad file aside) happens
// to the copy and the folder stays exactly as it was.
StoreRead ReadStore(const fs::path& saveDir) {
    StoreRead read;
    std::error_code error;
    if (!fs::is_directory(saveDir, error)) {
        read.problem = "the save folder " + saveDir.string() + " does not exist";
        read.folderMissing = true;
        return read;
    }
    read.fileExists = fs::exists(saveDir / kStoreFile, error);
    if (!read.fileExists) return read;
    ScratchDir scratch;
    if (scratch.path().empty()) {
        read.problem = "cannot make a temporary folder to read " + (saveDir / kStoreFile).string();
        return read;
    }
    for (const char* name : kStoreFiles) {
        if (!fs::exists(saveDir / name, error)) continue;
        fs::copy_file(saveDir / name, scratch.path() / name, error);
        if (!error)
            fs::permissions(scratch.path() / name, fs::perms::owner_read | fs::perms::owner_write,
                            error);
        if (error) {
            read.problem =
                "cannot read " + (saveDir / name).string() + " (" + error.message() + ")";
            return read;
        }
    }
    engine::Log log;
    log.SetEchoToStderr(false);
    auto store = engine::SqlitePrefsStore::Open(scratch.path(), log);
    if (std::string complaint = FirstComplaint(log); !complaint.empty()) {
        const std::string said = InFolder(complaint, scratch.path(), saveDir);
        read.problem = said + "; left untouched";
        for (const auto& entry : fs::directory_iterator(scratch.path(), error))
            read.damaged |= entry.path().filename().string().rfind("prefs.corrupt-", 0) == 0;
        if (read.damaged) read.damage = said;
        return read;
    }
    read.values = store->values();
    return read;
}

std::string ValueText(const engine::PrefsStore::Value& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return "int " + std::to_string(*i);
    if (const auto* f = std::get_if<float>(&value)) {
        char buffer[32];
        auto* const end = std::to_chars(buffer, buffer + sizeof buffer, *f).ptr;
        return "float " + std::string(buffer, end);
    }
    return "string \"" + EscapedText(std::get<std::string>(value)) + "\"";
}

// The file's text, read no further than the limit: a file past it is refused before it fills
// memory.
std::optional<std::string> ReadFile(const fs::path& file, std::string& why) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        why = "cannot read " + file.string();
        return std::nullopt;
    }
    std::string text;
    char chunk[1 << 16];
    while (stream.read(chunk, sizeof chunk) || stream.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(stream.gcount()));
        if (text.size() > kMaxSaveFileBytes) {
            why = file.string() + " is larger than the " + std::to_string(kMaxSaveFileBytes >> 20) +
                  " MiB a save export may be; nothing imported, the save is unchanged";
            return std::nullopt;
        }
    }
    if (stream.bad()) {
        why = "cannot read " + file.string();
        return std::nullopt;
    }
    return text;
}

// Writes the file under a fresh temporary name beside it and renames that over it, so a write that
// fails leaves neither a partial file nor a changed one.
bool WriteFileWhole(const fs::path& file, const std::string& text) {
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::string partial = (folder / ("." + file.filename().string() + ".partial-XXXXXX")).string();
    const int fd = mkstemp(partial.data());
    if (fd < 0) return false;
    // mkstemp makes the file private; the export gets the permissions of any new file.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    bool written = true;
    for (std::size_t done = 0; written && done < text.size();) {
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        written = wrote > 0;
        if (written) done += static_cast<std::size_t>(wrote);
    }
    written = fsync(fd) == 0 && written;
    written = close(fd) == 0 && written;
    std::error_code error;
    if (written) fs::rename(partial, file, error);
    if (!written || error) {
        fs::remove(partial, error);
        return false;
    }
    return true;
}

// Whether `file` is the store or lies in the save folder: an export there could overwrite the
// save it is a copy of, and would sit beside the store the game moves files around in.
bool InSaveFolder(const fs::path& file, const fs::path& saveDir) {
    std::error_code missing;  // a store file that does not exist is not the file
    for (const char* name : kStoreFiles)
        if (fs::equivalent(file, saveDir / name, missing)) return true;
    std::error_code error;
    fs::path folder = fs::weakly_canonical(fs::absolute(saveDir, error), error).lexically_normal();
    if (folder.filename().empty()) folder = folder.parent_path();
    const fs::path target =
        fs::weakly_canonical(fs::absolute(file, error), error).lexically_normal();
    if (error) return false;
    const auto [end, unused] =
        std::mismatch(folder.begin(), folder.end(), target.begin(), target.end());
    return end == folder.end();
}

// Applies `values` as the store's whole content in one flush; false (with why) if it did not land.
// Opening the store is the game's own: a damaged one is moved aside first, and `note` says where.
bool ReplaceStore(const fs::path& saveDir, const engine::PrefsStore::Values& values,
                  std::string& why, std::string& note) {
    engine::Log log;
    log.SetEchoToStderr(false);
    auto store = engine::SqlitePrefsStore::Open(saveDir, log);
    if (!store->persistent()) {
        why = FirstComplaint(log);
        return false;
    }
    note = FirstComplaint(log);
    if (note.rfind("prefs: ", 0) == 0) note.erase(0, 7);
    store->DeleteAll();
    for (const auto& [key, value] : values) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) store->SetInt(key, *i);
        if (const auto* f = std::get_if<float>(&value)) store->SetFloat(key, *f);
        if (const auto* s = std::get_if<std::string>(&value)) store->SetString(key, *s);
    }
    if (store->Flush()) return true;
    why = FirstComplaint(log);
    return false;
}

}  // namespace

SaveCommands::SaveCommands(fs::path saveDir, std::istream& in, std::ostream& out, std::ostream& err)
    : saveDir_(std::move(saveDir)), in_(in), out_(out), err_(err) {}

int SaveCommands::Refuse(const std::string& message, int exitCode) {
    err_ << "island save: " << message << "\n";
    return exitCode;
}

bool SaveCommands::Replace(const engine::PrefsStore::Values& values, const char* doing) {
    std::string why, note;
    const bool replaced = ReplaceStore(saveDir_, values, why, note);
    if (!note.empty()) err_ << "island save: " << note << "\n";
    if (!replaced) Refuse(std::string(doing) + " failed, the save is unchanged: " + why, 1);
    return replaced;
}

int SaveCommands::Show() {
    const StoreRead read = ReadStore(saveDir_);
    if (!read.problem.empty()) return Refuse(read.problem, 2);
    if (read.values.empty())
        err_ << "island save: " << saveDir_.string() << " holds no saved keys\n";
    for (const auto& [key, value] : read.values)
        out_ << EscapedText(key) << " " << ValueText(value) << "\n";
    return 0;
}

int SaveCommands::Export(const fs::path& file) {
    if (file != "-" && InSaveFolder(file, saveDir_))
        return Refuse(file.string() + " is inside the save folder " + saveDir_.string() +
                          "; export to a file outside it",
                      2);
    const StoreRead read = ReadStore(saveDir_);
    if (!read.problem.empty()) return Refuse(read.problem, 2);
    for (const auto& [key, value] : read.values) {
        const auto* text = std::get_if<std::string>(&value);
        std::string bad = NotPlainText(key);
        if (bad.empty() && text) bad = NotPlainText(*text);
        if (!bad.empty())
            return Refuse("key \"" + EscapedText(key) + "\" holds " + bad +
                              ", which an import refuses; nothing exported",
                          2);
    }
    const std::string text = FormatSaveExport(read.values);
    if (file == "-") {
        out_ << text;
        return 0;
    }
    if (!WriteFileWhole(file, text))
        return Refuse("cannot write " + file.string() + "; nothing written", 1);
    out_ << "exported " << read.values.size() << " keys to " << file.string() << "\n";
    return 0;
}

int SaveCommands::Import(const fs::path& file, bool replaceDamaged) {
    if (auto busy = engine::SaveFolderLock::HeldElsewhere(saveDir_))
        return Refuse(*busy + "; nothing imported", 2);
    const StoreRead read = ReadStore(saveDir_);
    if (!read.problem.empty() && !read.folderMissing && !(read.damaged && replaceDamaged))
        return Refuse(
            read.problem + (read.damaged ? " (--replace-damaged moves it aside and imports)" : ""),
            2);
    std::string why;
    const std::optional<std::string> text = ReadFile(file, why);
    if (!text) return Refuse(why, 2);
    const SaveExportParse parse = ParseSaveExport(*text);
    if (!parse.ok()) {
        for (const std::string& error : parse.errors)
            err_ << "island save: " << file.string() << ": " << error << "\n";
        return Refuse("nothing imported; the save is unchanged", 2);
    }
    if (!Replace(parse.entries, "import")) return 1;
    out_ << "imported " << parse.entries.size() << " keys into " << saveDir_.string() << "\n";
    return 0;
}

int SaveCommands::Reset(bool yes) {
    if (auto busy = engine::SaveFolderLock::HeldElsewhere(saveDir_))
        return Refuse(*busy + "; nothing erased", 2);
    const StoreRead read = ReadStore(saveDir_);
    if (!read.problem.empty() && !read.damaged) return Refuse(read.problem, 2);
    if (!read.fileExists) {
        out_ << saveDir_.string() << " holds no save; nothing to reset\n";
        return 0;
    }
    if (!yes) {
        if (read.damaged)
            out_ << "The save is damaged: " << read.damage
                 << ". Move it aside and start an empty save?";
        else
            out_ << "Erase all " << read.values.size() << " saved keys in " << saveDir_.string()
                 << "?";
        out_ << " Type yes to confirm: " << std::flush;
        std::string answer;
        if (!std::getline(in_, answer) || answer != "yes") {
            out_ << "reset cancelled; the save is unchanged\n";
            return 1;
        }
    }
    if (!Replace({}, "reset")) return 1;
    if (read.damaged) out_ << "started an empty save in " << saveDir_.string() << "\n";
    else out_ << "erased " << read.values.size() << " keys in " << saveDir_.string() << "\n";
    return 0;
}
