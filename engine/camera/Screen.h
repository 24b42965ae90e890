// The screen's size in pixels and its safe area, clear of notches and home-indicator bands.
#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "engine/world/WorldService.h"

namespace engine {

class World;

// A rectangle of the screen in pixels, origin bottom-left.
struct ScreenArea {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
};

// The size of the screen in pixels: the window's, or headless the configured size (portrait
// 1080 x 1920 unless set). Pointer positions and camera conversions use it.
//
// The safe area is the part of the screen that no notch, camera cut-out or home-indicator band
// covers, where the HUD must stay. A platform that knows its insets sets it; otherwise a portrait
// screen taller than 16:9 is taken for a tall phone with a notch: the top kNotchBand and the bottom
// kHomeBand of its height are left out. Any other screen is safe all over.
class Screen : public WorldService {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;
    static constexpr float kNotchBand = 0.045f;
    static constexpr float kHomeBand = 0.02f;

    explicit Screen(World&) {}
    int width() const { return width_; }
    int height() const { return height_; }
    float aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }
    void SetSize(int width, int height) {
        width_ = width > 0 ? width : 1;
        height_ = height > 0 ? height : 1;
    }

    ScreenArea safeArea() const {
        const glm::vec2 size(static_cast<float>(width_), static_cast<float>(height_));
        if (platformSafeArea_) return *platformSafeArea_;
        if (size.y * 9.0f <= size.x * 16.0f + 0.5f) return {glm::vec2(0.0f), size};
        return {{0.0f, size.y * kHomeBand}, {size.x, size.y * (1.0f - kNotchBand)}};
    }
    // The platform's insets as a rectangle; none: the rule above.
    void SetPlatformSafeArea(std::optional<ScreenArea> area) { platformSafeArea_ = area; }

private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    std::optional<ScreenArea> platformSafeArea_;
};

}  // namespace engine
