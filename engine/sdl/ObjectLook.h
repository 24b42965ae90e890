#pragma once

#include <glm/mat4x4.hpp>

#include "engine/object/Colour.h"
#include "engine/render/Shape.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace engine::sdl {

// What the renderer shows of an object's Animator state while the shapes carry no animation of
// their own: walking bobs the object and all below it, carrying holds a tray (with two hands) out
// at the object's "Stack" point. Shared by the passes that walk the scene, so that a label over a
// walking customer bobs with it.
class ObjectLook {
public:
    // The object's local matrix under `parent`.
    static glm::mat4 Matrix(const Transform& transform, const glm::mat4& parent);
    // `matrix` as the object's state moves it.
    static glm::mat4 Posed(const GameObject& object, const glm::mat4& matrix);
    // Calls `draw(kind, model, colour)` for each unit shape of the tray a carrying object holds.
    template <typename Draw>
    static void Tray(const GameObject& object, const glm::mat4& matrix, Draw&& draw) {
        glm::mat4 hold;
        if (!TrayAt(object, matrix, hold)) return;
        draw(ShapeKind::Box, TrayMatrix(hold), kTray);
        for (float side : {-1.0f, 1.0f}) draw(ShapeKind::Sphere, HandMatrix(hold, side), kHand);
    }

private:
    static bool TrayAt(const GameObject& object, const glm::mat4& matrix, glm::mat4& hold);
    static glm::mat4 TrayMatrix(const glm::mat4& hold);
    static glm::mat4 HandMatrix(const glm::mat4& hold, float side);

    static constexpr Colour kTray{0.96f, 0.87f, 0.70f, 1.0f};
    static constexpr Colour kHand{1.0f, 0.84f, 0.65f, 1.0f};
};

}  // namespace engine::sdl
