#pragma once

#include "engine/world/WorldService.h"

namespace engine {

class World;

// The size of the screen in pixels: the window's, or headless the configured size (portrait
// 1080 x 1920 unless set). Pointer positions and camera conversions use it.
class Screen : public WorldService {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    explicit Screen(World&) {}
    int width() const { return width_; }
    int height() const { return height_; }
    float aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }
    void SetSize(int width, int height) {
        width_ = width > 0 ? width : 1;
        height_ = height > 0 ? height : 1;
    }

private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
};

}  // namespace engine
