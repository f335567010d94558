#pragma once

#include "engine/ui/Texture2D.h"

namespace Engine {

class ByteReader;
class ByteWriter;

// A texture as the bake holds it (see BakedData): packed in runs, a byte a pixel for a white
// shape. ReadBaked is false when the bytes do not make a whole texture.
void WriteBaked(ByteWriter& writer, const Texture2D& texture);
bool ReadBaked(ByteReader& reader, Texture2D& texture);

}  // namespace Engine
