/*
 * Turns marked-up UTF-8 into a flat list of characters, each carrying its font, size, advance and
 * colour. BuildTextItems walks the text once; at a '<' it cuts out a candidate tag and offers it
 * to the style stack, which either changes the current style or refuses. Refused markup falls
 * through to the character path. Bold, colour and size are tracked separately, so closing tags
 * need not mirror the order of the opening ones.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <cstdint>

#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

namespace Engine::detail {

namespace {

constexpr int kMaxTagDepth = 16;
constexpr std::size_t kMaxTagLength = 24;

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
        // Eight digits keep alpha in the low byte: ff800080 gives colour ff8000 and alpha 128 /
        // 255, about 0.5.
        color = Color::FromHex(value >> 8, static_cast<float>(value & 0xFF) / 255.0f);
    }
    return true;
}

// Accepts whole numbers from 1 to 9999; the limit of four digits also keeps the sum far from
// overflow.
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
    explicit StyleStack(float baseSize) { sizes_[0] = baseSize; }

    int bold() const { return bold_; }
    float size() const { return sizes_[sizeDepth_]; }
    bool hasColor() const { return colorDepth_ > 0; }
    Color color() const { return colors_[colorDepth_]; }

    bool Apply(std::string_view tag) {
        if (tag == "b") {
            // Bold is only a count, so nested bold tags need as many closing ones. The increment
            // yields at least 1, hence true; a seventeenth open tag is refused.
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
    // Slot 0 is the base below the sixteen nested levels, so a depth of 0 can be read like any
    // other.
    std::array<Color, kMaxTagDepth + 1> colors_{};
    std::array<float, kMaxTagDepth + 1> sizes_{};
};

// The markup tag starting at `i` (a '<'), without its brackets; empty when there is none.
std::string_view TagAt(std::string_view text, std::size_t i) {
    std::size_t close = text.find('>', i + 1);
    if (close == std::string_view::npos || close - i - 1 > kMaxTagLength) {
        return {};
    }
    return text.substr(i + 1, close - i - 1);
}

}  // namespace

void BuildTextItems(std::string_view text, const Font* regular, float fontSize, bool richText,
                    std::vector<TextItem>& items) {
    items.clear();
    const Font* bold = Font::Bold();
    StyleStack style(fontSize);
    std::size_t i = 0;
    while (i < text.size()) {
        if (richText && text[i] == '<') {
            std::string_view tag = TagAt(text, i);
            if (!tag.empty() && style.Apply(tag)) {
                // The 2 covers the brackets. After a refusal only the '<' is consumed, so a tag
                // starting right behind it is still found.
                i += tag.size() + 2;
                continue;
            }
        }
        // Moves `i` past the character it decodes, which is what advances the loop.
        char32_t codepoint = DecodeUtf8(text, i);
        if (codepoint == U'\r') {
            continue;
        }
        const Font* font = style.bold() > 0 && bold ? bold : regular;
        // The fallback stands in for bold as well as regular. Spaces and control characters keep
        // the text's own font.
        if (const Font* fallback = Font::Fallback();
            fallback && codepoint > U' ' && !font->HasGlyph(codepoint)) {
            font = fallback;
        }
        float advance = codepoint == U'\n' ? 0.0f : font->Advance(codepoint, style.size());
        items.push_back({codepoint, font, style.size(), advance, style.color(), style.hasColor()});
    }
}

}  // namespace Engine::detail
