// Calls the lifecycle hooks of a world's behaviours in order, batched for loads and clones.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class Behaviour;
class GameObject;
class World;

// Calls the lifecycle hooks of a world's behaviours in the contract's order.
// Objects made inside a batch (a scene load, a clone) are held back until the batch ends; then
// every OnCreate/OnEnable of the batch runs, sorted by class execution order, ties in creation
// (scene) order. The frame lists are walked by index over a list that only grows during a frame,
// so a hook may add or destroy objects safely; destroyed behaviours leave the lists before they
// are freed.
class Lifecycle {
public:
    explicit Lifecycle(World& world) : world_(world) {}

    void BeginBatch() { ++batchDepth_; }
    void EndBatch();
    bool inBatch() const { return batchDepth_ > 0; }

    void ObjectCreated(GameObject& object);
    void BehaviourAdded(Behaviour& behaviour);
    void RefreshActive(GameObject& object);
    void EnabledChanged(Behaviour& behaviour);

    void RunPendingFirstFrames();
    void RunEachFrame();
    void RunPhysicsStep();
    void RunLate();

    // Runs OnDisable and OnDestroy over a subtree and takes its behaviours out of every list.
    void Retire(GameObject& root);
    void Compact();

private:
    void Place(GameObject& object);
    void Wake(Behaviour& behaviour);
    void Enable(Behaviour& behaviour);
    void Disable(Behaviour& behaviour);
    void RunList(std::vector<Behaviour*>& list, bool& sorted, std::string_view hook,
                 void (Behaviour::*fn)());
    void RetireTree(GameObject& object, bool disable);

    World& world_;
    int batchDepth_ = 0;
    std::vector<GameObject*> batchObjects_;
    std::vector<Behaviour*> pendingFirstFrame_;
    std::vector<Behaviour*> eachFrame_, physicsStep_, late_;
    bool eachFrameSorted_ = true, physicsSorted_ = true, lateSorted_ = true;
    bool needsCompact_ = false;
};

}  // namespace engine
