#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine::sdl::software {

// A picture loaded once per file for one renderer, with its size in pixels.
struct TextureInfo {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

// PNG textures of one SDL renderer, loaded on first use and kept until the cache goes. Each file
// also has a silhouette: the same alpha with every pixel white, for flat tinted shapes. A file
// that does not load gives a null texture every time and is listed once in takeFailures().
// Pictures can also be had pre-stretched to an exact size in pixels, which the software renderer
// copies far faster than it stretches; those are dropped once unused for a few seconds of frames.
class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    const TextureInfo& Get(const std::filesystem::path& path) { return Load(path).normal; }
    const TextureInfo& Silhouette(const std::filesystem::path& path) { return Load(path).silhouette; }
    // The picture stretched to exactly width x height pixels; when `sliced`, its outer quarter
    // (of its shorter side) keeps its shape at a quarter of the shorter side of the size, so
    // rounded corners stay round.
    const TextureInfo& Sized(const std::filesystem::path& path, bool silhouette, int width, int height, bool sliced);
    // Call once per frame: forgets sized pictures not asked for lately.
    void EndFrame();
    // Messages for files that failed since the last call, each file once.
    std::vector<std::string> takeFailures();

private:
    struct Entry {
        TextureInfo normal;
        TextureInfo silhouette;
        SDL_Surface* normalPixels = nullptr;
        SDL_Surface* silhouettePixels = nullptr;
    };
    struct SizedEntry {
        TextureInfo info;
        std::uint64_t lastUsed = 0;
    };
    Entry& Load(const std::filesystem::path& path);

    SDL_Renderer* renderer_;
    std::unordered_map<std::string, Entry> entries_;
    std::unordered_map<std::string, SizedEntry> sized_;
    std::uint64_t frame_ = 0;
    std::vector<std::string> failures_;
};

}  // namespace engine::sdl::software
