#include "game/art/Icons.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/SpritePainter.h"

namespace Gulpo::Icons {

using Engine::BakeNumber;
using Engine::Color;
using Engine::PaintSprite;
using Engine::Sprite;
using Engine::Sdf::Blend;
using Engine::Sdf::Circle;
using Engine::Sdf::Coverage;
using Engine::Sdf::Cut;
using Engine::Sdf::Point;
using Engine::Sdf::RoundBox;
using Engine::Sdf::Stroke;

namespace {

// The phone of the vibration icons: a rounded body with its screen cut out, at scale `s`.
void PaintPhone(Point p, float s, Color& out) {
    Blend(out, Color::white(), Coverage(RoundBox(p, 18 * s, 32 * s, 6 * s)));
    Cut(out, Coverage(RoundBox(p, 12 * s, 24 * s, 2 * s)));
}

// A loudspeaker facing right, its cone at the middle: the magnet, then the cone widening.
float Speaker(Point p, float s) {
    const float magnet = RoundBox({p.x + 22 * s, p.y}, 8 * s, 11 * s, 2 * s);
    const float widening = std::clamp((p.x + 14 * s) / (18 * s), 0.0f, 1.0f);
    const float cone =
        std::max({std::abs(p.y) - (11 * s + 17 * s * widening), -14 * s - p.x, p.x - 4 * s});
    return std::min(magnet, cone);
}

// A snail crawling left, at scale `s`: the foot along the bottom, the head raised with one
// feeler, the shell on the back with a gap around it and its spiral line cut in.
void PaintSnail(Point p, float s, Color& out) {
    const float foot = RoundBox({p.x, p.y + 22 * s}, 40 * s, 7 * s, 7 * s);
    const float neck = RoundBox({p.x + 34 * s, p.y + 10 * s}, 7 * s, 18 * s, 7 * s);
    const float feeler = RoundBox({p.x + 36 * s, p.y - 10 * s}, 2 * s, 10 * s, 2 * s);
    const float knob = Circle({p.x + 36 * s, p.y - 20 * s}, 4 * s);
    Blend(out, Color::white(), Coverage(std::min({foot, neck, feeler, knob})));
    const Point shell{p.x - 8 * s, p.y};
    Cut(out, Coverage(Circle(shell, 30 * s)));
    Blend(out, Color::white(), Coverage(Circle(shell, 26 * s)));
    Cut(out, Coverage(Stroke(Circle(shell, 14 * s), 4 * s)));
}

// A ball moving right with three speed lines trailing it, at scale `s`.
void PaintMotion(Point p, float s, Color& out) {
    Blend(out, Color::white(), Coverage(Circle({p.x - 22 * s, p.y}, 18 * s)));
    for (float y : {-12.0f, 0.0f, 12.0f}) {
        const float length = y == 0.0f ? 16.0f : 11.0f;
        Blend(out, Color::white(),
              Coverage(RoundBox({p.x + (8 + length) * s, p.y - y * s}, length * s, 3 * s, 3 * s)));
    }
}

// Two eighth notes joined by a beam, at scale `s`: two stems hanging from the beam, each with
// its head at its foot, leaning as written notes do.
void PaintNotes(Point p, float s, Color& out) {
    float notes = RoundBox({p.x - 4 * s, p.y - 30 * s}, 23 * s, 6 * s, 2 * s);
    for (float x : {-16.0f, 24.0f}) {
        notes = std::min(notes, RoundBox({p.x - x * s, p.y - 5 * s}, 3 * s, 25 * s, 1 * s));
        const Point d{p.x - (x - 9) * s, p.y + 22 * s};
        const Point leaning{d.x * 0.82f + d.y * 0.57f, d.y * 0.82f - d.x * 0.57f};
        notes = std::min(notes, RoundBox(leaning, 12 * s, 8 * s, 8 * s));
    }
    Blend(out, Color::white(), Coverage(notes));
}

// Two bars crossing at the middle, turned by 45 degrees, `half` long on each side.
float Cross(Point p, float half, float width) {
    Point a{(p.x + p.y) * 0.7071f, (p.y - p.x) * 0.7071f};
    Point b{a.y, -a.x};
    return std::min(RoundBox(a, half, width, width), RoundBox(b, half, width, width));
}

// A stroke from top left to bottom right, `half` long on each side of the middle at scale `s`,
// with a gap cut around it so it reads on any backdrop: an icon's "off".
void StrikeThrough(Point p, float s, float half, Color& out) {
    Point along{(p.x - p.y) * 0.7071f, (p.x + p.y) * 0.7071f};
    Cut(out, Coverage(RoundBox(along, (half + 2) * s, 9 * s, 9 * s)));
    Blend(out, Color::white(), Coverage(RoundBox(along, half * s, 4 * s, 4 * s)));
}

// A heart filling the icon, its point down, in pixels: two lobes over a point (a heart made of
// a circle's arc and a straight side on each half).
float HeartShape(Point p, float size) {
    // The shape's own unit: the whole heart is 1.1 units tall and 1.2 wide.
    const float unit = size * 0.8f;
    Point q{std::abs(p.x) / unit, (p.y + size * 0.44f) / unit};
    if (q.x + q.y > 1.0f) {
        const float dx = q.x - 0.25f;
        const float dy = q.y - 0.75f;
        return (std::sqrt(dx * dx + dy * dy) - 0.3536f) * unit;
    }
    const float along = std::max(q.x + q.y, 0.0f) * 0.5f;
    const float toTip = q.x * q.x + (q.y - 1.0f) * (q.y - 1.0f);
    const float toSide = (q.x - along) * (q.x - along) + (q.y - along) * (q.y - along);
    const float sign = q.x > q.y ? 1.0f : -1.0f;
    return std::sqrt(std::min(toTip, toSide)) * sign * unit;
}

// The distance from a line `width` thick, with round ends, from `a` to `b`.
float Segment(Point p, Point a, Point b, float width) {
    const Point ap{p.x - a.x, p.y - a.y};
    const Point ab{b.x - a.x, b.y - a.y};
    const float along =
        std::clamp((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
    return std::hypot(ap.x - ab.x * along, ap.y - ab.y * along) - width;
}

}  // namespace

std::shared_ptr<const Sprite> Chevron(int size, bool pointsRight) {
    const float s = size / 100.0f;
    return PaintSprite("Chevron", {BakeNumber(size), pointsRight ? "right" : "left"}, size, size,
                       [&](Point p, Color& out) {
                           const Point q{pointsRight ? p.x : -p.x, p.y};
                           const Point tip{16 * s, 0};
                           const float arms = std::min(Segment(q, {-14 * s, -30 * s}, tip, 8 * s),
                                                       Segment(q, {-14 * s, 30 * s}, tip, 8 * s));
                           Blend(out, Color::white(), Coverage(arms));
                       });
}

std::shared_ptr<const Sprite> Heart(int size) {
    return PaintSprite("Heart", {BakeNumber(size)}, size, size, [&](Point p, Color& out) {
        Blend(out, Color::white(), Coverage(HeartShape(p, static_cast<float>(size))));
    });
}

std::shared_ptr<const Sprite> HeartBroken(int size) {
    const float s = size / 100.0f;
    return PaintSprite("HeartBroken", {BakeNumber(size)}, size, size, [&](Point p, Color& out) {
        Blend(out, Color::white(),
              Coverage(Stroke(HeartShape(p, static_cast<float>(size) * 0.9f), 7 * s)));
        StrikeThrough(p, s, 44, out);
    });
}

std::shared_ptr<const Sprite> Coin(int size) {
    const float r = size * 0.5f - 0.5f;
    const Color rim = Color::FromHex(0xC98A0B);
    const Color face = Color::FromHex(0xF7C531);
    const Color emboss = Color::FromHex(0xE0A21A);
    return PaintSprite("Coin", {BakeNumber(size)}, size, size, [&](Point p, Color& out) {
        Blend(out, rim, Coverage(Circle(p, r)));
        Blend(out, face, Coverage(Circle(p, r * 0.84f)));
        Blend(out, emboss, Coverage(Stroke(Circle(p, r * 0.62f), r * 0.08f)));
        // A highlight in the upper left, where the light comes from.
        Blend(out, Color{1.0f, 1.0f, 1.0f, 0.35f},
              Coverage(Circle({p.x + r * 0.35f, p.y - r * 0.35f}, r * 0.18f)));
    });
}

std::shared_ptr<const Sprite> Finger(int size) {
    const float s = size / 100.0f;
    return PaintSprite("Finger", {BakeNumber(size)}, size, size, [&](Point p, Color& out) {
        // Index finger pointing up over a fist of three knuckles.
        float finger = RoundBox({p.x + 6 * s, p.y - 18 * s}, 9 * s, 28 * s, 9 * s);
        float palm = RoundBox({p.x - 2 * s, p.y + 20 * s}, 24 * s, 20 * s, 12 * s);
        float thumb = RoundBox({p.x + 28 * s, p.y + 12 * s}, 8 * s, 14 * s, 8 * s);
        float hand = std::min({finger, palm, thumb});
        Blend(out, Color::white(), Coverage(hand));
    });
}

std::shared_ptr<const Sprite> Gear(int size) {
    const float r = size * 0.5f - 0.5f;
    constexpr int kTeeth = 8;
    return PaintSprite("Gear", {BakeNumber(size)}, size, size, [&](Point p, Color& out) {
        float angle = std::atan2(p.y, p.x);
        float tooth = std::cos(angle * kTeeth) > 0.2f ? r : r * 0.78f;
        Blend(out, Color::white(), Coverage(Circle(p, tooth)));
        Cut(out, Coverage(Circle(p, r * 0.32f)));
    });
}

std::shared_ptr<const Sprite> Vibration(int size) {
    const float s = size / 100.0f;
    return PaintSprite("Vibration", {BakeNumber(size)}, size, size, [&](Point p, Color& out) {
        PaintPhone(p, s, out);
        // Shake marks mirrored on both sides of the phone.
        Point nearMark{std::abs(p.x) - 28 * s, p.y};
        Point farMark{std::abs(p.x) - 38 * s, p.y};
        Blend(out, Color::white(), Coverage(RoundBox(nearMark, 3 * s, 16 * s, 3 * s)));
        Blend(out, Color::white(), Coverage(RoundBox(farMark, 3 * s, 10 * s, 3 * s)));
    });
}

// The phone without its shake marks, struck through from top left to bottom right, with a gap
// cut around the stroke so it reads on any backdrop.
std::shared_ptr<const Sprite> VibrationOff(int size) {
    const float s = size / 100.0f;
    return PaintSprite("VibrationOff", {BakeNumber(size)}, size, size, [&](Point p, Color& out) {
        PaintPhone(p, s, out);
        StrikeThrough(p, s, 42, out);
    });
}

// A ring struck through from top left to bottom right: "not this".
std::shared_ptr<const Sprite> NoSign(int size) {
    const float r = size * 0.5f - 0.5f;
    return PaintSprite("NoSign", {BakeNumber(size)}, size, size, [&](Point p, Color& out) {
        const float width = r * 0.22f;
        const float middle = r - width * 0.5f;
        Blend(out, Color::white(), Coverage(Stroke(Circle(p, middle), width)));
        // The bar, kept inside the ring.
        Point along{(p.x - p.y) * 0.7071f, (p.x + p.y) * 0.7071f};
        Blend(out, Color::white(),
              Coverage(std::max(RoundBox(along, r, width * 0.5f, 0.0f), Circle(p, middle))));
    });
}

std::shared_ptr<const Sprite> Sound(int size) {
    const float s = size / 100.0f;
    return PaintSprite("Sound", {BakeNumber(size)}, size, size, [&](Point p, Color& out) {
        Blend(out, Color::white(), Coverage(Speaker(p, s)));
        // Two waves leaving the cone, within 50 degrees of its axis.
        Point wave{p.x - 2 * s, p.y};
        if (wave.x > 0.0f && std::abs(wave.y) < wave.x * 1.2f) {
            for (float radius : {16 * s, 30 * s}) {
                Blend(out, Color::white(), Coverage(Stroke(Circle(wave, radius), 5 * s)));
            }
        }
    });
}

std::shared_ptr<const Sprite> SoundOff(int size) {
    const float s = size / 100.0f;
    return PaintSprite("SoundOff", {BakeNumber(size)}, size, size, [&](Point p, Color& out) {
        Blend(out, Color::white(), Coverage(Speaker(p, s)));
        // A cross where the waves would be: two bars turned by 45 degrees.
        Point cross{p.x - 24 * s, p.y};
        Point a{(cross.x + cross.y) * 0.7071f, (cross.y - cross.x) * 0.7071f};
        Point b{a.y, -a.x};
        float bars = std::min(RoundBox(a, 15 * s, 3 * s, 3 * s), RoundBox(b, 15 * s, 3 * s, 3 * s));
        Blend(out, Color::white(), Coverage(bars));
    });
}

std::shared_ptr<const Sprite> Music(int size) {
    const float s = size / 100.0f;
    return PaintSprite("Music", {BakeNumber(size)}, size, size,
                       [&](Point p, Color& out) { PaintNotes(p, s, out); });
}

// Struck through as the haptics-off phone is, with the same gap around the stroke.
std::shared_ptr<const Sprite> MusicOff(int size) {
    const float s = size / 100.0f;
    return PaintSprite("MusicOff", {BakeNumber(size)}, size, size, [&](Point p, Color& out) {
        PaintNotes(p, s, out);
        StrikeThrough(p, s, 42, out);
    });
}

std::shared_ptr<const Sprite> Relaxed(int size) {
    const float s = size / 100.0f;
    return PaintSprite("Relaxed", {BakeNumber(size)}, size, size,
                       [&](Point p, Color& out) { PaintSnail(p, s, out); });
}

// Struck through as the haptics-off phone is, with the same gap around the stroke.
std::shared_ptr<const Sprite> RelaxedOff(int size) {
    const float s = size / 100.0f;
    return PaintSprite("RelaxedOff", {BakeNumber(size)}, size, size, [&](Point p, Color& out) {
        PaintSnail(p, s, out);
        StrikeThrough(p, s, 46, out);
    });
}

std::shared_ptr<const Sprite> Motion(int size) {
    const float s = size / 100.0f;
    return PaintSprite("Motion", {BakeNumber(size)}, size, size,
                       [&](Point p, Color& out) { PaintMotion(p, s, out); });
}

// Struck through as the haptics icon is, with the same gap around the stroke.
std::shared_ptr<const Sprite> MotionReduced(int size) {
    const float s = size / 100.0f;
    return PaintSprite("MotionReduced", {BakeNumber(size)}, size, size, [&](Point p, Color& out) {
        PaintMotion(p, s, out);
        StrikeThrough(p, s, 42, out);
    });
}

std::shared_ptr<const Sprite> JunkMarks(int size) {
    const float r = size * 0.5f - 0.5f;
    return PaintSprite("JunkMarks", {BakeNumber(size)}, size, size, [&](Point p, Color& out) {
        Blend(out, Color::white(), Coverage(Circle(p, r * 0.8f)));
        Cut(out, Coverage(Cross(p, r * 0.42f, r * 0.1f)));
    });
}

std::shared_ptr<const Sprite> JunkMarksOff(int size) {
    const float r = size * 0.5f - 0.5f;
    return PaintSprite("JunkMarksOff", {BakeNumber(size)}, size, size, [&](Point p, Color& out) {
        Blend(out, Color::white(), Coverage(Stroke(Circle(p, r * 0.72f), r * 0.1f)));
    });
}

}  // namespace Gulpo::Icons
