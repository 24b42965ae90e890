// The models of one scene as built, checked against their files.
#include "app/ModelRules.h"

#include "engine/anim/Animator.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "engine/world/World.h"

// Goes through the Model components of a built scene, inactive ones included, and compares the
// names they use with what their files hold. Each finding passes through ReportOnce with a kind
// string, and a kind already in reported_ is dropped, so the line names the first object found.
// Since reported_ is never cleared, one instance serves one scene. The world and the model library
// are held by reference and must outlive it.
ModelRules::ModelRules(const engine::World& world, std::string file,
                       const std::filesystem::path& assetDir, engine::ModelLibrary& models)
    : world_(world), file_(std::move(file)), models_(models), assets_(assetDir) {}

std::vector<std::string> ModelRules::Check() {
    for (const engine::Model* model :
         world_.FindComponents<engine::Model>(engine::World::FindInactive::Include))
        CheckModel(*model);
    return problems_;
}

void ModelRules::ReportOnce(const engine::GameObject& object, const std::string& kind,
                            const std::string& what) {
    if (reported_.insert(kind).second)
        problems_.push_back(file_ + ": " + object.path() + ": " + what);
}

void ModelRules::CheckModel(const engine::Model& model) {
    if (!model.model) return;
    const engine::GameObject& object = model.gameObject();
    const std::filesystem::path& path = model.model.path();
    const std::string shown = assets_.Describe(path.lexically_relative(assets_.root()));
    const auto file = models_.Get(path);
    if (!file) {
        for (std::string failure : models_.takeFailures()) {
            // The loader names the file by its full path; the check names it from the asset folder.
            if (failure.rfind(path.string() + ": ", 0) == 0)
                failure = shown + failure.substr(path.string().size());
            ReportOnce(object, "file " + shown,
                       "Model.model \"" + model.model.name() + "\": " + failure);
        }
        // Without a loaded file there are no nodes or animations to compare with.
        return;
    }
    // An empty node name is allowed and passed over. The kind joins file and node, so the same
    // missing name in another file still gets its own line.
    if (!model.node.empty() && file->FindNode(model.node) < 0)
        ReportOnce(object, "node " + shown + " " + model.node,
                   "Model.node \"" + model.node + "\" is not a node of " + shown);
    const auto* animator = object.GetComponentInParent<engine::Animator>();
    if (!animator) return;
    // The state's name is part of the kind, so two states playing the same missing clip give two
    // lines.
    for (const engine::AnimatorState& state : animator->states)
        if (!state.clip.empty() && !file->FindAnimation(state.clip))
            ReportOnce(object, "clip " + shown + " " + state.name + " " + state.clip,
                       "Animator state \"" + state.name + "\" on " + animator->gameObject().path() +
                           " plays clip \"" + state.clip + "\", which " + shown + " does not hold");
}
