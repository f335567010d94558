#pragma once

#include <charconv>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Prefs.h"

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

// The changes of one commit as one text, written before its items and removed after them, so
// that a page closed in between finishes the commit when it next loads: "coins=12;level=3;" with
// nothing after "=" for a deletion. Keys are the game's names, which hold neither "=" nor ";".
inline std::string EncodeCommit(std::span<const PrefsChange> changes) {
    std::string text;
    for (const PrefsChange& change : changes) {
        text += change.key + "=" + (change.value ? std::to_string(*change.value) : "") + ";";
    }
    return text;
}

// The changes EncodeCommit wrote; nothing for a text it could not have written.
inline std::optional<std::vector<PrefsChange>> ParseCommit(std::string_view text) {
    std::vector<PrefsChange> changes;
    while (!text.empty()) {
        const std::size_t end = text.find(';');
        const std::size_t equals = text.find('=');
        if (end == std::string_view::npos || equals == std::string_view::npos || equals == 0 ||
            equals > end) {
            return std::nullopt;
        }
        const std::string_view value = text.substr(equals + 1, end - equals - 1);
        PrefsChange change{std::string(text.substr(0, equals)), std::nullopt};
        if (!value.empty()) {
            change.value = ParseStoredInt(value);
            if (!change.value) {
                return std::nullopt;
            }
        }
        changes.push_back(std::move(change));
        text.remove_prefix(end + 1);
    }
    return changes;
}

}  // namespace Engine::Web
