// A field naming an asset of one kind, and what reflection knows of each kind.
#pragma once

#include <filesystem>
#include <string>
#include <utility>

namespace engine {

// A kind of named asset as reflection sees it: the word messages use ("sprite"), the folder under
// the asset root that holds such files ("sprites") and the file extensions that count, separated
// by spaces (".png").
struct AssetKind {
    const char* kind;
    const char* folder;
    const char* extensions;
    const char* systemFolder;  // searched when the asset folder lacks the name; nullptr: none
};

// A field naming an asset of kind `Kind` (a tag type with kKind, kFolder and kExtensions; see
// AssetKinds.h). Scene data writes the asset's name ("coin"); loading checks that the asset exists
// and fills in the file it resolves to. Loading the content is the business of the module that
// uses it. An empty name is none.
template <class Kind>
class AssetRef {
public:
    static constexpr AssetKind kAssetKind{Kind::kKind, Kind::kFolder, Kind::kExtensions,
                                          Kind::kSystemFolder};

    AssetRef() = default;
    AssetRef(std::string name, std::filesystem::path path)
        : name_(std::move(name)), path_(std::move(path)) {}

    const std::string& name() const { return name_; }
    const std::filesystem::path& path() const { return path_; }
    explicit operator bool() const { return !name_.empty(); }
    friend bool operator==(const AssetRef&, const AssetRef&) = default;

private:
    std::string name_;
    std::filesystem::path path_;
};

}  // namespace engine
