// libFuzzer target for the assets' data pack reader: the input is a whole pack file. The page
// loads it or refuses it whole; a pack it reads must be exactly what packing its files makes,
// and loading it goes through the loader's checks (an asset class that reads any field), which
// end in assets or in an AssetError. A crash, a sanitizer report, another exception or a broken
// round trip is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/AssetPack.h"
#include "engine/core/BakedData.h"
#include "engine/core/Resources.h"

namespace {

void Require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

// Reads one field of each kind, so the reader meets every kind of value under a known name.
struct Anything : Engine::Asset {
    void Read(Engine::AssetReader& reader) override {
        int number = 0;
        float ratio = 0.0f;
        std::string text;
        std::vector<Engine::Vector3> points;
        const Anything* other = nullptr;
        reader.ReadOptional("class", text);
        reader.ReadOptional("number", number);
        reader.ReadOptional("ratio", ratio);
        reader.ReadOptional("points", points);
        reader.ReadOptional("other", other);
    }
};

void Check(const std::vector<std::uint8_t>& bytes) {
    std::vector<Engine::AssetFile> files;
    std::string why;
    if (!Engine::AssetPack::Unpack(bytes, files, why)) {
        Require(!why.empty());
        return;
    }
    Require(Engine::AssetPack::Pack(files) == bytes);
    try {
        Engine::Resources::LoadFiles("fuzz", std::move(files));
    } catch (const Engine::AssetError&) {
    }
    Engine::Resources::Unload();
}

// A mutation almost never keeps the checksum right: each input is also tried with its header's
// body size and checksum made right, so that the body is read too.
bool Resealed(std::vector<std::uint8_t>& bytes) {
    constexpr std::size_t kSizeAt = 8 + 4;
    constexpr std::size_t kBodyAt = kSizeAt + 16;
    if (bytes.size() < kBodyAt) {
        return false;
    }
    const std::uint64_t size = bytes.size() - kBodyAt;
    const std::uint64_t sum = Engine::BakedData::Checksum({bytes.data() + kBodyAt, size});
    std::memcpy(bytes.data() + kSizeAt, &size, 8);
    std::memcpy(bytes.data() + kSizeAt + 8, &sum, 8);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    Engine::Resources::RegisterClass<Anything>("Anything");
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
