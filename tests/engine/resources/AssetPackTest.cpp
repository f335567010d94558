/*
 * Checks that a data pack comes back from Unpack as Pack wrote it, that a damaged one is refused
 * with a reason and without touching the caller's files, and that LoadPack refuses an unknown
 * field as it does a broken file. The first two tests work on bytes in memory; many bad packs
 * there are built by hand and given a correct size and checksum by WithHeader, so the body reader
 * is what refuses them. The fixture's tests go through files on disk and the static Resources
 * store, reset around each.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "engine/core/AssetPack.h"
#include "engine/core/BakedData.h"
#include "engine/core/Resources.h"
#include "tests/engine/platform/TempDir.h"

using namespace Engine;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Every kind of value, nested, as a file holds them.
std::vector<AssetFile> EveryKind() {
    // Keys, and the paths below, stand in sorted order, because Unpack refuses a pack whose keys
    // or paths are out of order.
    AssetValue spawn = AssetValue::Object({"delay", "foodIndex"},
                                          {AssetValue::Float(0.5), AssetValue::Integer(-3)});
    // The largest unsigned value does not fit a signed 64-bit integer, and the title holds a
    // two-byte UTF-8 letter, so both must survive without conversion.
    AssetValue level = AssetValue::Object(
        {"class", "foodSpawnSettings", "huge", "nothing", "on", "title"},
        {AssetValue::String("Level"), AssetValue::List({spawn, spawn}),
         AssetValue::Unsigned(std::numeric_limits<std::uint64_t>::max()), AssetValue(),
         AssetValue::Boolean(true), AssetValue::String("caf\xC3\xA9")});
    return {{"levels/a.json", level}, {"levels/b.json", AssetValue::Object({}, {})}};
}

// The header of a pack around `body`, as Pack writes it.
Bytes WithHeader(const Bytes& body, std::uint32_t format = AssetPack::kFormat) {
    Bytes bytes = {'G', 'U', 'L', 'P', 'P', 'A', 'C', 'K'};
    // Appends a value's own bytes as they lie in memory, so the header has the widths of the types
    // put into it: four bytes of format, eight of body size, then the checksum.
    auto put = [&bytes](const auto& value) {
        const auto* from = reinterpret_cast<const std::uint8_t*>(&value);
        bytes.insert(bytes.end(), from, from + sizeof value);
    };
    put(format);
    put(static_cast<std::uint64_t>(body.size()));
    put(BakedData::Checksum(body));
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// A body of one file "a" whose value is `value`, written byte by byte.
Bytes OneFile(const Bytes& value) {
    // A count of one file, a path length of one, then the path; the value follows at once, with no
    // length of its own.
    Bytes body = {1, 0, 0, 0, 1, 0, 0, 0, 'a'};
    body.insert(body.end(), value.begin(), value.end());
    return body;
}

// Each list is five bytes, its kind and a count of 1, so the next list is its only item; a null
// ends the innermost. Nested(2) is a list in a list around null, 11 bytes.
Bytes Nested(int depth) {
    Bytes value;
    for (int i = 0; i < depth; ++i) {
        value.insert(value.end(), {static_cast<std::uint8_t>(AssetValue::Type::List), 1, 0, 0, 0});
    }
    value.push_back(static_cast<std::uint8_t>(AssetValue::Type::Null));
    return value;
}

TEST(AssetPackTest, reads_back_every_kind_of_value_as_written) {
    const std::vector<AssetFile> files = EveryKind();
    std::vector<AssetFile> read;
    std::string why;
    ASSERT_TRUE(AssetPack::Unpack(AssetPack::Pack(files), read, why)) << why;
    EXPECT_EQ(read, files);
    // An integer is not the float of the same number: a field of integers refuses 2.0.
    EXPECT_FALSE(AssetValue::Integer(2) == AssetValue::Float(2.0));
}

TEST(AssetPackTest, anything_but_a_whole_pack_of_this_format_is_refused_whole) {
    const Bytes good = AssetPack::Pack(EveryKind());
    const std::uint8_t kList = static_cast<std::uint8_t>(AssetValue::Type::List);
    const std::uint8_t kObject = static_cast<std::uint8_t>(AssetValue::Type::Object);
    const std::uint8_t kFloat = static_cast<std::uint8_t>(AssetValue::Type::Float);
    Bytes notFinite = {kFloat, 0, 0, 0, 0, 0, 0, 0xF0, 0x7F};
    Bytes twiceA = {1, 0, 0, 0, 'a', 0};
    Bytes keysTwice = {kObject, 2, 0, 0, 0};
    keysTwice.insert(keysTwice.end(), twiceA.begin(), twiceA.end());
    keysTwice.insert(keysTwice.end(), twiceA.begin(), twiceA.end());
    Bytes samePathTwice = {2, 0, 0, 0, 1, 0, 0, 0, 'a', 0, 1, 0, 0, 0, 'a', 0};
    struct Case {
        const char* what;
        Bytes bytes;
        const char* why;
    };
    // A byte dropped or added contradicts the size in the header, while a flipped bit keeps the
    // size and is caught by the checksum. The hand-made bodies have both right. Nested is tried
    // one past the limit here and at the limit after the loop, which pins the bound from both
    // sides.
    const Case cases[] = {
        {"nothing", {}, "is not a data pack"},
        {"another file", Bytes(64, 'x'), "is not a data pack"},
        {"a header cut short", Bytes(good.begin(), good.begin() + 12), "is cut short"},
        {"another format", WithHeader({0, 0, 0, 0}, AssetPack::kFormat + 1), "is format 2"},
        {"a body cut short", Bytes(good.begin(), good.end() - 1), "(cut short)"},
        {"a byte more",
         [&] {
             Bytes more = good;
             more.push_back(0);
             return more;
         }(),
         "bytes after its header"},
        {"a byte changed",
         [&] {
             Bytes changed = good;
             changed.back() ^= 1;
             return changed;
         }(),
         "fails its checksum"},
        {"a count past the end", WithHeader({200, 0, 0, 0}), "beyond the end"},
        {"an unknown kind of value", WithHeader(OneFile({42})), "a value of kind 42"},
        {"a boolean of 2", WithHeader(OneFile({1, 2})), "a boolean of 2"},
        {"a number that is not finite", WithHeader(OneFile(notFinite)), "not finite"},
        {"a key given twice", WithHeader(OneFile(keysTwice)), "out of order or given twice"},
        {"a path given twice", WithHeader(samePathTwice), "out of order or given twice"},
        {"a list that ends early", WithHeader(OneFile({kList, 3, 0, 0, 0, 0})), "beyond the end"},
        {"values left over", WithHeader(OneFile({0, 0})), "bytes left over"},
        {"nested too deep", WithHeader(OneFile(Nested(Resources::kMaxNesting + 1))),
         "nested deeper than 64"},
    };
    for (const Case& c : cases) {
        // Filled beforehand, so an Unpack that cleared or partly filled its output before failing
        // would show.
        std::vector<AssetFile> files = EveryKind();
        std::string why;
        EXPECT_FALSE(AssetPack::Unpack(c.bytes, files, why)) << c.what;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
        EXPECT_EQ(files, EveryKind()) << c.what << ": nothing is taken from a refused pack";
    }
    std::vector<AssetFile> files;
    std::string why;
    EXPECT_TRUE(AssetPack::Unpack(WithHeader(OneFile(Nested(Resources::kMaxNesting))), files, why))
        << "as deep as a file may be: " << why;
}

struct Note : Asset {
    std::string text;
    void Read(AssetReader& reader) override { reader.Read("text", text); }
};

class AssetPackLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store is static and outlives a test, so classes and assets of an earlier one are
        // dropped before Note is registered.
        Resources::Reset();
        Resources::RegisterClass<Note>("Note");
    }
    void TearDown() override { Resources::Reset(); }

    std::filesystem::path Write(const std::string& name, const Bytes& bytes) {
        const std::filesystem::path file = dir_.path() / name;
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before its path is handed out.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return file;
    }

    TempDir dir_;
};

AssetValue NoteOf(std::string text, std::string field = "text") {
    return AssetValue::Object({"class", field},
                              {AssetValue::String("Note"), AssetValue::String(std::move(text))});
}

TEST_F(AssetPackLoadTest, a_pack_loads_its_assets_with_the_folders_checks) {
    Resources::LoadPack(Write("good.pack", AssetPack::Pack({{"hello.json", NoteOf("hi")}})),
                        "assets");
    ASSERT_EQ(Resources::LoadAll<Note>().size(), 1u);
    EXPECT_EQ(Resources::LoadAll<Note>()[0]->text, "hi");
    EXPECT_EQ(Resources::LoadAll<Note>()[0]->path(), "hello.json");

    const std::filesystem::path unknownField =
        Write("field.pack", AssetPack::Pack({{"hello.json", NoteOf("hi", "txt")}}));
    EXPECT_THROW(
        {
            try {
                // The second argument stands before the asset's path in messages, in place of the
                // pack's own name.
                Resources::LoadPack(unknownField, "assets");
            } catch (const AssetError& error) {
                EXPECT_STREQ(error.what(),
                             "assets/hello.json: txt is not a known field; did you mean text?");
                // Thrown on so that EXPECT_THROW sees it; if nothing is thrown at all, the test
                // fails there too.
                throw;
            }
        },
        AssetError);
    EXPECT_EQ(Resources::LoadAll<Note>()[0]->text, "hi") << "a refused pack changes nothing";
}

TEST_F(AssetPackLoadTest, a_damaged_or_missing_pack_is_an_error_naming_it_and_changes_nothing) {
    Resources::LoadPack(Write("good.pack", AssetPack::Pack({{"hello.json", NoteOf("hi")}})),
                        "assets");
    Bytes cut = AssetPack::Pack({{"hello.json", NoteOf("bye")}});
    // The header still tells the full body size, three bytes more than are left.
    cut.resize(cut.size() - 3);
    for (const std::filesystem::path& pack : {Write("cut.pack", cut), dir_.path() / "none.pack"}) {
        try {
            Resources::LoadPack(pack, "assets");
            ADD_FAILURE() << pack << " loaded";
        } catch (const AssetError& error) {
            // rfind from position 0 matches only at the start, so the message must begin with the
            // pack's path.
            EXPECT_EQ(std::string(error.what()).rfind(pack.generic_string() + ": ", 0), 0u)
                << error.what();
        }
        EXPECT_EQ(Resources::LoadAll<Note>()[0]->text, "hi");
    }
}

}  // namespace
