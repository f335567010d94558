#include "engine/ui/BakedTexture.h"

#include <cstring>
#include <span>
#include <vector>

#include "engine/core/BakedData.h"

namespace Engine {

// A texture in the bake: its width and height, whether it is a white shape (every pixel white
// at its alpha, or clear: what most sprites are), then its pixels bottom row first, as the
// alpha bytes of a white shape or RGBA otherwise, packed in runs. A count byte c below 128 is
// followed by c + 1 pixels as they are; one of 128 and up by one pixel that repeats c - 126
// times. Shapes are long runs of clear and of solid pixels with a few edge pixels between, so
// the game's sprites take a few kilobytes instead of a megabyte.
namespace {

constexpr int kLargestBaked = 4096;
constexpr std::size_t kMostLiterals = 128;
constexpr std::size_t kMostRepeats = 129;

bool IsWhiteShape(const Texture2D& texture) {
    const std::vector<std::uint8_t>& p = texture.pixels;
    for (std::size_t i = 0; i < p.size(); i += 4) {
        const std::uint8_t rgb = p[i + 3] > 0 ? 255 : 0;
        if (p[i] != rgb || p[i + 1] != rgb || p[i + 2] != rgb) {
            return false;
        }
    }
    return true;
}

// Pixels of `size` bytes each (1 or 4), from the texture's RGBA or its alpha alone.
std::vector<std::uint32_t> Units(const Texture2D& texture, bool alphaOnly) {
    std::vector<std::uint32_t> units;
    units.reserve(texture.pixels.size() / 4);
    for (std::size_t i = 0; i < texture.pixels.size(); i += 4) {
        std::uint32_t unit = texture.pixels[i + 3];
        if (!alphaOnly) {
            std::memcpy(&unit, &texture.pixels[i], 4);
        }
        units.push_back(unit);
    }
    return units;
}

std::vector<std::uint8_t> PackRuns(const std::vector<std::uint32_t>& units, std::size_t size) {
    std::vector<std::uint8_t> packed;
    auto put = [&](std::uint32_t unit) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&unit);
        packed.insert(packed.end(), bytes, bytes + size);
    };
    auto repeats = [&](std::size_t at) {
        std::size_t run = 1;
        while (at + run < units.size() && run < kMostRepeats && units[at + run] == units[at]) {
            ++run;
        }
        return run;
    };
    std::size_t at = 0;
    while (at < units.size()) {
        if (const std::size_t run = repeats(at); run >= 2) {
            packed.push_back(static_cast<std::uint8_t>(run + 126));
            put(units[at]);
            at += run;
            continue;
        }
        std::size_t end = at + 1;
        while (end < units.size() && end - at < kMostLiterals && repeats(end) < 2) {
            ++end;
        }
        packed.push_back(static_cast<std::uint8_t>(end - at - 1));
        for (; at < end; ++at) {
            put(units[at]);
        }
    }
    return packed;
}

// A run's count byte: 128 and over, one unit repeated (count - 126) times; under 128, (count + 1)
// units written out. `size` is a unit's bytes.
struct Run {
    bool repeated;
    std::size_t pixels;
    std::size_t bytes;
};

Run ReadRun(std::uint8_t count, std::size_t size) {
    const bool repeated = count >= 128;
    const std::size_t pixels = repeated ? count - 126u : count + 1u;
    return {repeated, pixels, repeated ? size : pixels * size};
}

// How many pixels the runs fill; false when a run is cut short or they fill more than `most`.
bool CountRuns(std::span<const std::uint8_t> packed, std::size_t size, std::size_t most,
               std::size_t& pixels) {
    pixels = 0;
    std::size_t at = 0;
    while (at < packed.size()) {
        const Run run = ReadRun(packed[at++], size);
        if (run.bytes > packed.size() - at || run.pixels > most - pixels) {
            return false;
        }
        pixels += run.pixels;
        at += run.bytes;
    }
    return true;
}

// The texture's pixels from its runs; false when they do not fill it exactly.
bool UnpackRuns(std::span<const std::uint8_t> packed, bool alphaOnly, Texture2D& texture) {
    const std::size_t size = alphaOnly ? 1 : 4;
    std::uint8_t* to = texture.pixels.data();
    std::uint8_t* const end = to + texture.pixels.size();
    auto put = [&](const std::uint8_t* unit) {
        if (alphaOnly) {
            const std::uint8_t rgb = *unit > 0 ? 255 : 0;
            to[0] = to[1] = to[2] = rgb;
            to[3] = *unit;
        } else {
            std::memcpy(to, unit, 4);
        }
        to += 4;
    };
    std::size_t at = 0;
    while (at < packed.size()) {
        const Run run = ReadRun(packed[at++], size);
        if (run.bytes > packed.size() - at || run.pixels > static_cast<std::size_t>(end - to) / 4) {
            return false;
        }
        for (std::size_t i = 0; i < run.pixels; ++i) {
            put(&packed[at + (run.repeated ? 0 : i * size)]);
        }
        at += run.bytes;
    }
    return to == end;
}

}  // namespace

void WriteBaked(ByteWriter& writer, const Texture2D& texture) {
    const bool white = IsWhiteShape(texture);
    writer.I32(texture.width);
    writer.I32(texture.height);
    writer.U8(white ? 1 : 0);
    writer.List(PackRuns(Units(texture, white), white ? 1 : 4));
}

bool BakedTextureSize(std::span<const std::uint8_t> bytes, int& width, int& height) {
    ByteReader reader(bytes);
    width = reader.I32();
    height = reader.I32();
    const std::uint8_t white = reader.U8();
    const std::uint32_t length = reader.U32();
    constexpr std::size_t kHeader = 4 + 4 + 1 + 4;
    if (!reader.ok() || width < 1 || height < 1 || width > kLargestBaked ||
        height > kLargestBaked || white > 1 || length != bytes.size() - kHeader) {
        return false;
    }
    const std::size_t want = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::size_t pixels = 0;
    return CountRuns(bytes.subspan(kHeader), white == 1 ? 1 : 4, want, pixels) && pixels == want;
}

bool ReadBaked(ByteReader& reader, Texture2D& texture) {
    const int width = reader.I32();
    const int height = reader.I32();
    const std::uint8_t white = reader.U8();
    const std::span<const std::uint8_t> packed = reader.Bytes();
    if (!reader.ok() || width < 1 || height < 1 || width > kLargestBaked ||
        height > kLargestBaked || white > 1) {
        return false;
    }
    texture = Texture2D(width, height);
    return UnpackRuns(packed, white == 1, texture);
}

}  // namespace Engine
