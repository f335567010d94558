/*
 * Holds the file baked by the build against entries made in the test's own process, then offers
 * spoiled copies of it to BakedData. Both tests start from the raw bytes that BuildsFile reads;
 * MadeNow supplies the other side of the comparison. BakedData, Resources and Log are used through
 * static calls, so what one step leaves in them is there for the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/common/EngineSettings.h"
#include "engine/core/BakedData.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/BakedTexture.h"
#include "game/art/Icons.h"
#include "game/scene/StartupBake.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Engine::BakedData;

std::filesystem::path SourceDir() {
    const char* dir = std::getenv("GULPO_SOURCE_DIR");
    return dir ? dir : GULPO_SOURCE_FALLBACK;
}

// A file that cannot be opened gives no bytes rather than an error, so a missing bake shows up in
// the size check of the second test.
Bytes BuildsFile() {
    std::ifstream in(GULPO_BAKED_FILE, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

BakedData::Entries MadeNow() {
    Engine::Resources::Reset();
    Engine::Resources::RegisterClass<EngineSettings>("EngineSettings");
    return Gulpo::MakeStartupData(SourceDir() / "assets");
}

// The file the build made holds, key for key and byte for byte, what start-up makes without it.
TEST(StartupBakeTest, the_builds_baked_file_holds_exactly_what_start_up_makes_without_it) {
    BakedData::Entries baked;
    std::string why;
    ASSERT_TRUE(BakedData::Unpack(BuildsFile(), BakedData::Stamp(), baked, why))
        << GULPO_BAKED_FILE << ": " << why;
    const BakedData::Entries made = MadeNow();
    ASSERT_FALSE(made.empty());
    // This loop finds keys that are missing or differ, the one after it keys that are baked but
    // not made. Neither stops at a failure, so one run names each key that is off.
    for (const auto& [key, data] : made) {
        const auto found = baked.find(key);
        if (found == baked.end()) {
            ADD_FAILURE() << key << " is made at start-up but not baked";
        } else if (found->second != data) {
            ADD_FAILURE() << key << " is baked as " << found->second.size() << " bytes unlike the "
                          << data.size() << " made now";
        }
    }
    for (const auto& entry : baked) {
        EXPECT_TRUE(made.contains(entry.first)) << entry.first << " is baked but never made";
    }
}

// The game's own file, cut or damaged or from another build, is refused with one line, and
// start-up then makes the data itself.
TEST(StartupBakeTest, the_builds_file_cut_damaged_or_stale_is_refused_and_start_up_makes_its_data) {
    const Bytes good = BuildsFile();
    // More than 100 bytes makes the 12-byte and half-length cuts real truncations.
    ASSERT_GT(good.size(), 100u);
    Bytes flipped = good;
    flipped[good.size() / 2] ^= 0x10;
    const struct {
        const char* what;
        Bytes bytes;
        std::string_view stamp;
    } cases[] = {
        {"cut in half", Bytes(good.begin(), good.begin() + good.size() / 2), BakedData::Stamp()},
        {"cut in its header", Bytes(good.begin(), good.begin() + 12), BakedData::Stamp()},
        {"a bit flipped", flipped, BakedData::Stamp()},
        {"made by another build", good, "another build"},
    };
    // Only EXPECT checks run until the echo is back on, because a failed ASSERT would return from
    // the test and leave it off.
    Engine::Log::SetEcho(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Log::Sink log;
        EXPECT_FALSE(BakedData::UseBytes(c.bytes, "startup.bake", c.stamp));
        EXPECT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(BakedData::size(), 0u);
    }
    Engine::Log::SetEcho(true);
    // The sprites are painted again, as they were baked.
    BakedData::Entries baked;
    std::string why;
    ASSERT_TRUE(BakedData::Unpack(good, BakedData::Stamp(), baked, why)) << why;
    Engine::ByteWriter painted;
    WriteBaked(painted, Gulpo::Icons::Coin(80)->texture());
    EXPECT_EQ(painted.bytes, baked.at("sprite/Coin/80"));
}

}  // namespace
