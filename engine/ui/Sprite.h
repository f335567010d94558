#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/Rect.h"

namespace Engine {

// RGBA8 pixels, row 0 at the bottom (as UV v = 0), not premultiplied. A renderer uploads it.
struct Texture2D;
class ByteReader;
class ByteWriter;
// A texture as the bake holds it.
void WriteBaked(ByteWriter& writer, const Texture2D& texture);
bool ReadBaked(ByteReader& reader, Texture2D& texture);

struct Texture2D {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    Texture2D() = default;
    Texture2D(int width_, int height_);
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
};

// How far in from each side of a sprite its stretchable middle starts, in sprite pixels. A sliced
// Image keeps the corners at their size, stretches the edges along one axis and the middle along
// both.
struct SpriteBorder {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;

    bool operator==(const SpriteBorder&) const = default;
};

// A picture an Image draws: the whole of its texture.
class Sprite {
public:
    Sprite(std::string name, Texture2D texture, SpriteBorder border = {});

    const std::string& name() const { return name_; }
    const Texture2D& texture() const { return texture_; }
    Rect rect() const {
        return {0.0f, 0.0f, static_cast<float>(texture_.width),
                static_cast<float>(texture_.height)};
    }
    const SpriteBorder& border() const { return border_; }
    bool hasBorder() const { return border_ != SpriteBorder{}; }

private:
    std::string name_;
    Texture2D texture_;
    SpriteBorder border_;
};

// The game's sprites, drawn in code with anti-aliased edges, or taken from the bake (see
// BakedData) when it holds one of the same generator and parameters. Shapes are white so that an
// Image's colour tints them; icons that carry their own colours say so.
namespace Sprites {

std::shared_ptr<const Sprite> RoundedRectangle(int width, int height, float radius);
// The smallest rounded rectangle with corners of `radius`: the corners and a two-pixel middle,
// bordered at the corners, for sliced Images of any size.
std::shared_ptr<const Sprite> RoundedPlate(float radius);
std::shared_ptr<const Sprite> Circle(int diameter);
std::shared_ptr<const Sprite> Ring(int diameter, float thickness);
// A filled bar with round ends, for progress fills.
std::shared_ptr<const Sprite> Bar(int width, int height);
// Gold, with a darker rim and an embossed inner ring.
std::shared_ptr<const Sprite> Coin(int size);
// A pointing hand (white), for tap hints.
std::shared_ptr<const Sprite> Finger(int size);
std::shared_ptr<const Sprite> Gear(int size);
// A phone with shake marks on both sides.
std::shared_ptr<const Sprite> Vibration(int size);
// The phone struck through: haptics off.
std::shared_ptr<const Sprite> VibrationOff(int size);
// A ring struck through: "don't".
std::shared_ptr<const Sprite> NoSign(int size);
// A loudspeaker with two waves; and the same with a cross instead of the waves.
std::shared_ptr<const Sprite> Sound(int size);
std::shared_ptr<const Sprite> SoundOff(int size);

}  // namespace Sprites

}  // namespace Engine
