/*
 * Shrinks an RGBA8 image to its next mip level with a box filter. For each destination texel,
 * HalveLevel asks Cover which source rows and columns it stands for, sums the four channels over
 * that block and divides with rounding. The blocks tile the source without gap or overlap, so each
 * source texel counts exactly once.
 */
#include "engine/render/gl/MipChain.h"

#include <algorithm>

namespace Engine::Gl {

namespace {

// The source texels a destination texel covers along one side: two, or three where an odd
// last one folds in, or one when the side does not shrink.
struct Span {
    int first = 0;
    int count = 1;
};

Span Cover(int index, int sourceSize, int size) {
    if (size == sourceSize) {
        return {index, 1};
    }
    // A side of 5 halves to 2: index 0 covers texels 0 and 1, index 1 covers 2, 3 and 4.
    const int first = index * 2;
    const bool foldsOdd = index == size - 1 && sourceSize % 2 == 1;
    return {first, foldsOdd ? 3 : 2};
}

}  // namespace

MipLevel HalveLevel(const std::uint8_t* texels, int width, int height) {
    MipLevel half;
    half.width = std::max(1, width / 2);
    half.height = std::max(1, height / 2);
    half.texels.resize(std::size_t(half.width) * half.height * 4);
    for (int y = 0; y < half.height; ++y) {
        const Span rows = Cover(y, height, half.height);
        for (int x = 0; x < half.width; ++x) {
            const Span columns = Cover(x, width, half.width);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = rows.first; sy < rows.first + rows.count; ++sy) {
                for (int sx = columns.first; sx < columns.first + columns.count; ++sx) {
                    const std::uint8_t* texel = &texels[(std::size_t(sy) * width + sx) * 4];
                    for (int c = 0; c < 4; ++c) {
                        sum[c] += texel[c];
                    }
                }
            }
            const unsigned count = static_cast<unsigned>(rows.count * columns.count);
            std::uint8_t* out = &half.texels[(std::size_t(y) * half.width + x) * 4];
            for (int c = 0; c < 4; ++c) {
                // Half the count is added to round to nearest: a sum of 10 over 4 texels gives 12
                // / 4 = 3.
                out[c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
            }
        }
    }
    return half;
}

}  // namespace Engine::Gl
