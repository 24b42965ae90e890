#include "app/SaveCommands.h"

#include <stdlib.h>

#include <charconv>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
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
        if (!error) fs::permissions(scratch.path() / name, fs::perms::owner_read | fs::perms::owner_write, error);
        if (error) {
            read.problem = "cannot read " + (saveDir / name).string() + " (" + error.message() + ")";
            return read;
        }
    }
    engine::Log log;
    log.SetEchoToStderr(false);
    auto store = engine::SqlitePrefsStore::Open(scratch.path(), log);
    if (std::string complaint = FirstComplaint(log); !complaint.empty()) {
        read.problem = InFolder(complaint, scratch.path(), saveDir) + "; left untouched";
        return read;
    }
    read.values = store->values();
    return read;
}

std::string ValueText(const engine::PrefsStore::Value& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return "int " + std::to_string(*i);
    if (const auto* f = std::get_if<float>(&value)) {
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, *f).ptr;
        return "float " + std::string(buffer, end);
    }
    std::string quoted = "string \"";
    for (char c : std::get<std::string>(value)) {
        if (c == '"' || c == '\\') quoted += '\\';
        if (c == '\n') {
            quoted += "\\n";
            continue;
        }
        quoted += c;
    }
    return quoted + "\"";
}

bool ValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
        i += length;
    }
    return true;
}

std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return std::nullopt;
    std::ostringstream text;
    text << stream.rdbuf();
    if (stream.bad()) return std::nullopt;
    return text.str();
}

bool WriteFileWhole(const fs::path& file, const std::string& text) {
    const fs::path partial = file.string() + ".partial";
    {
        std::ofstream stream(partial, std::ios::binary | std::ios::trunc);
        if (!stream || !(stream << text) || !stream.flush()) return false;
    }
    std::error_code error;
    fs::rename(partial, file, error);
    if (error) fs::remove(partial, error);
    return !error;
}

// Applies `values` as the store's whole content in one flush; false (with why) if it did not land.
bool ReplaceStore(const fs::path& saveDir, const engine::PrefsStore::Values& values, std::string& why) {
    engine::Log log;
    log.SetEchoToStderr(false);
    auto store = engine::SqlitePrefsStore::Open(saveDir, log);
    if (!store->persistent()) {
        why = FirstComplaint(log);
        return false;
    }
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

int SaveCommands::Show() {
    const StoreRead read = ReadStore(saveDir_);
    if (!read.problem.empty()) return Refuse(read.problem, 2);
    if (read.values.empty()) err_ << "island save: " << saveDir_.string() << " holds no saved keys\n";
    for (const auto& [key, value] : read.values) out_ << key << " " << ValueText(value) << "\n";
    return 0;
}

int SaveCommands::Export(const fs::path& file) {
    const StoreRead read = ReadStore(saveDir_);
    if (!read.problem.empty()) return Refuse(read.problem, 2);
    for (const auto& [key, value] : read.values) {
        const auto* text = std::get_if<std::string>(&value);
        if (!ValidUtf8(key) || (text && !ValidUtf8(*text)))
            return Refuse("key \"" + key + "\" holds bytes that are not UTF-8 text; nothing exported", 2);
    }
    const std::string text = FormatSaveExport(read.values);
    if (file == "-") {
        out_ << text;
        return 0;
    }
    if (!WriteFileWhole(file, text)) return Refuse("cannot write " + file.string(), 1);
    out_ << "exported " << read.values.size() << " keys to " << file.string() << "\n";
    return 0;
}

int SaveCommands::Import(const fs::path& file) {
    if (auto busy = engine::SaveFolderLock::HeldElsewhere(saveDir_)) return Refuse(*busy + "; nothing imported", 2);
    const StoreRead read = ReadStore(saveDir_);
    if (!read.problem.empty()) return Refuse(read.problem, 2);
    const std::optional<std::string> text = ReadFile(file);
    if (!text) return Refuse("cannot read " + file.string(), 2);
    const SaveExportParse parse = ParseSaveExport(*text);
    if (!parse.ok()) {
        for (const std::string& error : parse.errors) err_ << "island save: " << file.string() << ": " << error << "\n";
        return Refuse("nothing imported; the save is unchanged", 2);
    }
    std::string why;
    if (!ReplaceStore(saveDir_, parse.entries, why)) return Refuse("import failed, the save is unchanged: " + why, 1);
    out_ << "imported " << parse.entries.size() << " keys into " << saveDir_.string() << "\n";
    return 0;
}

int SaveCommands::Reset(bool yes) {
    if (auto busy = engine::SaveFolderLock::HeldElsewhere(saveDir_)) return Refuse(*busy + "; nothing erased", 2);
    const StoreRead read = ReadStore(saveDir_);
    if (!read.problem.empty()) return Refuse(read.problem, 2);
    if (!read.fileExists) {
        out_ << saveDir_.string() << " holds no save; nothing to reset\n";
        return 0;
    }
    if (!yes) {
        out_ << "Erase all " << read.values.size() << " saved keys in " << saveDir_.string()
             << "? Type yes to confirm: " << std::flush;
        std::string answer;
        if (!std::getline(in_, answer) || answer != "yes") {
            out_ << "reset cancelled; the save is unchanged\n";
            return 1;
        }
    }
    std::string why;
    if (!ReplaceStore(saveDir_, {}, why)) return Refuse("reset failed, the save is unchanged: " + why, 1);
    out_ << "erased " << read.values.size() << " keys in " << saveDir_.string() << "\n";
    return 0;
}
