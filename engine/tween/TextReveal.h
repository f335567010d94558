#pragma once

#include <string>
#include <string_view>

namespace Engine::detail {

// Characters a reader sees: UTF-8 code points outside rich-text tags.
int VisibleLength(std::string_view text);

// Writes into `out` the first `count` visible characters of `target` followed by the visible
// characters of `from` after the first `count`. Tags are copied whole, so markup stays paired;
// once `count` covers all of `from`, nothing of it is left, not even its tags.
void RevealText(std::string& out, std::string_view from, std::string_view target, int count);

}  // namespace Engine::detail
