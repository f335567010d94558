#pragma once

#include "engine/math/Color.h"

// The colours of the scene: bright and saturated where the eye should go (the character, the
// food, the pusher), soft and pale around them.
namespace Gulpo::Palette {

using Engine::Color;

// The room.
inline constexpr Color kSky = Color::FromHex(0xBFE3FF);
inline constexpr Color kFloor = Color::FromHex(0xFFE8CC);
inline constexpr Color kFloorTile = Color::FromHex(0xFFD9B3);

// The character.
inline constexpr Color kSkin = Color::FromHex(0xA98BF2);
inline constexpr Color kSkinShade = Color::FromHex(0x9274E6);
inline constexpr Color kBelly = Color::FromHex(0xEFE6FF);
inline constexpr Color kBlush = Color::FromHex(0xFF8FBF);
inline constexpr Color kLips = Color::FromHex(0xC2417A);
inline constexpr Color kMouthInside = Color::FromHex(0x5C1230);
inline constexpr Color kTongue = Color::FromHex(0xFF6F91);
inline constexpr Color kTeeth = Color::FromHex(0xFFFDF5);
inline constexpr Color kVomit = Color::FromHex(0x9BCB2E);
inline constexpr Color kVomitFleck = Color::FromHex(0xD7D23A);
inline constexpr Color kSick = Color::FromHex(0x8FCB5A);
inline constexpr Color kEyeWhite = Color::FromHex(0xFFFFFF);
inline constexpr Color kPupil = Color::FromHex(0x1E1A2E);
inline constexpr Color kWood = Color::FromHex(0xE0A25E);
inline constexpr Color kWoodDark = Color::FromHex(0xB8763A);

// The machines.
inline constexpr Color kBelt = Color::FromHex(0x474E5E);
inline constexpr Color kBeltStripe = Color::FromHex(0x5F687C);
inline constexpr Color kFrame = Color::FromHex(0xFFB43C);
inline constexpr Color kRoller = Color::FromHex(0xD3DAE4);
inline constexpr Color kSteel = Color::FromHex(0x8F9BAE);
inline constexpr Color kPusherBody = Color::FromHex(0x3EC1B0);
inline constexpr Color kPusherPaddle = Color::FromHex(0xFF5E62);
inline constexpr Color kGear = Color::FromHex(0xFFC93C);
inline constexpr Color kWeigherBody = Color::FromHex(0xF4F6FA);
inline constexpr Color kWeigherTop = Color::FromHex(0xFF8FB1);
inline constexpr Color kScaleLow = Color::FromHex(0xFF6B6B);
inline constexpr Color kScaleMid = Color::FromHex(0xFFD93D);
inline constexpr Color kScaleHigh = Color::FromHex(0x4CD97B);
// Light figures in a near-black outline: they read on every band, and on the results' dimmed
// view, where dark figures on dark bands would not.
inline constexpr Color kDigit = Color::FromHex(0xFFFFFF);
inline constexpr Color kDigitOutline = Color::FromHex(0x111111);
inline constexpr Color kArrow = Color::FromHex(0xE8344E);
inline constexpr Color kCoin = Color::FromHex(0xFFC83D);

}  // namespace Gulpo::Palette
