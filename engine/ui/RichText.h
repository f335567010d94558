#pragma once

#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace Engine {

class Font;

namespace detail {

// One character of a text after the markup is taken out, with the style it is drawn in.
struct TextItem {
    char32_t codepoint = 0;
    const Font* font = nullptr;
    float fontSize = 0.0f;
    float advance = 0.0f;
    Color color;
    bool ownColor = false;
};

// The characters of `text` (UTF-8) in `regular` at `fontSize`, into `items`. With `richText`,
// <b>, <color=#rrggbb> (or #rrggbbaa) and <size=n>, each closed by its </tag>, style what they
// enclose and take no room; a tag that does not parse, or a closing tag with nothing open, is
// drawn as written. A '\r' is dropped; a '\n' stays, with no advance, for the line breaking.
void BuildTextItems(std::string_view text, const Font* regular, float fontSize, bool richText,
                    std::vector<TextItem>& items);

}  // namespace detail

}  // namespace Engine
