#pragma once

#include <cstddef>
#include <string_view>

namespace Engine {

// The code point that starts at text[i], with i moved past it. A malformed sequence (a byte
// that cannot lead one, or one cut short) reads as U+FFFD, with i past the bytes that belonged
// to it, so the next read starts at the byte that broke it.
char32_t DecodeUtf8(std::string_view text, std::size_t& i);

}  // namespace Engine
