#pragma once

#include "engine/scene/AssetRef.h"

namespace engine {

// The kinds of named assets that fields may hold: a field of type SpriteRef names a file in
// <assets>/sprites/ by its stem ("coin" for sprites/coin.png), and so on.
struct SpriteAsset {
    static constexpr const char* kKind = "sprite";
    static constexpr const char* kFolder = "sprites";
    static constexpr const char* kExtensions = ".png";
};

struct AudioClipAsset {
    static constexpr const char* kKind = "audio clip";
    static constexpr const char* kFolder = "sounds";
    static constexpr const char* kExtensions = ".wav";
};

struct FontAsset {
    static constexpr const char* kKind = "font";
    static constexpr const char* kFolder = "fonts";
    static constexpr const char* kExtensions = ".ttf";
};

struct ModelAsset {
    static constexpr const char* kKind = "model";
    static constexpr const char* kFolder = "models";
    static constexpr const char* kExtensions = ".glb";
};

using SpriteRef = AssetRef<SpriteAsset>;
using AudioClipRef = AssetRef<AudioClipAsset>;
using FontRef = AssetRef<FontAsset>;
using ModelRef = AssetRef<ModelAsset>;

}  // namespace engine
