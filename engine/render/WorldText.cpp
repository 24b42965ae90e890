// A text label drawn in the world at its object, such as amount labels over the island.
#include "engine/render/WorldText.h"

namespace engine {

ENGINE_REFLECT(WorldText) {
    r.Field("text", &WorldText::text)
        .Field("colour", &WorldText::colour)
        .Field("fontSize", &WorldText::fontSize)
        .Field("alignment", &WorldText::alignment)
        .Field("font", &WorldText::font);
}

}  // namespace engine
