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
