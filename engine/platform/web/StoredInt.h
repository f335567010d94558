#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace Engine::Web {

// The browser keeps each persisted integer as text. What WebPrefs writes is plain decimal with
// an optional minus sign; anything else (edited by hand in the developer tools, out of range,
// blank) is not a value, so the caller's default applies.
inline std::optional<int> ParseStoredInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace Engine::Web
