#pragma once

#include <vector>

#include "engine/ui/RichText.h"

namespace Engine::detail {

// The items [begin, end) of one line, the width of their advances and the largest font size
// among them (the text's own size for an empty line).
struct TextLine {
    int begin = 0;
    int end = 0;
    float width = 0.0f;
    float fontSize = 0.0f;
};

// The lines of `items` into `lines`: a break at each '\n' and, when a line would pass
// `maxWidth`, after its last space (the spaces at the break take no room), or before the
// character that does not fit when the line has no space. A line always keeps at least one
// character. An empty text has no line.
void BreakLines(const std::vector<TextItem>& items, float maxWidth, float baseSize,
                std::vector<TextLine>& lines);

}  // namespace Engine::detail
