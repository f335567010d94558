/*
 * Splits styled characters into lines by filling each one greedily, in a single pass that tracks
 * the open line's first item, last space and width so far. Lines are index ranges into the
 * caller's items, so they hold only while that list stays unchanged.
 */
#include "engine/ui/LineBreaking.h"

#include <algorithm>

namespace Engine::detail {

namespace {

bool IsSpace(char32_t codepoint) {
    return codepoint == U' ' || codepoint == U'\t';
}

float WidthOf(const std::vector<TextItem>& items, int begin, int end) {
    float width = 0.0f;
    for (int k = begin; k < end; ++k) {
        width += items[k].advance;
    }
    return width;
}

void CloseLine(const std::vector<TextItem>& items, int begin, int end, float baseSize,
               std::vector<TextLine>& lines) {
    float size = 0.0f;
    for (int k = begin; k < end; ++k) {
        size = std::max(size, items[k].fontSize);
    }
    lines.push_back({begin, end, WidthOf(items, begin, end), size > 0.0f ? size : baseSize});
}

}  // namespace

void BreakLines(const std::vector<TextItem>& items, float maxWidth, float baseSize,
                std::vector<TextLine>& lines) {
    lines.clear();
    const int count = static_cast<int>(items.size());
    if (count == 0) {
        return;
    }
    int begin = 0;
    int lastSpace = -1;
    float width = 0.0f;
    for (int k = 0; k < count; ++k) {
        const TextItem& item = items[k];
        if (item.codepoint == U'\n') {
            CloseLine(items, begin, k, baseSize, lines);
            begin = k + 1;
            lastSpace = -1;
            width = 0.0f;
            continue;
        }
        // A space never triggers the break, so spaces may run past the limit. With advances of 10
        // and a limit of 45, "ab cde" breaks at d: the line is [0, 2) and the next begins at 3.
        if (width + item.advance > maxWidth && k > begin && !IsSpace(item.codepoint)) {
            int end = lastSpace >= begin ? lastSpace : k;
            int next = end;
            while (end > begin && IsSpace(items[end - 1].codepoint)) {
                --end;
            }
            while (next < count && IsSpace(items[next].codepoint)) {
                ++next;
            }
            CloseLine(items, begin, end, baseSize, lines);
            begin = next;
            lastSpace = -1;
            // Characters already passed move down with their word: c, 10 wide in that example.
            width = WidthOf(items, begin, k);
        }
        if (IsSpace(item.codepoint)) {
            lastSpace = k;
        }
        width += item.advance;
    }
    // Text ending in a newline gets its final empty line here.
    CloseLine(items, begin, count, baseSize, lines);
}

}  // namespace Engine::detail
