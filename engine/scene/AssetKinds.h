// The kinds of named assets fields may hold: sprites, audio clips, fonts and models.
#pragma once

#include "engine/scene/AssetRef.h"

namespace engine {

// The kinds of named assets that fields may hold: a field of type SpriteRef names a file in
// <assets>/sprites/ by its stem ("coin" for sprites/coin.png), and so on. Fonts are looked for in
// <assets>/fonts/ first, then among the system's TrueType fonts (Debian's font packages, such as
// fonts-quicksand for the game's display font "Quicksand-Bold"): a font shipped in the asset
// folder wins over the system's, and one found in neither is a load problem naming both places.
struct SpriteAsset {
    static constexpr const char* kKind = "sprite";
    static constexpr const char* kFolder = "sprites";
    static constexpr const char* kExtensions = ".png";
    static constexpr const char* kSystemFolder = nullptr;
};

struct AudioClipAsset {
    static constexpr const char* kKind = "audio clip";
    static constexpr const char* kFolder = "sounds";
    static constexpr const char* kExtensions = ".wav";
    static constexpr const char* kSystemFolder = nullptr;
};

struct FontAsset {
    static constexpr const char* kKind = "font";
    static constexpr const char* kFolder = "fonts";
    static constexpr const char* kExtensions = ".ttf";
    static constexpr const char* kSystemFolder = "/usr/share/fonts/truetype";
};

struct ModelAsset {
    static constexpr const char* kKind = "model";
    static constexpr const char* kFolder = "models";
    static constexpr const char* kExtensions = ".glb";
    static constexpr const char* kSystemFolder = nullptr;
};

using SpriteRef = AssetRef<SpriteAsset>;
using AudioClipRef = AssetRef<AudioClipAsset>;
using FontRef = AssetRef<FontAsset>;
using ModelRef = AssetRef<ModelAsset>;

}  // namespace engine
