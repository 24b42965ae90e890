// PNG pictures as GL textures, loaded on first use with their colour premultiplied by alpha.
#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::sdl {

// A picture as a GL texture, with its size in pixels.
struct TextureInfo {
    unsigned texture = 0;
    int width = 0;
    int height = 0;
};

// PNG pictures as GL textures of the current context, loaded on first use and kept until the
// cache goes. Texels are stored with their colour multiplied by their alpha (so that filtering
// never bleeds the colour of transparent texels into an edge) and mipmapped (pictures are drawn
// smaller than they are made). Each file also has a silhouette: the same alpha in white, for flat
// tinted shapes, made the first time it is asked for. A file that does not load gives texture 0
// every time and is listed once in takeFailures(). Also made here: White() (one white texel, for
// untextured triangles) and SoftDot() (a round spot fading to its edge, for particles). Needs a
// current GL context for its whole life. Not copyable.
class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    const TextureInfo& Get(const std::filesystem::path& path) { return Load(path, false).normal; }
    const TextureInfo& Silhouette(const std::filesystem::path& path) {
        return Load(path, true).silhouette;
    }
    unsigned White() const { return white_; }
    unsigned SoftDot() const { return softDot_; }
    // Messages for files that failed since the last call, each file once.
    std::vector<std::string> takeFailures();

private:
    struct Entry {
        TextureInfo normal;
        TextureInfo silhouette;
    };
    // The file's entry, with its picture made, and its silhouette too when asked for: most
    // pictures never show as silhouettes, so theirs are not made until one is.
    Entry& Load(const std::filesystem::path& path, bool silhouette);
    // The file's picture as a texture, or in white; texture 0 (and a failure listed) when the
    // file does not load.
    TextureInfo Make(const std::string& file, bool silhouette);

    std::unordered_map<std::string, Entry> entries_;
    std::vector<std::string> failures_;
    unsigned white_ = 0;
    unsigned softDot_ = 0;
};

}  // namespace engine::sdl
