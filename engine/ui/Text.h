#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace Engine {

class Font;

namespace detail {
struct TextItem;
struct TextLine;
}  // namespace detail

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class HorizontalWrapMode { Wrap, Overflow };

// One glyph placed by the layout, in the text's local space (relative to its pivot, y up).
struct GlyphQuad {
    char32_t codepoint = 0;
    const Font* font = nullptr;
    float fontSize = 0.0f;
    Rect rect;
    Color color;
    // Filled in by a renderer that packs glyphs into an atlas; zero until then.
    Rect uv;
};

// What a renderer draws for a Text. Glyphs without ink (spaces) are left out.
struct TextLayout {
    std::vector<GlyphQuad> glyphs;
    int lineCount = 0;
    // The extent of the laid-out lines, before alignment.
    float width = 0.0f;
    float height = 0.0f;
};

// A text drawn with the DejaVu fonts. Rich text understands <b>, <color=#rrggbb> (or #rrggbbaa)
// and <size=n>, each closed by its </tag>; tags take no room and anything else is shown as
// written. '\n' breaks the line. With Wrap, lines also break between words to fit the
// rectangle's width, and inside a word that is wider than the whole rectangle; a rectangle of
// no width does not wrap. With best fit, a text too big for its rectangle is drawn smaller
// instead: the largest size, down to minimum, whose lines fit the rectangle's height and break
// only between words (anywhere in Chinese and Japanese, never before their closing marks).
class Text : public Graphic {
public:
    // Every glyph is drawn ringed by an outline of its own colour darkened to kOutlineShade,
    // kOutlineWidth of the font size wide, with a soft shadow past it: a light text reads against
    // its outline whatever the scene shows behind it.
    static constexpr float kOutlineShade = 0.25f;
    // A sixteenth of an em: one pixel at the smallest size the game draws text (16 CSS pixels).
    static constexpr float kOutlineWidth = 1.0f / 16.0f;

    Text();
    ~Text() override;

    const std::string& text() const { return text_; }
    void SetText(std::string_view text);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    // The regular DejaVu Sans unless set; <b> switches to the bold face. The regular face is
    // read when a text without a face of its own first asks for it, so a host whose texts all
    // name theirs (the page's are all bold) need not carry it.
    const Font* font() const;
    void SetFont(const Font* font);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment);
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    bool supportRichText() const { return supportRichText_; }
    void SetSupportRichText(bool support);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    bool bestFit() const { return bestFit_; }
    // `smallest` is a share of the font size: 0.5 draws it at half its size at the least.
    void SetBestFit(bool on, float smallest = 0.5f);

    // Whether the last layout fit its rectangle (a text without best fit: whether it would
    // have), and the size it was drawn at.
    bool fits() const;
    float shownFontSize() const;
    // The first character that neither the text's face nor the fallback draws (it would show
    // as an empty box or not at all), 0 when there is none.
    char32_t MissingGlyph() const;

    // The width of the longest line with nothing wrapped, and the height of the lines as they
    // wrap in the current rectangle.
    float preferredWidth() const;
    float preferredHeight() const;

    // Laid out again only when something it depends on changed since the last call, including
    // the rectangle's size, so a renderer can read it every frame for free.
    const TextLayout& GetLayout() const;

private:
    void MarkDirty() { dirty_ = preferredDirty_ = true; }
    Rect CurrentRect() const;
    void Rebuild(const Rect& rect) const;
    void PlaceGlyphs(const Rect& rect) const;
    void Recolor() const;
    void LayOut(const Rect& rect, float size) const;
    bool LinesFit(const Rect& rect) const;

    std::string text_;
    int fontSize_ = 14;
    mutable const Font* font_ = nullptr;
    mutable bool fontSet_ = false;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    bool supportRichText_ = true;
    float lineSpacing_ = 1.0f;
    bool bestFit_ = false;
    float smallestShare_ = 0.5f;

    // Scratch reused by every layout, so a text that changes every frame allocates nothing
    // once its buffers have grown to its longest content.
    mutable std::vector<detail::TextItem> items_;
    mutable std::vector<detail::TextLine> lines_;
    mutable std::vector<int> glyphItems_;
    mutable TextLayout layout_;
    mutable Rect layoutRect_;
    mutable Color layoutColor_;
    mutable bool dirty_ = true;
    mutable float shownSize_ = 0.0f;
    mutable bool fits_ = true;
    mutable float preferredWidth_ = 0.0f;
    mutable bool preferredDirty_ = true;
};

}  // namespace Engine
