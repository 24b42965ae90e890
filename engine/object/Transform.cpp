// Where a scene object is: local position, rotation and scale, and its place in the hierarchy.
#include "engine/object/Transform.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "engine/object/Euler.h"
#include "engine/object/Fault.h"
#include "engine/object/GameObject.h"
#include "engine/world/World.h"

namespace engine {

namespace {

// Stores position, rotation and scale relative to the parent and works out world values on demand
// by following parent_ links, so moving a parent needs no update of its descendants. World setters
// convert back through the parent and store only local values. Each link is held twice, as parent_
// and in the parent's children_, and SetParent changes both sides together.
constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};

// Below this cosine of the pitch the yaw and roll axes coincide; the read-back then puts the whole
// turn about the vertical into the yaw and reports no roll.
glm::quat NormalisedOrIdentity(glm::quat q) {
    const float length = glm::length(q);
    // Written as a negated test so that a NaN length also falls back to identity, along with zero
    // and infinity.
    if (!(length > 0.0f) || !std::isfinite(length)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return q / length;
}

// A zero scale axis flattens the space; the inverse reads 0 along it instead of dividing by zero.
glm::vec3 DivideScale(glm::vec3 v, glm::vec3 scale) {
    glm::vec3 out{0.0f};
    // With v (4, 6, 2) and scale (2, 0, 1) this gives (2, 0, 2).
    for (int i = 0; i < 3; ++i) out[i] = scale[i] == 0.0f ? 0.0f : v[i] / scale[i];
    return out;
}

// A unit vector perpendicular to `forward`, built from the first usable hint.
glm::vec3 PerpendicularTo(glm::vec3 forward, std::initializer_list<glm::vec3> hints) {
    for (glm::vec3 hint : hints) {
        // Removing the part of the hint along `forward` leaves the perpendicular part. Hints
        // almost parallel to `forward` leave too little to normalise and are passed over.
        // `forward` must be a unit vector for this to hold.
        const glm::vec3 rejected = hint - forward * glm::dot(hint, forward);
        if (glm::dot(rejected, rejected) > 1e-8f) return glm::normalize(rejected);
    }
    // No hint was usable. The axis crossed with is one `forward` is not close to, so the product
    // cannot vanish.
    return glm::abs(forward.x) < 0.9f ? glm::normalize(glm::cross(forward, kRight))
                                      : glm::normalize(glm::cross(forward, kUp));
}

// Gives the list's size when the item is not in it.
template <class T>
std::size_t IndexOf(const std::vector<T*>& list, const T* item) {
    return static_cast<std::size_t>(std::find(list.begin(), list.end(), item) - list.begin());
}

}  // namespace

void Transform::SetLocalRotation(glm::quat q) { localRotation_ = NormalisedOrIdentity(q); }

glm::vec3 Transform::localEulerAngles() const {
    // The exact comparison holds while the rotation is still the one made from eulerSet_, which
    // avoids rounding from a decomposition: a yaw set to -90 reads back as exactly 270. A rotation
    // changed by other means fails the comparison and is decomposed.
    return localRotation_ == eulerSetFor_ ? eulerSet_ : RotationToEuler(localRotation_);
}

void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    localRotation_ = EulerToRotation(degrees);
    const std::optional<glm::vec3> readBack = EulerReadBackOf(degrees);
    // A zero quaternion never equals a unit rotation, so it turns the remembered angles off. A
    // pitch of 95 degrees takes this path, as its cosine is negative.
    eulerSetFor_ = readBack ? localRotation_ : glm::quat(0.0f, 0.0f, 0.0f, 0.0f);
    if (readBack) eulerSet_ = *readBack;
}

glm::vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

// Local rotations are unit quaternions, so the chain is normalised once, at the end.
glm::quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    glm::quat q = localRotation_;
    // Each ancestor multiplies on the left, because its rotation applies after those below it.
    for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
    return NormalisedOrIdentity(q);
}

glm::vec3 Transform::lossyScale() const {
    // Multiplies axis by axis and ignores rotations between the levels, so it is only approximate
    // when a rotated child sits under an unevenly scaled parent.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(glm::vec3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(glm::quat world) {
    const glm::quat q = NormalisedOrIdentity(world);
    // The inverse of a unit rotation is its conjugate.
    localRotation_ = parent_ ? NormalisedOrIdentity(glm::conjugate(parent_->rotation()) * q) : q;
}

glm::vec3 Transform::eulerAngles() const { return RotationToEuler(rotation()); }

void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(EulerToRotation(degrees)); }

glm::vec3 Transform::forward() const { return rotation() * kForward; }
glm::vec3 Transform::up() const { return rotation() * kUp; }
glm::vec3 Transform::right() const { return rotation() * kRight; }

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
    const glm::vec3 offset = target - position();
    // A target within about a millionth of a unit gives no usable direction, so the rotation stays
    // as it is.
    if (glm::dot(offset, offset) < 1e-12f) return;
    const glm::vec3 forwardAxis = glm::normalize(offset);
    glm::vec3 rightAxis = glm::cross(worldUp, forwardAxis);
    if (glm::dot(rightAxis, rightAxis) > 1e-8f) {
        rightAxis = glm::normalize(rightAxis);
    } else {
        // Looking along the up axis: keep the current heading by keeping the right axis.
        rightAxis = PerpendicularTo(forwardAxis, {right(), rotation() * kUp});
    }
    const glm::vec3 upAxis = glm::cross(forwardAxis, rightAxis);
    // The matrix columns are the images of x, y and z, matching kRight, kUp and kForward.
    SetRotation(glm::quat_cast(glm::mat3(rightAxis, upAxis, forwardAxis)));
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    // Scale, then rotation, then translation. Unrotated, at position (1, 0, 0) with scale 2, the
    // local point (1, 0, 0) lands on (3, 0, 0).
    const glm::vec3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    const glm::vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    // Undoes TransformPoint's steps in reverse order, after the ancestors' own have been undone:
    // (3 - 1) / 2 gives back 1.
    return DivideScale(glm::inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

glm::vec3 Transform::TransformDirection(glm::vec3 local) const { return rotation() * local; }

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    if (newParent) {
        // IsChildOf counts the transform itself, so this also refuses parenting an object to
        // itself. Both checks come before any change, so a Fault leaves the hierarchy as it was.
        if (newParent->IsChildOf(*this))
            throw Fault("cannot parent '" + owner_.path() + "' under '" + newParent->owner_.path() +
                        "': an object cannot be its own ancestor");
        if (&newParent->owner_.world() != &owner_.world())
            throw Fault("cannot parent '" + owner_.path() + "' under '" + newParent->owner_.path() +
                        "': they belong to different worlds");
    }
    // Taken while the old parent is still linked, since world values are derived through it.
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();

    Transform* oldParent = parent_;
    if (oldParent) oldParent->DetachChild(this);
    if (newParent) newParent->AttachChild(this);

    // Without keepWorld the local values stay and the object moves with its new parent's space.
    if (keepWorld) {
        localScale_ = newParent ? DivideScale(worldScale, newParent->lossyScale()) : worldScale;
        SetRotation(worldRotation);
        SetPosition(worldPosition);
    }
    // Reported last, when both the links and the pose are final.
    owner_.world().OnReparented(owner_, oldParent);
}

Transform* Transform::Find(std::string_view path) const {
    // Descends one name per pass, looking only at direct children: "A/B" finds child A, then B
    // under it. Among children sharing a name the first wins, and a missing name ends the search
    // with null.
    const Transform* current = this;
    while (current) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* child : current->children_)
            if (child->owner_.name() == name) {
                next = child;
                break;
            }
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

std::size_t Transform::siblingIndex() const {
    if (parent_) return IndexOf(parent_->children_, this);
    // A root has no parent list, so its place comes from the world's roots.
    return IndexOf(owner_.world().roots(), &owner_);
}

void Transform::AttachChild(Transform* child) {
    children_.push_back(child);
    child->parent_ = this;
}

void Transform::DetachChild(Transform* child) {
    std::erase(children_, child);
    // Cleared only if it still points here, so a child already attached elsewhere keeps its new
    // parent.
    if (child->parent_ == this) child->parent_ = nullptr;
}

}  // namespace engine
