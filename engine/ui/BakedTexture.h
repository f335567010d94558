#pragma once

#include <cstdint>
#include <span>

#include "engine/ui/Texture2D.h"

namespace Engine {

class ByteReader;
class ByteWriter;

// A texture as the bake holds it (see BakedData): packed in runs, a byte a pixel for a white
// shape. ReadBaked is false when the bytes do not make a whole texture.
void WriteBaked(ByteWriter& writer, const Texture2D& texture);
bool ReadBaked(ByteReader& reader, Texture2D& texture);
// Whether `bytes` are exactly one texture as WriteBaked writes it, whose runs fill it whole, and
// its size; the runs are walked, not unpacked.
bool BakedTextureSize(std::span<const std::uint8_t> bytes, int& width, int& height);

}  // namespace Engine
