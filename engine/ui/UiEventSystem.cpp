// The UI's pointer: hit tests and pointer events for the primary pointer.
#include "engine/ui/UiEventSystem.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/World.h"

namespace engine {

namespace {

// An object's place in drawing order: its root's index among the scene roots, then its sibling
// index at each level down. A later path is drawn over an earlier one, a child over its parent.
std::vector<std::size_t> DrawPath(const GameObject& object, const std::vector<GameObject*>& roots) {
    // Collected from the object upwards, then reversed so that the root comes first: the second
    // child of the first root gets {0, 1}.
    std::vector<std::size_t> path;
    const Transform* at = &object.transform();
    for (; at->parent(); at = at->parent()) path.push_back(at->siblingIndex());
    const auto root = std::find(roots.begin(), roots.end(), &at->gameObject());
    // A root that is not in the list gets the index roots.size(), which sorts it after all listed
    // ones.
    path.push_back(static_cast<std::size_t>(root - roots.begin()));
    std::reverse(path.begin(), path.end());
    return path;
}

// Holds the sort keys beside the graphic, so that each path is built once and not on every
// comparison.
struct Hit {
    Graphic* graphic;
    std::int32_t sortOrder;
    std::vector<std::size_t> path;
};

// The element and its parents, innermost first.
std::vector<GameObject*> ChainFrom(GameObject* element) {
    // A null element gives an empty chain, which MoveHover takes as leaving everything and
    // ReceiverOf as having no receiver.
    std::vector<GameObject*> chain;
    for (Transform* at = element ? &element->transform() : nullptr; at; at = at->parent())
        chain.push_back(&at->gameObject());
    return chain;
}

// A handler counts only if it is also a Behaviour that is active and enabled; otherwise ReceiverOf
// goes on to the parent.
bool HasActiveHandler(const GameObject& object) {
    for (const auto& component : object.components()) {
        if (!dynamic_cast<UiPointerHandler*>(component.get())) continue;
        auto* behaviour = dynamic_cast<Behaviour*>(component.get());
        if (behaviour && behaviour->isActiveAndEnabled()) return true;
    }
    return false;
}

// Sorts the topmost hit to the front. The paths are passed in reverse, so the later one wins: a
// child at {0, 1} comes before its parent at {0}.
bool DrawnOver(const Hit& a, const Hit& b) {
    if (a.sortOrder != b.sortOrder) return a.sortOrder > b.sortOrder;
    return std::lexicographical_compare(b.path.begin(), b.path.end(), a.path.begin(), a.path.end());
}

}  // namespace

// The stored index lets Unregister find the entry without a search. The rect is cached here and
// refreshed by entries().
void UiEventSystem::Register(Graphic& graphic) {
    if (graphic.registry_) return;
    graphic.registry_ = this;
    graphic.registryIndex_ = entries_.size();
    entries_.push_back({&graphic, graphic.rectTransform()});
}

// Fills the gap with the last entry and corrects that entry's index, so entries_ is in no drawing
// order and RaycastAll has to sort. A second call, as when a disabled graphic is destroyed, finds
// registry_ null and does nothing.
void UiEventSystem::Unregister(Graphic& graphic) {
    if (graphic.registry_ != this) return;
    const std::size_t index = graphic.registryIndex_;
    entries_[index] = entries_.back();
    entries_[index].graphic->registryIndex_ = index;
    entries_.pop_back();
    graphic.registry_ = nullptr;
}

// Cached rect pointers may dangle or be missing once a RectTransform has been made or freed, so go
// through this accessor before using entry.rect.
const std::vector<UiEventSystem::Entry>& UiEventSystem::entries() const {
    if (entriesVersion_ != RectTransform::structureVersion()) {
        for (Entry& entry : entries_) entry.rect = entry.graphic->rectTransform();
        entriesVersion_ = RectTransform::structureVersion();
    }
    return entries_;
}

// An element without a rect, or whose frame has no canvas, is never hit. The cheap checks come
// before the layout.
bool UiEventSystem::Hits(const Entry& entry, glm::vec2 point, std::uint64_t stamp) {
    if (!entry.rect || !entry.graphic->raycastTarget) return false;
    const UiFrame& frame = entry.rect->FrameAt(stamp);
    return frame.canvas && frame.canvas->enabled() && frame.screen.Contains(point);
}

bool UiEventSystem::IsOverUi(glm::vec2 screenPoint) const {
    // One stamp for the whole loop means that ancestors shared by several elements are laid out
    // once.
    const std::uint64_t stamp = RectTransform::NewLayoutStamp();
    for (const Entry& entry : entries())
        if (Hits(entry, screenPoint, stamp)) return true;
    return false;
}

bool UiEventSystem::IsPointerOverUi() const {
    // A press that landed on the UI counts for its whole frame, even if a handler has since hidden
    // the element that was under the pointer.
    if (uiPressFrame_ == world_.time().frameCount()) return true;
    return IsOverUi(world_.input().PointerPosition());
}

std::vector<Graphic*> UiEventSystem::RaycastAll(glm::vec2 screenPoint) const {
    const std::uint64_t stamp = RectTransform::NewLayoutStamp();
    std::vector<Hit> hits;
    for (const Entry& entry : entries())
        if (Hits(entry, screenPoint, stamp))
            hits.push_back({entry.graphic, entry.rect->FrameAt(stamp).canvas->sortOrder,
                            DrawPath(entry.graphic->gameObject(), world_.roots())});
    std::sort(hits.begin(), hits.end(), DrawnOver);
    std::vector<Graphic*> found;
    found.reserve(hits.size());
    for (const Hit& hit : hits) found.push_back(hit.graphic);
    return found;
}

std::vector<Graphic*> UiEventSystem::ElementsUnderPointer() const {
    return RaycastAll(world_.input().PointerPosition());
}

GameObject* UiEventSystem::TopmostAt(glm::vec2 point) const {
    const std::vector<Graphic*> hits = RaycastAll(point);
    return hits.empty() ? nullptr : &hits.front()->gameObject();
}

// Turns one frame's input into events: a release that belongs to an earlier press, then a new
// press, then hover at the final position, then the release of this frame's press. A press and
// release within one frame therefore still make a click.
void UiEventSystem::OnInput(World& world) {
    const Input& input = world.input();
    const glm::vec2 at = input.PointerPosition();
    // With the pointer at rest and no button change, hover is not tested again; elements that move
    // beneath it get their enter and exit at the next input.
    if (!input.PointerDown() && !input.PointerUp() && at == lastPosition_) return;
    lastPosition_ = at;
    UiPointerEvent event{at, input.PointerPressPosition(), nullptr};
    // Down, up and still held: the pointer was released and then pressed again within the frame.
    const bool releasedFirst = input.PointerDown() && input.PointerUp() && input.PointerHeld();
    if (releasedFirst) {
        event.element = TopmostAt(at);
        Release(event);
    }
    if (input.PointerDown()) {
        // The press is tested where it happened, which may differ from the final position. Hover
        // moves there first, so an object gets its enter before its down.
        UiPointerEvent press = event;
        press.position = input.PointerPressPosition();
        press.element = TopmostAt(press.position);
        if (press.element) uiPressFrame_ = world.time().frameCount();
        MoveHover(press.element, press);
        Press(press);
    }
    // Tested again because the pointer may have moved on since the press and the handlers may have
    // changed the UI.
    event.element = TopmostAt(at);
    MoveHover(event.element, event);
    if (input.PointerUp() && !releasedFirst) Release(event);
}

// Events go to the nearest object with an active handler, so a hit on a label inside a button
// reaches the button.
GameObject* UiEventSystem::ReceiverOf(GameObject* element) const {
    for (GameObject* object : ChainFrom(element))
        if (HasActiveHandler(*object)) return object;
    return nullptr;
}

// Compares the old and new chains: objects in both get no event, so moving between two children of
// a panel does not exit the panel. Exits are sent before enters.
void UiEventSystem::MoveHover(GameObject* element, const UiPointerEvent& event) {
    const std::vector<GameObject*> now = ChainFrom(element);
    // hovered_ is replaced before any handler runs. It holds Refs, and objects that are gone by
    // the next call read as null and get no exit.
    const std::vector<Ref<GameObject>> before = std::exchange(hovered_, {now.begin(), now.end()});
    const auto wasHovered = [&before](GameObject* object) {
        return std::any_of(before.begin(), before.end(),
                           [object](const Ref<GameObject>& r) { return r == object; });
    };
    for (const Ref<GameObject>& left : before)
        if (GameObject* object = left.get();
            object && std::find(now.begin(), now.end(), object) == now.end())
            Send(*object, Kind::Exit, event);
    for (GameObject* object : now)
        if (!wasHovered(object)) Send(*object, Kind::Enter, event);
}

void UiEventSystem::Press(const UiPointerEvent& event) {
    GameObject* receiver = ReceiverOf(event.element);
    // Set even when null, so a press on empty space leaves no earlier receiver waiting for a
    // release.
    pressed_ = receiver;
    if (receiver) Send(*receiver, Kind::Down, event);
}

// The up event goes to the object that took the press, wherever the pointer is now. A click needs
// the same receiver, not the same element: pressing a button's label and letting go on its
// background still clicks.
void UiEventSystem::Release(const UiPointerEvent& event) {
    GameObject* pressed = std::exchange(pressed_, nullptr).get();
    if (!pressed) return;
    Send(*pressed, Kind::Up, event);
    if (ReceiverOf(event.element) == pressed) Send(*pressed, Kind::Click, event);
}

void UiEventSystem::Send(GameObject& target, Kind kind, const UiPointerEvent& event) {
    // Both tables are indexed by Kind, so their order must match its enumerators.
    static constexpr std::string_view kHooks[] = {"OnPointerEnter", "OnPointerExit",
                                                  "OnPointerDown", "OnPointerUp", "OnPointerClick"};
    static constexpr void (UiPointerHandler::*kCalls[])(const UiPointerEvent&) = {
        &UiPointerHandler::OnPointerEnter, &UiPointerHandler::OnPointerExit,
        &UiPointerHandler::OnPointerDown, &UiPointerHandler::OnPointerUp,
        &UiPointerHandler::OnPointerClick};
    // A handler may add components to the object; collect before calling.
    std::vector<std::pair<Behaviour*, UiPointerHandler*>> handlers;
    for (const auto& component : target.components())
        if (auto* handler = dynamic_cast<UiPointerHandler*>(component.get()))
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()))
                handlers.emplace_back(behaviour, handler);
    const auto index = static_cast<std::size_t>(kind);
    for (const auto& [behaviour, handlerFound] : handlers) {
        // Checked just before each call, since an earlier handler in the list may have disabled
        // this one or deactivated the object.
        if (!behaviour->isActiveAndEnabled()) continue;
        UiPointerHandler* handler =
            handlerFound;  // clang 14 lambdas cannot capture structured bindings
        world_.CallGuarded(*behaviour, kHooks[index], [&] { (handler->*kCalls[index])(event); });
    }
}

}  // namespace engine
