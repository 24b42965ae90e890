// The world's colliders with their world boxes cached, each rebuilt only when its inputs change.
#include "engine/physics/ColliderSet.h"

#include <algorithm>
#include <cstring>

#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"

namespace engine {

namespace {
// How many entries ahead a query asks for the collider fields and transform it will read: they
// live in their objects, scattered over the heap, and waiting for them is much of a query's cost.
constexpr std::size_t kPrefetchAhead = 8;

// Bit for bit, eight bytes at a time and without branches: a change that reads equal as floats
// (0 to -0) merely rebuilds a box.
template <class T>
std::uint64_t Word(const T& value, std::size_t offset) {
    std::uint64_t word = 0;
    std::memcpy(&word, reinterpret_cast<const char*>(&value) + offset,
                std::min<std::size_t>(8, sizeof(T) - offset));
    return word;
}
std::uint64_t Difference(glm::vec3 a, glm::vec3 b) {
    return (Word(a, 0) ^ Word(b, 0)) | (Word(a, 8) ^ Word(b, 8));
}
std::uint64_t Difference(glm::quat a, glm::quat b) {
    return (Word(a, 0) ^ Word(b, 0)) | (Word(a, 8) ^ Word(b, 8));
}
}  // namespace

void ColliderSet::Add(BoxCollider& collider) {
    if (collider.listIndex_ != BoxCollider::kUnlisted) return;
    collider.listIndex_ = entries_.size();
    Entry entry{};
    entry.collider = &collider;
    entry.transform = &collider.transform();
    entries_.push_back(entry);
    boxes_.emplace_back();
    for (std::vector<float>* column : {&spheres_.x, &spheres_.y, &spheres_.z, &spheres_.radius})
        column->push_back(0.0f);
    Rebuild(entries_.size() - 1);
}

void ColliderSet::Remove(BoxCollider& collider) {
    const std::size_t index = collider.listIndex_;
    if (index >= entries_.size() || entries_[index].collider != &collider) return;
    Entry& entry = entries_[index];
    entry.collider = nullptr;
    staleLinks_ += entry.linkCount;
    ++holes_;
    collider.listIndex_ = BoxCollider::kUnlisted;
}

std::optional<ColliderSet::Hit> ColliderSet::Nearest(const Ray& ray, float maxDistance) {
    Compact();
    Refresh();
    MarkSpheresMet(ray, maxDistance);
    std::optional<Hit> nearest;
    float limit = maxDistance;
    for (const std::uint32_t i : candidates_) {
        const std::optional<float> distance = boxes_[i].Intersect(ray, limit);
        // Strictly nearer only: of boxes entered at the same distance the first listed wins.
        if (distance && (!nearest || *distance < limit)) {
            nearest = Hit{entries_[i].collider, *distance};
            limit = *distance;
        }
    }
    return nearest;
}

// Runs after Compact: every entry has a live collider.
void ColliderSet::Refresh() {
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kPrefetchAhead < count) {
            const Entry& ahead = entries_[i + kPrefetchAhead];
            __builtin_prefetch(&ahead.collider->center);
            __builtin_prefetch(&ahead.collider->size);
            __builtin_prefetch(ahead.transform);
            __builtin_prefetch(reinterpret_cast<const char*>(ahead.transform) + sizeof(Transform) -
                               1);
        }
        if (!IsCurrent(entries_[i])) Rebuild(i);
    }
}

// One branch-free pass the compiler can vectorise, then the passing entries in listing order.
void ColliderSet::MarkSpheresMet(const Ray& ray, float maxDistance) {
    const std::size_t count = entries_.size();
    const float* __restrict x = spheres_.x.data();
    const float* __restrict y = spheres_.y.data();
    const float* __restrict z = spheres_.z.data();
    const float* __restrict radius = spheres_.radius.data();
    const glm::vec3 o = ray.origin;
    const glm::vec3 d = ray.direction;
    meets_.resize(count);
    std::uint8_t* __restrict meets = meets_.data();
    for (std::size_t i = 0; i < count; ++i) {
        const float tx = x[i] - o.x, ty = y[i] - o.y, tz = z[i] - o.z, r = radius[i];
        const float along = tx * d.x + ty * d.y + tz * d.z;
        // Measured from the nearest point of the ray itself, not from its backward extension.
        const float nearest = along > 0.0f ? along : 0.0f;
        const float px = tx - d.x * nearest, py = ty - d.y * nearest, pz = tz - d.z * nearest;
        meets[i] = (r >= 0.0f) & (along >= -r) & (along - r <= maxDistance) &
                   (px * px + py * py + pz * pz <= r * r);
    }
    candidates_.resize(count);
    std::size_t met = 0;
    for (std::size_t i = 0; i < count; ++i) {
        candidates_[met] = static_cast<std::uint32_t>(i);
        met += meets[i];
    }
    candidates_.resize(met);
}

ColliderSet::Pose ColliderSet::PoseOf(const Transform& t) {
    return Pose{t.parent(), t.localPosition(), t.localRotation(), t.localScale()};
}

bool ColliderSet::IsCurrent(const Entry& entry) const {
    const BoxCollider& collider = *entry.collider;
    if ((Difference(entry.shape.center, collider.center) |
         Difference(entry.shape.size, collider.size)) != 0)
        return false;
    // Each link's parent is checked before the next link is read, so a link left behind by a
    // re-parenting is never followed to an ancestor that may be gone.
    const Link* link = &links_[entry.firstLink];
    for (std::uint32_t i = 0; i < entry.linkCount; ++i, ++link) {
        const Transform& t = *link->transform;
        const Pose& was = link->pose;
        const std::uint64_t moved = Difference(t.localPosition(), was.localPosition) |
                                    Difference(t.localRotation(), was.localRotation) |
                                    Difference(t.localScale(), was.localScale);
        if ((moved != 0) | (t.parent() != was.parent)) return false;
    }
    return true;
}

void ColliderSet::Rebuild(std::size_t index) {
    Entry& entry = entries_[index];
    const BoxCollider& collider = *entry.collider;
    const Transform& transform = *entry.transform;
    std::uint32_t depth = 0;
    for (const Transform* t = &transform; t; t = t->parent()) ++depth;
    if (depth != entry.linkCount) {
        staleLinks_ += entry.linkCount;
        entry.firstLink = static_cast<std::uint32_t>(links_.size());
        entry.linkCount = depth;
        links_.resize(links_.size() + depth);
    }
    Link* link = &links_[entry.firstLink];
    for (const Transform* t = &transform; t; t = t->parent(), ++link) *link = Link{t, PoseOf(*t)};

    entry.shape = Shape{collider.center, collider.size};
    const OrientedBox box =
        OrientedBox::Make(transform.TransformPoint(collider.center), transform.rotation(),
                          collider.size, transform.lossyScale());
    boxes_[index] = box;
    spheres_.x[index] = box.center.x;
    spheres_.y[index] = box.center.y;
    spheres_.z[index] = box.center.z;
    spheres_.radius[index] = box.IsFinite() ? box.boundingRadius : -1.0f;
}

void ColliderSet::Compact() {
    if (holes_ == 0 && staleLinks_ <= links_.size() / 2) return;
    std::size_t kept = 0;
    std::vector<Link> links;
    links.reserve(links_.size() - staleLinks_);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry entry = entries_[i];
        if (!entry.collider) continue;
        const auto from = links_.begin() + entry.firstLink;
        entry.firstLink = static_cast<std::uint32_t>(links.size());
        links.insert(links.end(), from, from + entry.linkCount);
        entry.collider->listIndex_ = kept;
        entries_[kept] = entry;
        boxes_[kept] = boxes_[i];
        for (std::vector<float>* column : {&spheres_.x, &spheres_.y, &spheres_.z, &spheres_.radius})
            (*column)[kept] = (*column)[i];
        ++kept;
    }
    entries_.resize(kept);
    boxes_.resize(kept);
    for (std::vector<float>* column : {&spheres_.x, &spheres_.y, &spheres_.z, &spheres_.radius})
        column->resize(kept);
    links_ = std::move(links);
    holes_ = 0;
    staleLinks_ = 0;
}

}  // namespace engine
