#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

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

// Paints `layers(p, out)` for the centre of every pixel; the callback blends layers into `out`.
template <typename Layers>
Texture2D Paint(int width, int height, Layers layers) {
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
Texture2D PaintRoundedRectangle(int width, int height, float radius) {
    const float hw = width * 0.5f - 0.5f;
    const float hh = height * 0.5f - 0.5f;
    return Paint(width, height, [&](Point p, Color& out) {
        Blend(out, Color::white(), Coverage(RoundBox(p, hw, hh, radius)));
    });
}

}  // namespace

std::shared_ptr<const Sprite> RoundedRectangle(int width, int height, float radius) {
    return Make("RoundedRectangle", PaintRoundedRectangle(width, height, radius));
}

// The corners take whole pixels, so that the slices meet on texel edges; the two middle pixels
// lie on the straight part of every side and are alike, so stretching them shows no gradient.
std::shared_ptr<const Sprite> RoundedPlate(float radius) {
    const int corner = static_cast<int>(std::ceil(std::max(radius, 0.0f)));
    const int size = 2 * corner + 2;
    const auto border = static_cast<float>(corner);
    return Make("RoundedPlate", PaintRoundedRectangle(size, size, radius),
                {border, border, border, border});
}

std::shared_ptr<const Sprite> Circle(int diameter) {
    const float r = diameter * 0.5f - 0.5f;
    return Make("Circle", Paint(diameter, diameter, [&](Point p, Color& out) {
                    Blend(out, Color::white(), Coverage(CircleAt(p, r)));
                }));
}

std::shared_ptr<const Sprite> Ring(int diameter, float thickness) {
    const float r = diameter * 0.5f - 0.5f - thickness * 0.5f;
    return Make("Ring", Paint(diameter, diameter, [&](Point p, Color& out) {
                    Blend(out, Color::white(), Coverage(Stroke(CircleAt(p, r), thickness)));
                }));
}

std::shared_ptr<const Sprite> Bar(int width, int height) {
    const float hw = width * 0.5f - 0.5f;
    const float hh = height * 0.5f - 0.5f;
    return Make("Bar", Paint(width, height, [&](Point p, Color& out) {
                    Blend(out, Color::white(), Coverage(RoundBox(p, hw, hh, hh)));
                }));
}

std::shared_ptr<const Sprite> Coin(int size) {
    const float r = size * 0.5f - 0.5f;
    const Color rim = Color::FromHex(0xC98A0B);
    const Color face = Color::FromHex(0xF7C531);
    const Color emboss = Color::FromHex(0xE0A21A);
    return Make("Coin", Paint(size, size, [&](Point p, Color& out) {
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
    return Make("Finger", Paint(size, size, [&](Point p, Color& out) {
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
    return Make("Gear", Paint(size, size, [&](Point p, Color& out) {
                    float angle = std::atan2(p.y, p.x);
                    float tooth = std::cos(angle * kTeeth) > 0.2f ? r : r * 0.78f;
                    Blend(out, Color::white(), Coverage(CircleAt(p, tooth)));
                    Cut(out, Coverage(CircleAt(p, r * 0.32f)));
                }));
}

std::shared_ptr<const Sprite> Vibration(int size) {
    const float s = size / 100.0f;
    return Make("Vibration", Paint(size, size, [&](Point p, Color& out) {
                    float phone = RoundBox(p, 18 * s, 32 * s, 6 * s);
                    Blend(out, Color::white(), Coverage(phone));
                    Cut(out, Coverage(RoundBox(p, 12 * s, 24 * s, 2 * s)));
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
    return Make("VibrationOff", Paint(size, size, [&](Point p, Color& out) {
                    float phone = RoundBox(p, 18 * s, 32 * s, 6 * s);
                    Blend(out, Color::white(), Coverage(phone));
                    Cut(out, Coverage(RoundBox(p, 12 * s, 24 * s, 2 * s)));
                    Point along{(p.x - p.y) * 0.7071f, (p.x + p.y) * 0.7071f};
                    Cut(out, Coverage(RoundBox(along, 44 * s, 9 * s, 9 * s)));
                    Blend(out, Color::white(), Coverage(RoundBox(along, 42 * s, 4 * s, 4 * s)));
                }));
}

// A ring struck through from top left to bottom right: "not this".
std::shared_ptr<const Sprite> NoSign(int size) {
    const float r = size * 0.5f - 0.5f;
    return Make(
        "NoSign", Paint(size, size, [&](Point p, Color& out) {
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
    return Make("Sound", Paint(size, size, [&](Point p, Color& out) {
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
    return Make("SoundOff", Paint(size, size, [&](Point p, Color& out) {
                    Blend(out, Color::white(), Coverage(Speaker(p, s)));
                    // A cross where the waves would be: two bars turned by 45 degrees.
                    Point cross{p.x - 24 * s, p.y};
                    Point a{(cross.x + cross.y) * 0.7071f, (cross.y - cross.x) * 0.7071f};
                    Point b{a.y, -a.x};
                    float bars = std::min(RoundBox(a, 15 * s, 3 * s, 3 * s),
                                          RoundBox(b, 15 * s, 3 * s, 3 * s));
                    Blend(out, Color::white(), Coverage(bars));
                }));
}

}  // namespace Sprites

}  // namespace Engine
