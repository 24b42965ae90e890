// The puff of smoke a crate gives off as it opens, shared by the slot crates and the worker crates.
#pragma once

#include "engine/object/Ref.h"
#include "engine/render/ParticleEffect.h"

// Plays a copy of `smoke` a metre above `crate` for five seconds; no effect, no puff.
void PuffCrateSmoke(const engine::Behaviour& crate,
                    const engine::Ref<engine::ParticleEffect>& smoke);
