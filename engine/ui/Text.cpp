#include "engine/ui/Text.h"

namespace engine {

ENGINE_REFLECT(Text) {
    r.Field("text", &Text::text)
        .Field("colour", &Text::colour)
        .Field("fontSize", &Text::fontSize)
        .Field("font", &Text::font)
        .Field("alignment", &Text::alignment)
        .Field("raycastTarget", &Text::raycastTarget);
}

}  // namespace engine
