#include "engine/ui/SpritePainter.h"

namespace Engine {

std::string SpriteKey(std::string_view name, std::initializer_list<std::string> parameters) {
    std::string key = BakeKey({"sprite", name});
    for (const std::string& parameter : parameters) {
        key += "/" + parameter;
    }
    return key;
}

}  // namespace Engine
