/*
 * Decodes one UTF-8 sequence per call, moving the caller's index along; the index must be inside
 * the text on entry.
 */
#include "engine/ui/Utf8.h"

namespace Engine {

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
    // The mask keeps the lead's payload bits: E2 82 AC has two extra bytes, so 0x0F leaves 0x2,
    // then 0x82, then 0x20AC.
    char32_t codepoint = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) {
            return U'\uFFFD';
        }
        codepoint = (codepoint << 6) | (byte(i++) & 0x3F);
    }
    return codepoint;
}

}  // namespace Engine
