#pragma once

#include <cstdint>
#include <vector>

namespace Engine::Gl {

// One level of a texture's mip chain: RGBA8 texels, rows from the bottom.
struct MipLevel {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> texels;
};

// The level below a `width` x `height` level: half its size along each side that is longer than one
// texel, each texel the rounded mean of the block of up to 2 x 2 texels it covers (an odd last row
// or column folds into its neighbour's block). Made on the CPU because a software driver makes
// mipmaps with a blit shader, compiled on first use: a fifth of a second on the first frame.
MipLevel HalveLevel(const std::uint8_t* texels, int width, int height);

}  // namespace Engine::Gl
