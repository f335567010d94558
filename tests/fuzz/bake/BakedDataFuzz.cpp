// libFuzzer target for the start-up data reader: the input is a whole baked data file, as if
// made by the build stamped kStamp. Start-up uses it or refuses it with one warning; a file it
// uses must be exactly what packing its entries makes, and each entry is read back as every kind
// of value the game bakes (a sprite's texture, also measured as a sprite keeps it packed, a glyph's
// distance field), as BakedOr would. A
// value that reads back whole must write and read back to itself. A crash, a sanitizer report,
// an exception or a broken round trip is a fault.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "engine/core/BakedData.h"
#include "engine/core/Log.h"
#include "engine/ui/BakedTexture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Texture2D.h"

namespace {

constexpr const char* kStamp = "fuzz";

void Require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

template <typename Value>
Value ReadBack(std::span<const std::uint8_t> bytes, bool& whole) {
    Engine::ByteReader reader(bytes);
    Value value{};
    whole = ReadBaked(reader, value) && reader.AtEnd();
    return value;
}

template <typename Value>
Engine::ByteWriter Written(const Value& value) {
    Engine::ByteWriter writer;
    WriteBaked(writer, value);
    return writer;
}

void ReadAsEveryKind(std::span<const std::uint8_t> entry) {
    bool whole = false;
    const Engine::Texture2D texture = ReadBack<Engine::Texture2D>(entry, whole);
    // A sprite takes a texture it keeps packed by its size alone: the same entries, the same size.
    int width = 0;
    int height = 0;
    Require(Engine::BakedTextureSize(entry, width, height) == whole);
    if (whole) {
        Require(width == texture.width && height == texture.height);
        const Engine::Texture2D again = ReadBack<Engine::Texture2D>(Written(texture).bytes, whole);
        Require(whole && again.width == texture.width && again.height == texture.height &&
                again.pixels == texture.pixels);
    }
    const Engine::GlyphField field = ReadBack<Engine::GlyphField>(entry, whole);
    if (whole) {
        const std::vector<std::uint8_t> written = Written(field).bytes;
        Require(std::vector<std::uint8_t>(entry.begin(), entry.end()) == written);
    }
}

void Check(const std::vector<std::uint8_t>& bytes) {
    Engine::BakedData::Entries entries;
    std::string why;
    const bool unpacked = Engine::BakedData::Unpack(bytes, kStamp, entries, why);
    const bool used = Engine::BakedData::UseBytes(bytes, "fuzz", kStamp);
    Require(used == unpacked);
    if (used) {
        Require(Engine::BakedData::Pack(entries, kStamp) == bytes);
        Require(Engine::BakedData::size() == entries.size());
        for (const auto& [key, entry] : entries) {
            const std::span<const std::uint8_t>* found = Engine::BakedData::Find(key);
            Require(found && std::equal(found->begin(), found->end(), entry.begin(), entry.end()));
            ReadAsEveryKind(*found);
        }
    }
    Engine::BakedData::UseNone();
}

// A mutation almost never keeps the checksum right, which would stop nearly every input there:
// each input is also tried with its header's body size and checksum made right (when it has a
// header to hold them), so that what follows them is read too.
bool Resealed(std::vector<std::uint8_t>& bytes) {
    constexpr std::size_t kStampAt = 8 + 4;
    std::uint32_t stampSize = 0;
    if (bytes.size() < kStampAt + 4) {
        return false;
    }
    std::memcpy(&stampSize, bytes.data() + kStampAt, 4);
    const std::size_t sizeAt = kStampAt + 4 + std::size_t{stampSize} + 4;
    if (stampSize > bytes.size() || bytes.size() < sizeAt + 16) {
        return false;
    }
    const std::span<const std::uint8_t> body(bytes.data() + sizeAt + 16,
                                             bytes.size() - sizeAt - 16);
    const std::uint64_t size = body.size();
    const std::uint64_t sum = Engine::BakedData::Checksum(body);
    std::memcpy(bytes.data() + sizeAt, &size, 8);
    std::memcpy(bytes.data() + sizeAt + 8, &sum, 8);
    return true;
}

}  // namespace

// A refused file is one warning, which would otherwise be printed for nearly every input.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    Engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    Check(bytes);
    if (Resealed(bytes)) {
        Check(bytes);
    }
    return 0;
}
