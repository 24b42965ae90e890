// The layout of one UI element: anchors, pivot, anchored position and size in canvas units.
#include "engine/ui/RectTransform.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

// Computes each element's screen frame from its chain of parents and caches the result. A request
// with a new stamp reaches Layout, which checks the link to the parent element or canvas, asks
// that one for its frame under the same stamp, and places this element inside it. Placement is
// skipped while neither the inputs nor the parent's revision have changed. The caches are mutable
// and written from const methods, so even a plain read changes state.
ENGINE_REFLECT(RectTransform) {
    r.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

namespace {
bool SameObject(Object::Handle a, Object::Handle b) {
    return a.slot == b.slot && a.generation == b.generation;
}
}  // namespace

// A new element may become the nearest ancestor of elements already linked past it, and a freed
// one may still be pointed to, so both make every cached link stale.
RectTransform::RectTransform() { NoteStructureChange(); }
RectTransform::~RectTransform() { NoteStructureChange(); }

// Retraces the walk that Relink recorded. The version is compared first because a freed
// RectTransform or Canvas moves it, and parentRect_ and linkCanvas_ must not be followed after
// that.
bool RectTransform::LinkValid() const {
    if (linkVersion_ != structureVersion_) return false;
    const Transform* at =
        gameObject().transform().parent();  // inline, unlike Component::transform()
    if (at != linkParent_) return false;
    if (!at) return true;
    for (const Object::Handle& expected : linkFurther_) {
        at = at->parent();
        if (!at || !SameObject(at->gameObject().handle(), expected)) return false;
    }
    // A walk that found nothing ended at a root; if that root has since gained a parent, there may
    // be a canvas above it.
    return !linkReachedRoot_ || at->parent() == nullptr;
}

void RectTransform::Relink() const {
    linkFurther_.clear();
    parentRect_ = nullptr;
    linkCanvas_ = gameObject().GetComponent<Canvas>();
    ownCanvas_ = linkCanvas_ != nullptr;
    linkReachedRoot_ = false;
    linkVersion_ = structureVersion_;
    const Transform* at = gameObject().transform().parent();
    linkParent_ = at;
    if (ownCanvas_) return;
    for (; at; at = at->parent()) {
        const GameObject& object = at->gameObject();
        // The direct parent is left out because linkParent_ holds it; LinkValid starts there and
        // takes one step up for each handle.
        if (at != gameObject().transform().parent()) linkFurther_.push_back(object.handle());
        // The canvas is looked up first, so an object with both components links as a canvas. A
        // failed lookup leaves linkCanvas_ null for the parentRect_ case.
        if ((linkCanvas_ = object.GetComponent<Canvas>())) return;
        if ((parentRect_ = object.GetComponent<RectTransform>())) return;
    }
    linkReachedRoot_ = true;
}

// Writes frame_ member by member: building a UiFrame and copying it in stalls on store forwarding.
void RectTransform::PlaceIn(const UiFrame& parent) const {
    // With a parent spanning -100 to 100 in x, anchors 0 and 1, sizeDelta -20 and pivot 0.5, the
    // region is 200 wide, the element 180, its local range -90 to 90, and its pivot sits at 0 plus
    // anchoredPosition.x.
    const glm::vec2 parentSize = parent.local.size();
    const glm::vec2 low = parent.local.min + anchorMin * parentSize;
    const glm::vec2 high = parent.local.min + anchorMax * parentSize;
    const glm::vec2 size = high - low + sizeDelta;
    frame_.canvas = parent.canvas;
    frame_.local = UiRect::Spanning(-pivot * size, (glm::vec2(1.0f) - pivot) * size);
    frame_.origin = parent.ToScreen(low + (high - low) * pivot + anchoredPosition);
    frame_.parentScale = parent.scale;
    frame_.scale = parent.scale * placement_.scale;
    frame_.screen =
        UiRect::Spanning(frame_.ToScreen(frame_.local.min), frame_.ToScreen(frame_.local.max));
    // Children compare this revision in Place, so a new one makes them place themselves again.
    frame_.revision = UiFrame::NewRevision();
}

// Most passes find nothing changed; comparing the inputs is cheaper than placing again.
void RectTransform::Place(const UiFrame& parent) const {
    const glm::vec3 scale = gameObject().transform().localScale();
    const Placement now{anchorMin, anchorMax,          pivot,          anchoredPosition,
                        sizeDelta, {scale.x, scale.y}, parent.revision};
    if (now == placement_) return;
    placement_ = now;
    PlaceIn(parent);
}

const UiFrame& RectTransform::Layout(std::uint64_t stamp) const {
    if (!LinkValid()) {
        Relink();
        // Nothing cached under the former parent may be reused, and the new revision passes the
        // reset on to the children.
        placement_ = {};
        frame_ = UiFrame{};
        frame_.revision = UiFrame::NewRevision();
    }
    if (ownCanvas_) frame_ = linkCanvas_->FrameAt(stamp);
    else if (parentRect_) Place(parentRect_->FrameAt(stamp));
    else if (linkCanvas_) Place(linkCanvas_->FrameAt(stamp));
    frameStamp_ = stamp;
    return frame_;
}

// Every getter starts a pass of its own to see the latest changes. Code that reads many elements
// should share one stamp through FrameAt instead.
UiRect RectTransform::ScreenRect() const { return FrameAt(NewLayoutStamp()).screen; }
UiRect RectTransform::rect() const { return FrameAt(NewLayoutStamp()).local; }
glm::vec2 RectTransform::screenPosition() const { return FrameAt(NewLayoutStamp()).origin; }
Canvas* RectTransform::canvas() const { return FrameAt(NewLayoutStamp()).canvas; }

// Turns the pixel offset into parent units: at a parent scale of 2, moving the pivot from 100 to
// 150 adds 25 to anchoredPosition. An axis with zero parent scale is left alone, which avoids
// dividing by zero.
void RectTransform::SetScreenPosition(glm::vec2 pixels) {
    const UiFrame& f = FrameAt(NewLayoutStamp());
    if (ownCanvas_ || !f.canvas) return;
    const glm::vec2 offset = pixels - f.origin;
    if (f.parentScale.x != 0) anchoredPosition.x += offset.x / f.parentScale.x;
    if (f.parentScale.y != 0) anchoredPosition.y += offset.y / f.parentScale.y;
}

}  // namespace engine
