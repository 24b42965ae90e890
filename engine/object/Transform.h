// Where a scene object is: local position, rotation and scale, and its place in the hierarchy.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class GameObject;

// Where a scene object is: local position, rotation and scale relative to its parent, and its
// place in the hierarchy (parent and ordered children).
// Axes: y is up, +z forward, +x right; a positive yaw turns +z toward +x. Euler angles are degrees,
// applied z, then x, then y; read back, each lies in [0, 360), pitch from the [-90, 90] branch
// (so 180, 0, 0 reads back as 0, 180, 180); at pitch ±90 the turn about the vertical reads back
// as yaw with roll 0.
// World values are derived from the parent chain on every call; nothing is cached, so a value
// read after any change of any ancestor is always current.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    // Local values.
    glm::vec3 localPosition() const { return localPosition_; }
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalPosition(glm::vec3 p) { localPosition_ = p; }
    void SetLocalRotation(glm::quat q);
    void SetLocalScale(glm::vec3 s) { localScale_ = s; }
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);

    // World values.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void SetPosition(glm::vec3 world);
    void SetRotation(glm::quat world);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);

    glm::vec3 forward() const;
    glm::vec3 up() const;
    glm::vec3 right() const;
    // Turns the object so that its forward axis points at `target` (world), keeping `up` as close
    // to the world up as possible. A target at the object's own position changes nothing; a target
    // straight along `worldUp` keeps the current right axis, so the heading stays.
    void LookAt(glm::vec3 target, glm::vec3 worldUp = {0, 1, 0});
    void Translate(glm::vec3 worldOffset) { SetPosition(position() + worldOffset); }

    glm::vec3 TransformPoint(glm::vec3 local) const;
    // Along an axis whose scale is 0 the result reads 0.
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 TransformDirection(glm::vec3 local) const;

    // Hierarchy.
    Transform* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    Transform& child(std::size_t index) const { return *children_.at(index); }
    const std::vector<Transform*>& children() const { return children_; }
    // Re-parents this object (nullptr: to the scene root). With `keepWorld` the world position,
    // rotation and scale stay as they were; otherwise the local values stay. The object goes
    // last among its new siblings; its current parent changes nothing. Making an object its own
    // ancestor, or a child of another world's object, is refused (a Fault).
    void SetParent(Transform* newParent, bool keepWorld = true);
    // The descendant at a relative path of child names ("Slot1/Ring"), or nullptr.
    Transform* Find(std::string_view path) const;
    // True for `ancestor` itself and for every object below it.
    bool IsChildOf(const Transform& ancestor) const;
    std::size_t siblingIndex() const;

private:
    friend class World;
    // The child-list edits; both keep the child's parent link in step with the list.
    void AttachChild(Transform* child);
    void DetachChild(Transform* child);

    GameObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    // The angles last set through SetLocalEulerAngles and the rotation they made: while the
    // rotation is still that one, they are what reading it back gives, with no decomposition.
    glm::quat eulerSetFor_{0.0f, 0.0f, 0.0f, 0.0f};  // no rotation: none set
    glm::vec3 eulerSet_{0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
