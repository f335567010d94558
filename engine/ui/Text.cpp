/*
 * Lays out a string as coloured glyph quads, doing the work only when a result is asked for.
 * Setters store a value and mark the layout dirty; GetLayout checks that flag and the rectangle,
 * and Rebuild then cuts the text into items, breaks them into lines, shrinks the size while best
 * fit needs it, and places the glyphs once. Colour is handled apart, so a new tint recolours the
 * existing quads without a new layout. The const getters share the items_ and lines_ buffers, so
 * code that refills them outside Rebuild must leave dirty_ set.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <limits>

#include "engine/ui/Font.h"
#include "engine/ui/LineBreaking.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"

namespace Engine {

namespace {

using detail::TextItem;
using detail::TextLine;

float LineHeightOf(const Font* font, float fontSize, float spacing) {
    return font->LineHeight(fontSize) * spacing;
}

// Scripts written without spaces, whose lines may break between any two characters.
bool BreaksAnywhere(char32_t codepoint) {
    return codepoint >= 0x2E80;
}

// Marks that close a phrase in Chinese and Japanese, which a line must not start with.
bool ClosingMark(char32_t codepoint) {
    constexpr std::u32string_view kClosing =
        U"、。，．！？：；）」』】〉》ーぁぃぅぇぉっゃゅょァィゥェォッャュョ";
    return kClosing.find(codepoint) != std::u32string_view::npos;
}

// How much smaller each try of best fit draws the text.
constexpr float kFitStep = 0.95f;

}  // namespace

// Defined here, where TextItem and TextLine are complete types: the header only declares them, and
// destroying their vectors needs the full definitions.
Text::Text() = default;

Text::~Text() = default;

void Text::SetText(std::string_view text) {
    if (text_ != text) {
        text_.assign(text);
        MarkDirty();
    }
}

void Text::SetFontSize(int size) {
    fontSize_ = std::max(size, 1);
    MarkDirty();
}

const Font* Text::font() const {
    // The flag, not a null check, tells whether a face was chosen, so after SetFont(nullptr) the
    // font stays null and the layout comes out empty.
    if (!fontSet_) {
        font_ = Font::Regular();
        fontSet_ = true;
    }
    return font_;
}

void Text::SetFont(const Font* font) {
    font_ = font;
    fontSet_ = true;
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

void Text::SetBestFit(bool on, float smallest) {
    bestFit_ = on;
    // The lower bound keeps the smallest size of best fit above zero.
    smallestShare_ = std::clamp(smallest, 0.05f, 1.0f);
    MarkDirty();
}

bool Text::fits() const {
    GetLayout();
    return fits_;
}

char32_t Text::MissingGlyph() const {
    GetLayout();
    for (const TextItem& item : items_) {
        if (item.codepoint > U' ' && item.codepoint != 0xA0 &&
            !item.font->HasGlyph(item.codepoint)) {
            return item.codepoint;
        }
    }
    return 0;
}

float Text::shownFontSize() const {
    GetLayout();
    return shownSize_;
}

float Text::preferredWidth() const {
    if (!font()) {
        return 0.0f;
    }
    // Measured at the full font size even when best fit draws smaller. The rectangle plays no
    // part, so this has a dirty flag of its own.
    if (preferredDirty_) {
        detail::BuildTextItems(text_, font(), static_cast<float>(fontSize_), supportRichText_,
                               items_);
        detail::BreakLines(items_, std::numeric_limits<float>::infinity(),
                           static_cast<float>(fontSize_), lines_);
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
    // A new colour does not set dirty_, so it is noticed here by comparing with the tint last
    // applied.
    if (layoutColor_ != color()) {
        Recolor();
    }
    return layout_;
}

void Text::Rebuild(const Rect& rect) const {
    layoutRect_ = rect;
    dirty_ = false;
    layout_.glyphs.clear();
    glyphItems_.clear();
    layout_.lineCount = 0;
    layout_.width = layout_.height = 0.0f;
    fits_ = true;
    shownSize_ = static_cast<float>(fontSize_);
    if (!font()) {
        return;
    }
    const float baseSize = static_cast<float>(fontSize_);
    const float smallest = baseSize * smallestShare_;
    float size = baseSize;
    LayOut(rect, size);
    fits_ = LinesFit(rect);
    // With size 20 and a share of 0.5 the tries run 20, 19, 18.05 and on to about 10.27, then the
    // max lands on exactly 10. The loop ends there whether or not the lines fit.
    while (bestFit_ && !fits_ && size > smallest) {
        size = std::max(smallest, size * kFitStep);
        LayOut(rect, size);
        fits_ = LinesFit(rect);
    }
    shownSize_ = size;
    PlaceGlyphs(rect);
    Recolor();
}

void Text::LayOut(const Rect& rect, float size) const {
    detail::BuildTextItems(text_, font(), size, supportRichText_, items_);
    // A rectangle without width (or no RectTransform at all) has nothing to wrap to.
    const bool wrap = horizontalOverflow_ == HorizontalWrapMode::Wrap && rect.width > 0.0f;
    const float maxWidth = wrap ? rect.width : std::numeric_limits<float>::infinity();
    detail::BreakLines(items_, maxWidth, size, lines_);
    layout_.lineCount = static_cast<int>(lines_.size());
    layout_.width = layout_.height = 0.0f;
    for (const TextLine& line : lines_) {
        layout_.width = std::max(layout_.width, line.width);
        layout_.height += LineHeightOf(font(), line.fontSize, lineSpacing_);
    }
}

// Fits: as high as the rectangle at most (one of no height takes any), as wide when it does not
// wrap, and no line broken inside a word. The layout may be a hair over from rounding.
bool Text::LinesFit(const Rect& rect) const {
    constexpr float kSlack = 0.5f;
    const float width = rect.width > 0.0f ? rect.width : std::numeric_limits<float>::infinity();
    if ((rect.height > 0.0f && layout_.height > rect.height + kSlack) ||
        layout_.width > width + kSlack) {
        return false;
    }
    for (std::size_t i = 1; i < lines_.size(); ++i) {
        const int first = lines_[i].begin;
        // A gap between one line's end and the next one's begin means items were dropped at the
        // break, so no word was cut. Where the lines touch, the characters decide: "ab" before
        // "cd" fails, two Chinese characters pass, and a closing mark at the start of a line
        // fails.
        if (first >= static_cast<int>(items_.size()) || first != lines_[i - 1].end) {
            continue;
        }
        const char32_t before = items_[first - 1].codepoint;
        const char32_t after = items_[first].codepoint;
        if (ClosingMark(after) || !(BreaksAnywhere(before) || BreaksAnywhere(after))) {
            return false;
        }
    }
    return true;
}

void Text::PlaceGlyphs(const Rect& rect) const {
    // Relies on TextAnchor listing three columns per row from the top: MiddleRight is 5, giving
    // column 2 and row 1.
    const int column = static_cast<int>(alignment_) % 3;
    const int row = static_cast<int>(alignment_) / 3;
    float top = row == 0   ? rect.yMax()
                : row == 1 ? rect.center().y + layout_.height * 0.5f
                           : rect.yMin() + layout_.height;
    for (const TextLine& line : lines_) {
        float x = column == 0   ? rect.xMin()
                  : column == 1 ? rect.center().x - line.width * 0.5f
                                : rect.xMax() - line.width;
        // The ascent comes from the text's own face, so bold or fallback glyphs in the line share
        // one baseline.
        float baseline = top - font()->Ascent(line.fontSize) * lineSpacing_;
        for (int k = line.begin; k < line.end; ++k) {
            const TextItem& item = items_[k];
            float box[4];
            item.font->GlyphBox(item.codepoint, item.fontSize, box);
            // An empty box has no ink and gets no quad, but its advance still moves x. glyphItems_
            // grows in step with the glyphs, so entry g names the item that glyph g came from.
            if (box[2] > box[0] && box[3] > box[1]) {
                Rect quad{x + box[0], baseline + box[1], box[2] - box[0], box[3] - box[1]};
                layout_.glyphs.push_back({item.codepoint, item.font, item.fontSize, quad, {}, {}});
                glyphItems_.push_back(k);
            }
            x += item.advance;
        }
        top -= LineHeightOf(font(), line.fontSize, lineSpacing_);
    }
}

// A <color> tag gives its own red, green and blue but still fades with the text's alpha, so a
// screen fading out takes its coloured words with it.
void Text::Recolor() const {
    const Color tint = color();
    // Reads items_ through glyphItems_, so the items must still be those the glyphs were placed
    // from. A tag alpha of 0.5 under a tint alpha of 0.5 gives 0.25.
    for (std::size_t g = 0; g < layout_.glyphs.size(); ++g) {
        const TextItem& item = items_[glyphItems_[g]];
        layout_.glyphs[g].color =
            item.ownColor ? Color{item.color.r, item.color.g, item.color.b, item.color.a * tint.a}
                          : tint;
    }
    layoutColor_ = tint;
}

}  // namespace Engine
