// The UI's pointer: hit tests and pointer events for the primary pointer.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/object/Ref.h"
#include "engine/ui/UiPointerHandler.h"
#include "engine/world/WorldService.h"

namespace engine {

class GameObject;
class Graphic;
class RectTransform;
class World;

// The UI's pointer: hit tests and pointer events for the primary pointer.
//
// Hits: a raycast target is an enabled Graphic with raycastTarget set, on an active object, on an
// enabled canvas, whose screen rectangle holds the point. Of several, the topmost is the one on
// the canvas with the highest sortOrder, then the one drawn last (a later sibling over an earlier
// one, a child over its parent). Every query is made afresh.
//
// Events, dispatched in the input step of each frame in which the pointer is pressed, released
// or moves (a press and a release in one frame both count, at their own positions):
// - The receiver of an element is the nearest object, from the element up through its parents,
//   with an active handler (a UiPointerHandler behaviour; UiEvents is one); every active handler
//   on that object gets the event.
// - Enter and exit follow the element under the pointer and its parents: when the topmost
//   element changes, each object that is no longer under the pointer gets exit (innermost first)
//   and each newly under it gets enter (innermost first); objects that stay (a button, while the
//   pointer moves from its icon to its label) get neither. Hover starts with the first pointer
//   event and the pointer then stays where it was last, like a mouse.
// - Down goes to the receiver of the element under the press. That receiver gets up on release,
//   wherever the pointer is then, and then click only if the release is over an element with the
//   same receiver.
// An object that is inactive or destroyed when its event comes gets none; press and hover state
// forget it.
class UiEventSystem : public WorldService {
public:
    explicit UiEventSystem(World& world) : world_(world) {}

    void OnInput(World& world) override;

    // True when a raycast target lies under the primary pointer, or when the UI took a press in
    // this frame: a button that hides itself (or its menu) on the press still keeps that press
    // from reaching the world behind it.
    bool IsPointerOverUi() const;
    bool IsOverUi(glm::vec2 screenPoint) const;
    // The raycast targets under the primary pointer / under a point, topmost first.
    std::vector<Graphic*> ElementsUnderPointer() const;
    std::vector<Graphic*> RaycastAll(glm::vec2 screenPoint) const;

    // The receiver that took the current press; none when the pointer is up.
    GameObject* pressedObject() const { return pressed_.get(); }
    std::size_t elementCount() const { return entries_.size(); }

    // Graphics register while enabled on an active object (engine: Graphic).
    void Register(Graphic& graphic);
    void Unregister(Graphic& graphic);

private:
    enum class Kind { Enter, Exit, Down, Up, Click };
    // Each registered graphic with its RectTransform, as of entriesVersion_ (the structure
    // version): a hit test then reads the graphic and its layout side by side instead of one
    // after the other, which is what its time goes on.
    struct Entry {
        Graphic* graphic;
        const RectTransform* rect;
    };
    const std::vector<Entry>& entries() const;

    static bool Hits(const Entry& entry, glm::vec2 point, std::uint64_t stamp);
    GameObject* TopmostAt(glm::vec2 point) const;
    GameObject* ReceiverOf(GameObject* element) const;
    void MoveHover(GameObject* element, const UiPointerEvent& event);
    void Press(const UiPointerEvent& event);
    void Release(const UiPointerEvent& event);
    void Send(GameObject& target, Kind kind, const UiPointerEvent& event);

    World& world_;
    mutable std::vector<Entry> entries_;
    mutable std::uint64_t entriesVersion_ = 0;
    std::vector<Ref<GameObject>> hovered_;  // the element under the pointer, then its parents
    Ref<GameObject> pressed_;
    std::optional<std::uint64_t> uiPressFrame_;  // the last frame whose press landed on UI
    glm::vec2 lastPosition_{0.0f};
};

}  // namespace engine
