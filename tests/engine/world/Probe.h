// Test behaviours that write every lifecycle hook they receive to one shared journal.
#pragma once

#include <string>
#include <vector>

#include "engine/world/World.h"

// Behaviours that write every hook they receive to one shared journal, as "<name>.<hook>".
namespace probe {

std::vector<std::string>& Journal();

class Probe : public engine::Behaviour {
    ENGINE_CLASS(Probe);

public:
    std::string label;
    engine::Ref<engine::GameObject> other;
    engine::Ref<Probe> peer;
    std::vector<engine::Ref<engine::GameObject>> targets;
    bool throwInFrame = false;
    int frames = 0;
    void Ping() { Journal().push_back(label + ".Ping"); }

private:
    void Note(const char* hook) { Journal().push_back(label + "." + hook); }
    void OnCreate() override { Note("OnCreate"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnFirstFrame() override { Note("OnFirstFrame"); }
    void EachFrame() override;
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// The same, with an earlier execution order.
class EarlyProbe : public Probe {
    ENGINE_CLASS(EarlyProbe);
};

}  // namespace probe
