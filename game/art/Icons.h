#pragma once

#include <memory>

#include "engine/ui/Sprite.h"

// The game's icons, painted in code as the engine paints its shapes (or taken from the bake).
// White, so that an Image's colour tints them, except the coin, which carries its own gold.
namespace Gulpo::Icons {

// Gold, with a darker rim and an embossed inner ring.
std::shared_ptr<const Engine::Sprite> Coin(int size);
// A pointing hand, for tap hints.
std::shared_ptr<const Engine::Sprite> Finger(int size);
std::shared_ptr<const Engine::Sprite> Gear(int size);
// A phone with shake marks on both sides.
std::shared_ptr<const Engine::Sprite> Vibration(int size);
// The phone struck through: haptics off.
std::shared_ptr<const Engine::Sprite> VibrationOff(int size);
// A ring struck through: "don't".
std::shared_ptr<const Engine::Sprite> NoSign(int size);
// A loudspeaker with two waves; and the same with a cross instead of the waves.
std::shared_ptr<const Engine::Sprite> Sound(int size);
std::shared_ptr<const Engine::Sprite> SoundOff(int size);
// Two beamed eighth notes: music on; and the notes struck through: music off.
std::shared_ptr<const Engine::Sprite> Music(int size);
std::shared_ptr<const Engine::Sprite> MusicOff(int size);
// A snail: relaxed mode on; and the snail struck through: relaxed mode off.
std::shared_ptr<const Engine::Sprite> Relaxed(int size);
std::shared_ptr<const Engine::Sprite> RelaxedOff(int size);
// A ball with speed lines behind it: full motion; and the same struck through: motion reduced.
std::shared_ptr<const Engine::Sprite> Motion(int size);
std::shared_ptr<const Engine::Sprite> MotionReduced(int size);
// The mark junk food carries when junk marks are on: a disc with a cross cut out of it; and the
// disc's bare ring: marks off.
std::shared_ptr<const Engine::Sprite> JunkMarks(int size);
std::shared_ptr<const Engine::Sprite> JunkMarksOff(int size);

// A solid heart: a junk item the level can still take; and its outline struck through: one
// eaten. Hollow against solid, so the two differ in shape and not only in colour.
std::shared_ptr<const Engine::Sprite> Heart(int size);
std::shared_ptr<const Engine::Sprite> HeartBroken(int size);

// A chevron pointing right, or left: the way to the next page, or back.
std::shared_ptr<const Engine::Sprite> Chevron(int size, bool pointsRight);

}  // namespace Gulpo::Icons
