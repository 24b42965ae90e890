// The files under one asset root: scene and prefab text, and named assets indexed by stem.
#include "engine/scene/AssetLibrary.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

namespace {
std::string Lower(std::string s) {
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the unsigned char parameter.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The path's extension keeps its dot, so entries in the list need one too: "coin.PNG" gives ".png"
// and matches ".png". A file without an extension never matches, because reading words from the
// list yields no empty candidate.
bool HasExtension(const std::filesystem::path& file, std::string_view extensions) {
    std::string ext = Lower(file.extension().string());
    std::istringstream list{std::string(extensions)};
    std::string candidate;
    while (list >> candidate)
        if (Lower(candidate) == ext) return true;
    return false;
}
}  // namespace

bool IsPlainAssetName(std::string_view name) {
    if (name.empty() || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return false;
    // Checks one '/'-separated part per turn: "ui/coin" passes as "ui" then "coin", while "/coin",
    // "ui//coin" and "ui/" each fail on an empty part.
    while (true) {
        std::size_t slash = name.find('/');
        std::string_view part = name.substr(0, slash);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        name.remove_prefix(slash + 1);
    }
}

AssetLibrary::AssetLibrary(std::filesystem::path assetDir) : root_(std::move(assetDir)) {
    std::filesystem::path normal = root_.lexically_normal();
    // A trailing slash leaves the path without a filename: "data/assets/" becomes "data/assets"
    // here, so the root name comes out as "assets".
    if (!normal.empty() && !normal.has_filename()) normal = normal.parent_path();
    rootName_ = normal.filename().string();
    if (rootName_.empty() || rootName_ == ".") rootName_ = "assets";
}

std::string AssetLibrary::Describe(const std::filesystem::path& relative) const {
    return (std::filesystem::path(rootName_) / relative).generic_string();
}

bool AssetLibrary::Exists(const std::filesystem::path& relative) const {
    std::error_code ec;
    // With an error code, a missing or unreadable path gives false instead of throwing.
    return std::filesystem::is_regular_file(root_ / relative, ec);
}

std::optional<std::string> AssetLibrary::ReadText(const std::filesystem::path& relative,
                                                  std::string& why) const {
    const std::filesystem::path file = root_ / relative;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        why = "no such file";
        return std::nullopt;
    }
    // The size is checked before anything is read, so an oversized file is never loaded; one of
    // exactly kMaxTextBytes still passes.
    std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxTextBytes) {
        why = ec ? "the file size cannot be read" : "the file is larger than 16 MiB";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A failed open shows up here as a failed stream. An empty file does not: inserting no
    // characters marks only the output stream as failed, so the result is an empty string.
    if (!in && !in.eof()) {
        why = "the file cannot be read";
        return std::nullopt;
    }
    return std::move(text).str();
}

// Find asks for the system index only when kind.systemFolder is set, as a null one cannot form a
// path. The cache key is the folder alone, so kinds with different extensions must not share a
// folder.
const AssetLibrary::Index& AssetLibrary::IndexOf(const AssetKind& kind, bool system) const {
    const std::filesystem::path folder =
        system ? std::filesystem::path(kind.systemFolder) : root_ / kind.folder;
    auto found = folders_.find(folder.string());
    if (found != folders_.end()) return found->second;
    // The entry is made before the scan, so a missing folder is remembered as an empty index and
    // files added later are not noticed. References into the map stay valid as other folders are
    // added.
    Index& index = folders_[folder.string()];
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // A missing folder sets the error code and skips the loop; an error while advancing ends the
    // walk but keeps the files found so far. The separate typeEc lets one unreadable entry be
    // passed over without stopping the rest.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code typeEc;
        if (it->is_regular_file(typeEc) && HasExtension(it->path(), kind.extensions))
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    // "sprites/coin.png" and "sprites/ui/coin.png" both land under "coin", which Find then refuses
    // as ambiguous.
    for (const auto& file : files) index[file.stem().string()].push_back(file);
    return index;
}

std::optional<std::filesystem::path> AssetLibrary::Find(const AssetKind& kind,
                                                        std::string_view name,
                                                        std::string& why) const {
    const Index* index = &IndexOf(kind, false);
    auto found = index->find(name);
    // Only a name absent from the asset folder reaches the system folder; a duplicate in the asset
    // folder fails below instead.
    if (found == index->end() && kind.systemFolder) {
        index = &IndexOf(kind, true);
        found = index->find(name);
    }
    if (found == index->end()) {
        why = "no " + std::string(kind.kind) + " named \"" + std::string(name) + "\" in " +
              Describe(kind.folder);
        if (kind.systemFolder)
            why += std::string(" or ") + kind.systemFolder +
                   " (tools/install-deps.sh installs the game's)";
        return std::nullopt;
    }
    if (found->second.size() > 1) {
        why = std::to_string(found->second.size()) + " " + kind.kind + " files are named \"" +
              std::string(name) + "\" in " + Describe(kind.folder) + "; rename all but one";
        return std::nullopt;
    }
    // An index entry is created only together with its first path, so the list is never empty
    // here.
    return found->second.front();
}

}  // namespace engine
