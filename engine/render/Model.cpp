// A glTF model drawn at its object: a file from the models folder, or one node of it, tinted.
#include "engine/render/Model.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/world/World.h"

namespace engine {

ENGINE_REFLECT(Model) {
    r.Field("model", &Model::model)
        .Field("node", &Model::node)
        .Field("tint", &Model::tint)
        .Field("castShadows", &Model::castShadows)
        .Field("crossFade", &Model::crossFade);
}

void Model::OnEnable() { world().Service<AnimationSystem>().Add(*this); }

void Model::OnDisable() { world().Service<AnimationSystem>().Remove(*this); }

void Model::Advance(const std::string& stateClip, float deltaSeconds) {
    if (stateClip != clip_) {
        previousClip_ = std::move(clip_);
        previousClipTime_ = clipTime_;
        clip_ = stateClip;
        clipTime_ = 0;
        fade_ = crossFade > 0 && !previousClip_.empty() ? 0.0f : 1.0f;
    }
    clipTime_ += deltaSeconds;
    if (fade_ < 1) {
        previousClipTime_ += deltaSeconds;
        fade_ = std::min(1.0f, fade_ + (crossFade > 0 ? deltaSeconds / crossFade : 1.0f));
    }
}

}  // namespace engine
