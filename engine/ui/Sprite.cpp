#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

#include "engine/core/BakedData.h"
#include "engine/math/Mathf.h"

namespace Engine {

Texture2D::Texture2D(int width_, int height_)
    : width(std::max(width_, 1)),
      height(std::max(height_, 1)),
      pixels(static_cast<std::size_t>(width) * height * 4, 0) {}

Color Texture2D::GetPixel(int x, int y) const {
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    // Rounds half up as std::lround does on these non-negative values, without the library
    // call that was a tenth of the game's start-up time.
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f);
    };
    p[0] = byte(color.r);
    p[1] = byte(color.g);
    p[2] = byte(color.b);
    p[3] = byte(color.a);
}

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

// The texture's pixels from its runs; false when they do not fill it exactly.
bool UnpackRuns(const std::vector<std::uint8_t>& packed, bool alphaOnly, Texture2D& texture) {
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
        const std::uint8_t count = packed[at++];
        const bool repeated = count >= 128;
        const std::size_t pixels = repeated ? count - 126u : count + 1u;
        const std::size_t bytes = repeated ? size : pixels * size;
        if (bytes > packed.size() - at || pixels > static_cast<std::size_t>(end - to) / 4) {
            return false;
        }
        for (std::size_t i = 0; i < pixels; ++i) {
            put(&packed[at + (repeated ? 0 : i * size)]);
        }
        at += bytes;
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

bool ReadBaked(ByteReader& reader, Texture2D& texture) {
    const int width = reader.I32();
    const int height = reader.I32();
    const std::uint8_t white = reader.U8();
    const std::vector<std::uint8_t> packed = reader.List<std::uint8_t>();
    if (!reader.ok() || width < 1 || height < 1 || width > kLargestBaked ||
        height > kLargestBaked || white > 1) {
        return false;
    }
    texture = Texture2D(width, height);
    return UnpackRuns(packed, white == 1, texture);
}

Sprite::Sprite(std::string name, Texture2D texture, SpriteBorder border)
    : name_(std::move(name)), texture_(std::move(texture)), border_(border) {}

namespace Sprites {

namespace {

// Shapes are signed distances in pixels (negative inside) around the texture's centre; a
// layer's coverage of a pixel is its distance mapped over one pixel, which anti-aliases edges.
struct Point {
    float x;
    float y;
};

float Length(Point p) {
    return std::sqrt(p.x * p.x + p.y * p.y);
}

float RoundBox(Point p, float halfWidth, float halfHeight, float radius) {
    radius = std::min({radius, halfWidth, halfHeight});
    float qx = std::abs(p.x) - halfWidth + radius;
    float qy = std::abs(p.y) - halfHeight + radius;
    float outside = Length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float CircleAt(Point p, float radius) {
    return Length(p) - radius;
}

float Stroke(float distance, float thickness) {
    return std::abs(distance) - thickness * 0.5f;
}

float Coverage(float distance) {
    return Mathf::Clamp01(0.5f - distance);
}

// What names a sprite in the bake: its generator and every parameter that shapes it.
std::string SpriteKey(std::string_view name, std::initializer_list<std::string> parameters) {
    std::string key = BakeKey({"sprite", name});
    for (const std::string& parameter : parameters) {
        key += "/" + parameter;
    }
    return key;
}

// Paints `layers(p, out)` for the centre of every pixel; the callback blends layers into `out`.
// The bake's texture under `key`, when it holds one, stands in for the painting.
template <typename Layers>
Texture2D Paint(const std::string& key, int width, int height, Layers layers) {
    return BakedOr<Texture2D>(key, [&] {
        Texture2D texture(width, height);
        for (int y = 0; y < texture.height; ++y) {
            for (int x = 0; x < texture.width; ++x) {
                Point p{x + 0.5f - texture.width * 0.5f, y + 0.5f - texture.height * 0.5f};
                Color out = Color::clear();
                layers(p, out);
                texture.SetPixel(x, y, out);
            }
        }
        return texture;
    });
}

// Source-over blending of a straight-alpha colour covering `coverage` of the pixel.
void Blend(Color& out, const Color& color, float coverage) {
    float a = color.a * coverage;
    float outAlpha = a + out.a * (1.0f - a);
    if (outAlpha <= 0.0f) {
        return;
    }
    auto mix = [&](float src, float dst) {
        return (src * a + dst * out.a * (1.0f - a)) / outAlpha;
    };
    out = {mix(color.r, out.r), mix(color.g, out.g), mix(color.b, out.b), outAlpha};
}

// Removes `coverage` of what was painted, for holes.
void Cut(Color& out, float coverage) {
    out.a *= 1.0f - coverage;
}

std::shared_ptr<const Sprite> Make(std::string name, Texture2D texture, SpriteBorder border = {}) {
    return std::make_shared<const Sprite>(std::move(name), std::move(texture), border);
}

// The shape's edge runs through the centres of the outermost pixels, so a corner's arc is centred
// `radius` + 0.5 pixels in from both sides whatever the texture's size: the same corner pixels
// at any size.
Texture2D PaintRoundedRectangle(const std::string& key, int width, int height, float radius) {
    const float hw = width * 0.5f - 0.5f;
    const float hh = height * 0.5f - 0.5f;
    return Paint(key, width, height, [&](Point p, Color& out) {
        Blend(out, Color::white(), Coverage(RoundBox(p, hw, hh, radius)));
    });
}

}  // namespace

std::shared_ptr<const Sprite> RoundedRectangle(int width, int height, float radius) {
    return Make(
        "RoundedRectangle",
        PaintRoundedRectangle(SpriteKey("RoundedRectangle", {BakeNumber(width), BakeNumber(height),
                                                             BakeNumber(radius)}),
                              width, height, radius));
}

// The corners take whole pixels, so that the slices meet on texel edges; the two middle pixels
// lie on the straight part of every side and are alike, so stretching them shows no gradient.
std::shared_ptr<const Sprite> RoundedPlate(float radius) {
    const int corner = static_cast<int>(std::ceil(std::max(radius, 0.0f)));
    const int size = 2 * corner + 2;
    const auto border = static_cast<float>(corner);
    return Make(
        "RoundedPlate",
        PaintRoundedRectangle(SpriteKey("RoundedPlate", {BakeNumber(radius)}), size, size, radius),
        {border, border, border, border});
}

std::shared_ptr<const Sprite> Circle(int diameter) {
    const float r = diameter * 0.5f - 0.5f;
    return Make("Circle", Paint(SpriteKey("Circle", {BakeNumber(diameter)}), diameter, diameter,
                                [&](Point p, Color& out) {
                                    Blend(out, Color::white(), Coverage(CircleAt(p, r)));
                                }));
}

std::shared_ptr<const Sprite> Ring(int diameter, float thickness) {
    const float r = diameter * 0.5f - 0.5f - thickness * 0.5f;
    return Make("Ring", Paint(SpriteKey("Ring", {BakeNumber(diameter), BakeNumber(thickness)}),
                              diameter, diameter, [&](Point p, Color& out) {
                                  Blend(out, Color::white(),
                                        Coverage(Stroke(CircleAt(p, r), thickness)));
                              }));
}

std::shared_ptr<const Sprite> Bar(int width, int height) {
    const float hw = width * 0.5f - 0.5f;
    const float hh = height * 0.5f - 0.5f;
    return Make("Bar", Paint(SpriteKey("Bar", {BakeNumber(width), BakeNumber(height)}), width,
                             height, [&](Point p, Color& out) {
                                 Blend(out, Color::white(), Coverage(RoundBox(p, hw, hh, hh)));
                             }));
}

std::shared_ptr<const Sprite> Coin(int size) {
    const float r = size * 0.5f - 0.5f;
    const Color rim = Color::FromHex(0xC98A0B);
    const Color face = Color::FromHex(0xF7C531);
    const Color emboss = Color::FromHex(0xE0A21A);
    return Make("Coin",
                Paint(SpriteKey("Coin", {BakeNumber(size)}), size, size, [&](Point p, Color& out) {
                    Blend(out, rim, Coverage(CircleAt(p, r)));
                    Blend(out, face, Coverage(CircleAt(p, r * 0.84f)));
                    Blend(out, emboss, Coverage(Stroke(CircleAt(p, r * 0.62f), r * 0.08f)));
                    // A highlight in the upper left, where the light comes from.
                    Blend(out, Color{1.0f, 1.0f, 1.0f, 0.35f},
                          Coverage(CircleAt({p.x + r * 0.35f, p.y - r * 0.35f}, r * 0.18f)));
                }));
}

std::shared_ptr<const Sprite> Finger(int size) {
    const float s = size / 100.0f;
    return Make(
        "Finger",
        Paint(SpriteKey("Finger", {BakeNumber(size)}), size, size, [&](Point p, Color& out) {
            // Index finger pointing up over a fist of three knuckles.
            float finger = RoundBox({p.x + 6 * s, p.y - 18 * s}, 9 * s, 28 * s, 9 * s);
            float palm = RoundBox({p.x - 2 * s, p.y + 20 * s}, 24 * s, 20 * s, 12 * s);
            float thumb = RoundBox({p.x + 28 * s, p.y + 12 * s}, 8 * s, 14 * s, 8 * s);
            float hand = std::min({finger, palm, thumb});
            Blend(out, Color::white(), Coverage(hand));
        }));
}

std::shared_ptr<const Sprite> Gear(int size) {
    const float r = size * 0.5f - 0.5f;
    constexpr int kTeeth = 8;
    return Make("Gear",
                Paint(SpriteKey("Gear", {BakeNumber(size)}), size, size, [&](Point p, Color& out) {
                    float angle = std::atan2(p.y, p.x);
                    float tooth = std::cos(angle * kTeeth) > 0.2f ? r : r * 0.78f;
                    Blend(out, Color::white(), Coverage(CircleAt(p, tooth)));
                    Cut(out, Coverage(CircleAt(p, r * 0.32f)));
                }));
}

namespace {

// The phone of the vibration icons: a rounded body with its screen cut out, at scale `s`.
void PaintPhone(Point p, float s, Color& out) {
    Blend(out, Color::white(), Coverage(RoundBox(p, 18 * s, 32 * s, 6 * s)));
    Cut(out, Coverage(RoundBox(p, 12 * s, 24 * s, 2 * s)));
}

}  // namespace

std::shared_ptr<const Sprite> Vibration(int size) {
    const float s = size / 100.0f;
    return Make(
        "Vibration",
        Paint(SpriteKey("Vibration", {BakeNumber(size)}), size, size, [&](Point p, Color& out) {
            PaintPhone(p, s, out);
            // Shake marks mirrored on both sides of the phone.
            Point nearMark{std::abs(p.x) - 28 * s, p.y};
            Point farMark{std::abs(p.x) - 38 * s, p.y};
            Blend(out, Color::white(), Coverage(RoundBox(nearMark, 3 * s, 16 * s, 3 * s)));
            Blend(out, Color::white(), Coverage(RoundBox(farMark, 3 * s, 10 * s, 3 * s)));
        }));
}

// The phone without its shake marks, struck through from top left to bottom right, with a gap
// cut around the stroke so it reads on any backdrop.
std::shared_ptr<const Sprite> VibrationOff(int size) {
    const float s = size / 100.0f;
    return Make(
        "VibrationOff",
        Paint(SpriteKey("VibrationOff", {BakeNumber(size)}), size, size, [&](Point p, Color& out) {
            PaintPhone(p, s, out);
            Point along{(p.x - p.y) * 0.7071f, (p.x + p.y) * 0.7071f};
            Cut(out, Coverage(RoundBox(along, 44 * s, 9 * s, 9 * s)));
            Blend(out, Color::white(), Coverage(RoundBox(along, 42 * s, 4 * s, 4 * s)));
        }));
}

// A ring struck through from top left to bottom right: "not this".
std::shared_ptr<const Sprite> NoSign(int size) {
    const float r = size * 0.5f - 0.5f;
    return Make(
        "NoSign",
        Paint(SpriteKey("NoSign", {BakeNumber(size)}), size, size, [&](Point p, Color& out) {
            const float width = r * 0.22f;
            const float middle = r - width * 0.5f;
            Blend(out, Color::white(), Coverage(Stroke(CircleAt(p, middle), width)));
            // The bar, kept inside the ring.
            Point along{(p.x - p.y) * 0.7071f, (p.x + p.y) * 0.7071f};
            Blend(out, Color::white(),
                  Coverage(std::max(RoundBox(along, r, width * 0.5f, 0.0f), CircleAt(p, middle))));
        }));
}

namespace {

// A loudspeaker facing right, its cone at the middle: the magnet, then the cone widening.
float Speaker(Point p, float s) {
    const float magnet = RoundBox({p.x + 22 * s, p.y}, 8 * s, 11 * s, 2 * s);
    const float widening = std::clamp((p.x + 14 * s) / (18 * s), 0.0f, 1.0f);
    const float cone =
        std::max({std::abs(p.y) - (11 * s + 17 * s * widening), -14 * s - p.x, p.x - 4 * s});
    return std::min(magnet, cone);
}

}  // namespace

std::shared_ptr<const Sprite> Sound(int size) {
    const float s = size / 100.0f;
    return Make("Sound",
                Paint(SpriteKey("Sound", {BakeNumber(size)}), size, size, [&](Point p, Color& out) {
                    Blend(out, Color::white(), Coverage(Speaker(p, s)));
                    // Two waves leaving the cone, within 50 degrees of its axis.
                    Point wave{p.x - 2 * s, p.y};
                    if (wave.x > 0.0f && std::abs(wave.y) < wave.x * 1.2f) {
                        for (float radius : {16 * s, 30 * s}) {
                            Blend(out, Color::white(),
                                  Coverage(Stroke(CircleAt(wave, radius), 5 * s)));
                        }
                    }
                }));
}

std::shared_ptr<const Sprite> SoundOff(int size) {
    const float s = size / 100.0f;
    return Make(
        "SoundOff",
        Paint(SpriteKey("SoundOff", {BakeNumber(size)}), size, size, [&](Point p, Color& out) {
            Blend(out, Color::white(), Coverage(Speaker(p, s)));
            // A cross where the waves would be: two bars turned by 45 degrees.
            Point cross{p.x - 24 * s, p.y};
            Point a{(cross.x + cross.y) * 0.7071f, (cross.y - cross.x) * 0.7071f};
            Point b{a.y, -a.x};
            float bars =
                std::min(RoundBox(a, 15 * s, 3 * s, 3 * s), RoundBox(b, 15 * s, 3 * s, 3 * s));
            Blend(out, Color::white(), Coverage(bars));
        }));
}

}  // namespace Sprites

}  // namespace Engine
