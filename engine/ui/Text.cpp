/*
 * Turns a string with optional markup into positioned, coloured glyph quads and caches them until
 * an input changes. A layout runs in fixed steps: BuildItems decodes the text and resolves tags
 * into one styled item per character, BreakLines groups item indices into lines, PlaceGlyphs
 * positions them for the alignment, and Recolor applies the tint last. The setters only store
 * values and mark the caches stale; the work happens in the const getters, through mutable
 * members. preferredWidth and Rebuild fill the same item and line buffers, so a width measurement
 * makes the next GetLayout build them again.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace detail {

// One character of the text after the markup is taken out, with the style it is drawn in.
struct TextItem {
    char32_t codepoint = 0;
    const Font* font = nullptr;
    float fontSize = 0.0f;
    float advance = 0.0f;
    Color color;
    // Tells a colour set by a tag from the unused default in `color`; without it Recolor could not
    // know which glyphs follow the text's tint.
    bool ownColor = false;
};

// A half-open range of item indices. What a break swallows, a '\n' or the spaces around a wrap,
// lies between one line's end and the next line's begin.
struct TextLine {
    int begin = 0;
    int end = 0;
    float width = 0.0f;
    // The largest item size on the line, or the text's base size when the line is empty. Line
    // height and baseline are both taken from it.
    float fontSize = 0.0f;
};

}  // namespace detail

namespace {

using detail::TextItem;
using detail::TextLine;

// Limit of open tags for each kind separately. An opening tag past it is refused by Apply and so
// appears as text.
constexpr int kMaxTagDepth = 16;
// Longest content between the brackets that is tried as a tag. The longest form Apply accepts,
// "color=#rrggbbaa", has 15 characters.
constexpr std::size_t kMaxTagLength = 24;

// Decodes one code point and moves `i` past it. The caller must make sure `i` is inside the text;
// at least one byte is consumed even for bad input, so a loop over the text ends.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i++);
    int extra = lead < 0x80           ? 0
                : (lead >> 5) == 0x6  ? 1
                : (lead >> 4) == 0xE  ? 2
                : (lead >> 3) == 0x1E ? 3
                                      : -1;
    if (extra < 0) {
        return U'\uFFFD';
    }
    // Keeps the payload bits of the lead byte: 5, 4 or 3 of them for 1, 2 or 3 extra bytes. For C3
    // A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 gives U+00E9.
    char32_t codepoint = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is left unread, so it is decoded afresh as the start
        // of the next character.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) {
            return U'\uFFFD';
        }
        codepoint = (codepoint << 6) | (byte(i++) & 0x3F);
    }
    return codepoint;
}

// Accepts exactly 6 or 8 hex digits, in either case, and leaves `color` untouched on failure.
bool ParseHexColor(std::string_view hex, Color& color) {
    if (hex.size() != 6 && hex.size() != 8) {
        return false;
    }
    std::uint32_t value = 0;
    for (char c : hex) {
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0) {
            return false;
        }
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    if (hex.size() == 6) {
        color = Color::FromHex(value);
    } else {
        // With 8 digits the lowest byte is the alpha: "ff000080" splits into 0xff0000 and 0x80 /
        // 255, about 0.5.
        color = Color::FromHex(value >> 8, static_cast<float>(value & 0xFF) / 255.0f);
    }
    return true;
}

// Takes one to four decimal digits, so the result is at most 9999 and cannot overflow. Zero is
// refused by the return value, although `size` has been written by then.
bool ParseSize(std::string_view digits, float& size) {
    if (digits.empty() || digits.size() > 4) {
        return false;
    }
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    size = static_cast<float>(value);
    return value > 0;
}

// The style as the markup opens and closes tags. A tag that does not parse, or a closing tag
// with nothing open, is not markup and is drawn as written.
class StyleStack {
public:
    // Slot 0 holds the style outside all tags and is never popped. Bold, colour and size each have
    // their own depth, so tags of different kinds may overlap without nesting properly.
    explicit StyleStack(float baseSize) { sizes_[0] = baseSize; }

    int bold() const { return bold_; }
    float size() const { return sizes_[sizeDepth_]; }
    bool hasColor() const { return colorDepth_ > 0; }
    Color color() const { return colors_[colorDepth_]; }

    bool Apply(std::string_view tag) {
        if (tag == "b") {
            // The increment yields a non-zero count, so the expression is true exactly when the
            // tag was taken. The closing tags below use a comma for the same purpose, because a
            // count that drops to zero would read as false.
            return bold_ < kMaxTagDepth && ++bold_;
        }
        if (tag == "/b") {
            return bold_ > 0 && (--bold_, true);
        }
        if (tag == "/color") {
            return colorDepth_ > 0 && (--colorDepth_, true);
        }
        if (tag == "/size") {
            return sizeDepth_ > 0 && (--sizeDepth_, true);
        }
        if (tag.starts_with("color=#") && colorDepth_ < kMaxTagDepth) {
            Color parsed;
            if (ParseHexColor(tag.substr(7), parsed)) {
                colors_[++colorDepth_] = parsed;
                return true;
            }
        }
        if (tag.starts_with("size=") && sizeDepth_ < kMaxTagDepth) {
            float parsed = 0.0f;
            if (ParseSize(tag.substr(5), parsed)) {
                sizes_[++sizeDepth_] = parsed;
                return true;
            }
        }
        return false;
    }

private:
    int bold_ = 0;
    int colorDepth_ = 0;
    int sizeDepth_ = 0;
    std::array<Color, kMaxTagDepth + 1> colors_{};
    std::array<float, kMaxTagDepth + 1> sizes_{};
};

// The markup tag starting at `i` (a '<'), without its brackets; empty when there is none.
std::string_view TagAt(std::string_view text, std::size_t i) {
    std::size_t close = text.find('>', i + 1);
    // The length check also stops a lone '<' from pairing with a '>' much further on in the text.
    if (close == std::string_view::npos || close - i - 1 > kMaxTagLength) {
        return {};
    }
    return text.substr(i + 1, close - i - 1);
}

void BuildItems(std::string_view text, const Font* regular, float fontSize, bool richText,
                std::vector<TextItem>& items) {
    items.clear();
    const Font* bold = Font::Bold();
    StyleStack style(fontSize);
    std::size_t i = 0;
    while (i < text.size()) {
        if (richText && text[i] == '<') {
            std::string_view tag = TagAt(text, i);
            if (!tag.empty() && style.Apply(tag)) {
                // Skips the tag and its two brackets without adding an item, which is why tags
                // take no room. A refused tag falls through, and its '<' is decoded like any other
                // character.
                i += tag.size() + 2;
                continue;
            }
        }
        char32_t codepoint = DecodeUtf8(text, i);
        // Dropping '\r' makes "\r\n" count as one line break.
        if (codepoint == U'\r') {
            continue;
        }
        // Without a bold face, bold text is drawn in the regular font instead of being lost.
        const Font* font = style.bold() > 0 && bold ? bold : regular;
        float advance = codepoint == U'\n' ? 0.0f : font->Advance(codepoint, style.size());
        items.push_back({codepoint, font, style.size(), advance, style.color(), style.hasColor()});
    }
}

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

// Measures the items in [begin, end) and appends them as a line. An empty range is valid and gives
// a blank line of width 0 at the base size.
void CloseLine(const std::vector<TextItem>& items, int begin, int end, float baseSize,
               std::vector<TextLine>& lines) {
    float size = 0.0f;
    for (int k = begin; k < end; ++k) {
        size = std::max(size, items[k].fontSize);
    }
    lines.push_back({begin, end, WidthOf(items, begin, end), size > 0.0f ? size : baseSize});
}

// Breaks at '\n' and, when a line would pass `maxWidth`, after its last space (the spaces at
// the break take no room), or before the character that does not fit when the line has no
// space. A line always keeps at least one character, so the loop moves on.
void BreakLines(const std::vector<TextItem>& items, float maxWidth, float baseSize,
                std::vector<TextLine>& lines) {
    lines.clear();
    const int count = static_cast<int>(items.size());
    if (count == 0) {
        // Empty text has no lines at all, while text ending in '\n' gets a blank last line from
        // the final CloseLine.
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
        // A space never starts a wrap; it may hang past the limit, and the next visible character
        // decides. With advances of 10 and a limit of 40, "ab cd" reaches 40 at 'c' and wraps at
        // 'd', giving "ab" and "cd".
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
            // The items from the new start up to `k` were already passed, so their width is summed
            // again; in the example that is 10 for 'c', before 'd' is added below.
            width = WidthOf(items, begin, k);
        }
        if (IsSpace(item.codepoint)) {
            lastSpace = k;
        }
        width += item.advance;
    }
    CloseLine(items, begin, count, baseSize, lines);
}

float LineHeightOf(const Font* font, float fontSize, float spacing) {
    return font->LineHeight(fontSize) * spacing;
}

}  // namespace

Text::Text() : font_(Font::Regular()) {}

// Defined here because the header only forward-declares the item and line types, and destroying
// their vectors needs the complete types.
Text::~Text() = default;

void Text::SetText(std::string_view text) {
    // Setting the same text again keeps the cached layout.
    if (text_ != text) {
        text_.assign(text);
        MarkDirty();
    }
}

void Text::SetFontSize(int size) {
    // Keeps the base size positive, which CloseLine relies on for blank lines.
    fontSize_ = std::max(size, 1);
    MarkDirty();
}

void Text::SetFont(const Font* font) {
    font_ = font;
    MarkDirty();
}

void Text::SetAlignment(TextAnchor alignment) {
    alignment_ = alignment;
    MarkDirty();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
    horizontalOverflow_ = mode;
    MarkDirty();
}

void Text::SetSupportRichText(bool support) {
    supportRichText_ = support;
    MarkDirty();
}

void Text::SetLineSpacing(float spacing) {
    lineSpacing_ = spacing;
    MarkDirty();
}

float Text::preferredWidth() const {
    if (!font_) {
        return 0.0f;
    }
    if (preferredDirty_) {
        BuildItems(text_, font_, static_cast<float>(fontSize_), supportRichText_, items_);
        BreakLines(items_, std::numeric_limits<float>::infinity(), static_cast<float>(fontSize_),
                   lines_);
        preferredWidth_ = 0.0f;
        for (const TextLine& line : lines_) {
            preferredWidth_ = std::max(preferredWidth_, line.width);
        }
        preferredDirty_ = false;
        // The items stay valid, but the lines were broken without a width limit.
        dirty_ = true;
    }
    return preferredWidth_;
}

float Text::preferredHeight() const {
    return GetLayout().height;
}

Rect Text::CurrentRect() const {
    const RectTransform* rectTransform = this->rectTransform();
    return rectTransform ? rectTransform->rect() : Rect{};
}

const TextLayout& Text::GetLayout() const {
    Rect rect = CurrentRect();
    if (dirty_ || rect != layoutRect_) {
        Rebuild(rect);
    }
    // A tint change alone needs no new layout, so a fade repaints the existing quads.
    if (layoutColor_ != color()) {
        Recolor();
    }
    return layout_;
}

void Text::Rebuild(const Rect& rect) const {
    // Both are set before the font check, so a text without a font also counts as up to date and
    // is not rebuilt on each call.
    layoutRect_ = rect;
    dirty_ = false;
    layout_.glyphs.clear();
    glyphItems_.clear();
    layout_.lineCount = 0;
    layout_.width = layout_.height = 0.0f;
    if (!font_) {
        return;
    }
    const float baseSize = static_cast<float>(fontSize_);
    BuildItems(text_, font_, baseSize, supportRichText_, items_);
    // A rectangle without width (or no RectTransform at all) has nothing to wrap to.
    const bool wrap = horizontalOverflow_ == HorizontalWrapMode::Wrap && rect.width > 0.0f;
    const float maxWidth = wrap ? rect.width : std::numeric_limits<float>::infinity();
    BreakLines(items_, maxWidth, baseSize, lines_);

    layout_.lineCount = static_cast<int>(lines_.size());
    for (const TextLine& line : lines_) {
        layout_.width = std::max(layout_.width, line.width);
        layout_.height += LineHeightOf(font_, line.fontSize, lineSpacing_);
    }
    PlaceGlyphs(rect);
    Recolor();
}

void Text::PlaceGlyphs(const Rect& rect) const {
    // Relies on the order of the TextAnchor values, three per row from the top: MiddleRight is 5,
    // which gives column 2 and row 1.
    const int column = static_cast<int>(alignment_) % 3;
    const int row = static_cast<int>(alignment_) / 3;
    // `top` is the upper edge of the current line and moves down, as y points up. For a rectangle
    // from 0 to 100 and a height of 40, a middle row starts at 70 and ends at 30.
    float top = row == 0   ? rect.yMax()
                : row == 1 ? rect.center().y + layout_.height * 0.5f
                           : rect.yMin() + layout_.height;
    for (const TextLine& line : lines_) {
        float x = column == 0   ? rect.xMin()
                  : column == 1 ? rect.center().x - line.width * 0.5f
                                : rect.xMax() - line.width;
        float baseline = top - font_->Ascent(line.fontSize) * lineSpacing_;
        for (int k = line.begin; k < line.end; ++k) {
            const TextItem& item = items_[k];
            float box[4];
            item.font->GlyphBox(item.codepoint, item.fontSize, box);
            if (box[2] > box[0] && box[3] > box[1]) {
                Rect quad{x + box[0], baseline + box[1], box[2] - box[0], box[3] - box[1]};
                layout_.glyphs.push_back({item.codepoint, item.font, item.fontSize, quad, {}, {}});
                // Must grow in step with `glyphs`: entry g names the item behind glyph g, and
                // Recolor depends on that pairing because items without ink have no glyph.
                glyphItems_.push_back(k);
            }
            x += item.advance;
        }
        top -= LineHeightOf(font_, line.fontSize, lineSpacing_);
    }
}

// A <color> tag gives its own red, green and blue but still fades with the text's alpha, so a
// screen fading out takes its coloured words with it.
void Text::Recolor() const {
    const Color tint = color();
    for (std::size_t g = 0; g < layout_.glyphs.size(); ++g) {
        const TextItem& item = items_[glyphItems_[g]];
        layout_.glyphs[g].color =
            item.ownColor ? Color{item.color.r, item.color.g, item.color.b, item.color.a * tint.a}
                          : tint;
    }
    layoutColor_ = tint;
}

}  // namespace Engine
