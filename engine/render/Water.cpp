// A sea surface drawn over the opaque world, coloured by the depth of water behind it.
#include "engine/render/Water.h"

namespace engine {

ENGINE_REFLECT(Water) {
    r.Field("size", &Water::size)
        .Field("deepColour", &Water::deepColour)
        .Field("shallowColour", &Water::shallowColour)
        .Field("foamColour", &Water::foamColour)
        .Field("shallowDepth", &Water::shallowDepth)
        .Field("waveAmplitude", &Water::waveAmplitude)
        .Field("waveLength", &Water::waveLength)
        .Field("waveSpeed", &Water::waveSpeed);
}

}  // namespace engine
