/*
 * Builds a text that changes from one string to another character by character: the first `count`
 * visible characters come from the target, the rest from the old text. One walker splits both
 * strings into tags and visible characters, so counting and revealing agree on what a character
 * is. Tags are copied whole and never counted, which keeps the styling of partly shown text
 * intact.
 */
#include "engine/tween/TextReveal.h"

#include <array>
#include <cstddef>

namespace Engine::detail {

namespace {

// The rich-text subset of our UI text; any other '<' is an ordinary character.
constexpr std::array<std::string_view, 4> kTagNames{"b", "i", "color", "size"};

bool IsValueTag(std::string_view name) {
    return name == "color" || name == "size";
}

// Length of the tag that starts at `text[at]`, or 0 when no tag starts there.
std::size_t TagLength(std::string_view text, std::size_t at) {
    if (text[at] != '<') {
        return 0;
    }
    std::size_t end = text.find('>', at);
    if (end == std::string_view::npos) {
        return 0;
    }
    std::string_view inside = text.substr(at + 1, end - at - 1);
    bool closing = !inside.empty() && inside.front() == '/';
    if (closing) {
        inside.remove_prefix(1);
    }
    std::size_t equals = inside.find('=');
    std::string_view name = inside.substr(0, equals);
    bool known = false;
    for (std::string_view tag : kTagNames) {
        known = known || tag == name;
    }
    bool hasValue = equals != std::string_view::npos;
    // "b", "color=red" and "/color" pass; "color", "b=1" and "/color=red" do not and are shown as
    // ordinary text.
    bool wellFormed = closing ? !hasValue : hasValue == IsValueTag(name);
    if (!known || !wellFormed || inside.find('<') != std::string_view::npos ||
        (hasValue && equals + 1 == inside.size())) {
        return 0;
    }
    return end - at + 1;
}

// Reads the length from the UTF-8 lead byte. A stray continuation byte counts as one character,
// and a sequence cut off by the end of the text is shortened to fit. The result is at least 1, so
// the walk always advances.
std::size_t CodePointLength(std::string_view text, std::size_t at) {
    auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead < 0x80    ? 1
                         : lead >= 0xF0 ? 4
                         : lead >= 0xE0 ? 3
                         : lead >= 0xC0 ? 2
                                        : 1;
    return length < text.size() - at ? length : text.size() - at;
}

// Calls `tag(piece)` for every tag and `character(piece, index)` for every visible character.
template <typename OnTag, typename OnCharacter>
void Walk(std::string_view text, OnTag tag, OnCharacter character) {
    int index = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = TagLength(text, at);
        if (length > 0) {
            tag(text.substr(at, length));
        } else {
            length = CodePointLength(text, at);
            character(text.substr(at, length), index++);
        }
        at += length;
    }
}

}  // namespace

int VisibleLength(std::string_view text) {
    int count = 0;
    Walk(
        text, [](std::string_view) {}, [&count](std::string_view, int) { ++count; });
    return count;
}

void RevealText(std::string& out, std::string_view from, std::string_view target, int count) {
    // Cleared before the inputs are read, so neither view may point into `out`.
    out.clear();
    auto append = [&out](std::string_view piece) { out.append(piece); };
    Walk(target, append, [&](std::string_view piece, int index) {
        if (index < count) {
            out.append(piece);
        }
    });
    // From "abcd" to "xy", count 1 gives "xbcd" and count 3 gives "xyd". At 4 nothing of the old
    // text is left, and returning here keeps its tags out as well.
    if (count >= VisibleLength(from)) {
        return;
    }
    Walk(from, append, [&](std::string_view piece, int index) {
        if (index >= count) {
            out.append(piece);
        }
    });
}

}  // namespace Engine::detail
