#include "engine/core/BakedData.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "tests/engine/platform/TempDir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Engine::BakedData;
using Engine::ByteReader;
using Engine::ByteWriter;

constexpr std::string_view kStamp = "test build";

// A value of its own for BakedOr: a name and a list of numbers.
struct Made {
    std::string name;
    std::vector<std::int32_t> numbers;
};

// BakedOr is handed neither this function nor ReadBaked and finds both by argument-dependent
// lookup, so they have to stay in the namespace of Made. Both must go through the fields in the
// same order.
void WriteBaked(ByteWriter& writer, const Made& made) {
    writer.Text(made.name);
    writer.List(made.numbers);
}

bool ReadBaked(ByteReader& reader, Made& made) {
    made.name = reader.Text();
    made.numbers = reader.List<std::int32_t>();
    // The reads are not checked one by one; a failure in either shows here, and BakedOr then makes
    // the value instead.
    return reader.ok();
}

Bytes Encoded(const Made& made) {
    ByteWriter writer;
    WriteBaked(writer, made);
    return writer.bytes;
}

// The second entry has an empty list, to show that a baked value with no numbers still counts as
// found.
BakedData::Entries TwoEntries() {
    return {{"made/a/1", Encoded({"a", {1, 2, 3}})}, {"made/b/0.5", Encoded({"b", {}})}};
}

// A file around `body` whose header says `count` entries, with the body's own size and checksum.
Bytes Sealed(const Bytes& body, std::uint32_t count) {
    ByteWriter header;
    for (char c : std::string_view("GULPBAKE")) {
        header.bytes.push_back(static_cast<std::uint8_t>(c));
    }
    header.U32(BakedData::kFormat);
    header.Text(kStamp);
    header.U32(count);
    header.U32(static_cast<std::uint32_t>(body.size()));
    header.U32(0);
    // Size and checksum are true for the body, so such a file gets past those checks and is judged
    // by its entries. The checksum goes in low half first.
    const std::uint64_t sum = BakedData::Checksum(body);
    header.U32(static_cast<std::uint32_t>(sum));
    header.U32(static_cast<std::uint32_t>(sum >> 32));
    header.bytes.insert(header.bytes.end(), body.begin(), body.end());
    return header.bytes;
}

// Key and data each follow a four-byte length: "made/a/1" with the value {"a", {1}} takes 12 + 17
// = 29 bytes.
Bytes Entry(std::string_view key, const Bytes& data) {
    ByteWriter entry;
    entry.Text(key);
    entry.List(data);
    return entry.bytes;
}

Bytes Joined(const Bytes& a, const Bytes& b) {
    Bytes joined = a;
    joined.insert(joined.end(), b.begin(), b.end());
    return joined;
}

struct BakedDataTest : testing::Test {
    BakedDataTest() { Engine::Log::SetEcho(false); }
    ~BakedDataTest() override {
        // This state is static and would leak into the next test of the process, also when an
        // ASSERT leaves a test early.
        BakedData::UseNone();
        BakedData::StopRecording();
        BakedData::StopChecking();
        Engine::Log::SetEcho(true);
    }

    // The value under `key` through BakedOr, counting the calls of its maker.
    Made Get(std::string_view key) {
        return Engine::BakedOr<Made>(key, [&] {
            // The made value is named "made", unlike the baked "a" and "b", so the name tells a
            // test where a value came from.
            ++makes;
            return Made{"made", {7}};
        });
    }

    int makes = 0;
    Engine::Log::Sink log;
};

TEST_F(BakedDataTest, packed_entries_are_used_in_place_of_making_them) {
    ASSERT_TRUE(BakedData::UseBytes(BakedData::Pack(TwoEntries(), kStamp), "test", kStamp));
    EXPECT_EQ(BakedData::size(), 2u);
    const Made a = Get("made/a/1");
    EXPECT_EQ(a.name, "a");
    EXPECT_EQ(a.numbers, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_TRUE(Get("made/b/0.5").numbers.empty());
    EXPECT_EQ(makes, 0);
    // A key with another parameter misses and is made.
    EXPECT_EQ(Get("made/a/2").name, "made");
    EXPECT_EQ(makes, 1);
    // A plain miss is normal and logs nothing, unlike an entry that is there but cannot be read.
    EXPECT_TRUE(log.entries.empty());
}

// Checking makes each entry taken from the bake as well: one that its maker would make
// otherwise is named, and the baked value is still the one used.
TEST_F(BakedDataTest, checking_names_a_baked_entry_unlike_what_its_maker_makes) {
    BakedData::Entries entries = TwoEntries();
    // Equal to what Get makes, so it is compared but not listed as differing.
    entries.emplace("made/c/7", Encoded({"made", {7}}));
    ASSERT_TRUE(BakedData::UseBytes(BakedData::Pack(entries, kStamp), "test", kStamp));
    BakedData::StartChecking();
    EXPECT_EQ(Get("made/a/1").name, "a");
    EXPECT_EQ(Get("made/c/7").name, "made");
    // Not in the bake, so there is nothing to compare and the count stays at two.
    Get("made/not/baked");
    const BakedData::Checked checked = BakedData::StopChecking();
    EXPECT_EQ(checked.compared, 2u);
    EXPECT_EQ(checked.differing, std::vector<std::string>{"made/a/1"});
    EXPECT_EQ(log.entries.size(), 1u);
    EXPECT_FALSE(BakedData::checking());
}

TEST_F(BakedDataTest, recording_keeps_what_was_made_and_packs_it_as_read_back) {
    BakedData::StartRecording();
    Get("made/x/3");
    Get("made/w/1");
    const BakedData::Entries recorded = BakedData::StopRecording();
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded.at("made/x/3"), Encoded({"made", {7}}));
    BakedData::Entries unpacked;
    std::string why;
    ASSERT_TRUE(BakedData::Unpack(BakedData::Pack(recorded, kStamp), kStamp, unpacked, why)) << why;
    EXPECT_EQ(unpacked, recorded);
    EXPECT_FALSE(BakedData::recording());
}

// Whatever is wrong with a file, it is refused with one line, nothing of it is used, and
// every value is made as without a bake.
TEST_F(BakedDataTest, a_damaged_stale_or_cut_file_is_refused_with_one_line_and_values_are_made) {
    const Bytes good = BakedData::Pack(TwoEntries(), kStamp);
    const Bytes a = Entry("made/a/1", Encoded({"a", {1}}));
    const Bytes b = Entry("made/b/0.5", Encoded({"b", {}}));
    // Works on a copy, so `good` stays whole for the other cases and for the loop below.
    auto changed = [&](std::function<void(Bytes&)> change) {
        Bytes bytes = good;
        change(bytes);
        return bytes;
    };
    struct Case {
        const char* what;
        Bytes bytes;
        const char* why;
    };
    // Byte 8 is the lowest byte of the format, right after the eight letters of the mark. The ten
    // characters of the stamp start at byte 16, so a cut at 20 falls inside them. Of the sealed
    // cases, a count of 3 reads past two entries, a count of 1 leaves the second unread, 200 is a
    // key length with one character behind it, and two bytes less leave 11 of the 13 data bytes of
    // `a`.
    const Case cases[] = {
        {"empty", {}, "not a baked data file"},
        {"another kind of file", changed([](Bytes& b) { b[0] = 'X'; }), "not a baked data file"},
        {"another format", changed([](Bytes& b) { b[8] = 99; }), "format 99"},
        {"another build", BakedData::Pack(TwoEntries(), "older build"), "stale"},
        {"cut in its header", Bytes(good.begin(), good.begin() + 20), "cut short"},
        {"cut in its entries", Bytes(good.begin(), good.end() - 5), "header says"},
        {"longer than it says", changed([](Bytes& b) { b.push_back(0); }), "header says"},
        {"a flipped bit", changed([](Bytes& b) { b[b.size() - 3] ^= 4; }), "checksum"},
        {"more entries counted than held", Sealed(Joined(a, b), 3), "overruns"},
        {"fewer entries counted than held", Sealed(Joined(a, b), 1), "follow the last entry"},
        {"a key longer than the file", Sealed({200, 0, 0, 0, 'm'}, 1), "overruns"},
        {"data longer than the file", Sealed(Bytes(a.begin(), a.end() - 2), 1), "overruns"},
        {"a repeated key", Sealed(Joined(a, a), 2), "repeated"},
        {"keys out of order", Sealed(Joined(b, a), 2), "out of order"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A good file first, so that a refused one is seen to drop it.
        ASSERT_TRUE(BakedData::UseBytes(good, "good", kStamp));
        log.entries.clear();
        makes = 0;
        EXPECT_FALSE(BakedData::UseBytes(c.bytes, "bad.bake", kStamp));
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].level, Engine::Log::Level::Warning);
        EXPECT_TRUE(log.Contains("bad.bake")) << log.entries[0].text;
        EXPECT_TRUE(log.Contains(c.why)) << log.entries[0].text;
        EXPECT_EQ(BakedData::size(), 0u);
        EXPECT_EQ(Get("made/a/1").name, "made");
        EXPECT_EQ(makes, 1);
    }
}

TEST_F(BakedDataTest, an_entry_that_does_not_read_back_is_made_and_logged_once) {
    // A list said to be a billion numbers long, with none after it.
    ByteWriter huge;
    huge.Text("h");
    huge.U32(1u << 30);
    // The file around these entries is well formed, so UseBytes takes it and the trouble shows
    // only when a value is read: the first promises one character and holds none, the second has a
    // byte left over.
    const BakedData::Entries entries = {
        {"made/short", Bytes{1, 0, 0, 0}},
        {"made/long", Joined(Encoded({"l", {1}}), Bytes{9})},
        {"made/huge-list", huge.bytes},
    };
    ASSERT_TRUE(BakedData::UseBytes(BakedData::Pack(entries, kStamp), "test", kStamp));
    for (const char* key : {"made/short", "made/long", "made/huge-list"}) {
        SCOPED_TRACE(key);
        log.entries.clear();
        makes = 0;
        EXPECT_EQ(Get(key).name, "made");
        EXPECT_EQ(Get(key).name, "made");
        // The value is made again on each call, but the complaint is not repeated.
        EXPECT_EQ(makes, 2);
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_TRUE(log.Contains(key));
    }
}

TEST_F(BakedDataTest, a_missing_file_is_one_line_and_a_file_on_disk_reads_as_packed) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("gulpo-baked-" + std::to_string(getpid()));
    // Clears a file left by an earlier run that had the same process id.
    std::filesystem::remove(file);
    EXPECT_FALSE(BakedData::Use(file));
    EXPECT_EQ(log.entries.size(), 1u);
    // Neither Pack nor Use is given a stamp here, so both have to fall back on the same one for
    // the file to be accepted.
    const Bytes packed = BakedData::Pack(TwoEntries());
    // The temporary stream closes at the end of this statement, which flushes the bytes before Use
    // reads them.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(packed.data()),
               static_cast<std::streamsize>(packed.size()));
    EXPECT_TRUE(BakedData::Use(file));
    EXPECT_EQ(Get("made/a/1").name, "a");
    std::filesystem::remove(file);
}

// Nothing in the table may block or fill memory: start-up refuses each on sight, with one line,
// and makes every value as without a bake; a link to a good file is followed.
TEST_F(BakedDataTest,
       only_a_regular_file_within_the_bound_is_read_and_nothing_else_blocks_start_up) {
    TempDir folder;
    const Bytes packed = BakedData::Pack(TwoEntries());
    folder.Write("startup.bake", std::string(packed.begin(), packed.end()));
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0644), 0);
    std::filesystem::create_symlink(folder / "startup.bake", folder / "link-to-bake");
    std::filesystem::create_symlink(folder / "fifo", folder / "link-to-fifo");
    folder.Write("huge", "");
    std::filesystem::resize_file(folder / "huge", std::uintmax_t{20} << 30);
    struct Case {
        std::filesystem::path file;
        std::string why;  // empty: used
    };
    const std::string most = std::to_string(BakedData::kMostFileBytes);
    const Case cases[] = {
        {folder / "huge", "is 21474836480 bytes; expected at most " + most},
        {folder / "fifo", "is a FIFO; expected a regular file"},
        {"/dev/zero", "is a character device; expected a regular file"},
        {folder / "link-to-bake", ""},
        {folder / "link-to-fifo", "is a FIFO; expected a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        log.entries.clear();
        makes = 0;
        const bool used = c.why.empty();
        EXPECT_EQ(BakedData::Use(c.file), used);
        EXPECT_EQ(Get("made/a/1").name, used ? "a" : "made");
        EXPECT_EQ(makes, used ? 0 : 1);
        ASSERT_EQ(log.entries.size(), 1u);
        const Engine::Log::Level level =
            used ? Engine::Log::Level::Info : Engine::Log::Level::Warning;
        EXPECT_EQ(log.entries[0].level, level);
        EXPECT_TRUE(log.Contains(used ? "2 entries" : c.why)) << log.entries[0].text;
    }
}

// A run shows one language's fonts of the many the file holds: glyph fields stay in the file
// until their font asks for them, before or after the file is read; the file is read again for
// a font it holds fields of only, and one replaced since by a file that does not read is one
// line and the fields are made.
TEST_F(BakedDataTest, glyph_fields_are_read_in_for_the_fonts_that_ask_for_them_only) {
    TempDir folder;
    const BakedData::Entries entries = {{"glyph/early/x/1", Encoded({"early", {1}})},
                                        {"glyph/late/x/1", Encoded({"late", {2}})},
                                        {"glyph/latest/x/1", Encoded({"latest", {3}})},
                                        {"glyph/unasked/x/1", Encoded({"unasked", {4}})},
                                        {"sprite/x", Encoded({"x", {5}})}};
    const Bytes packed = BakedData::Pack(entries);
    folder.Write("startup.bake", std::string(packed.begin(), packed.end()));
    BakedData::Want("glyph/early/x/");
    ASSERT_TRUE(BakedData::Use(folder / "startup.bake"));
    EXPECT_EQ(BakedData::size(), 5u);
    EXPECT_TRUE(log.Contains("5 entries"));
    EXPECT_EQ(Get("sprite/x").name, "x");
    EXPECT_EQ(Get("glyph/early/x/1").name, "early");
    EXPECT_EQ(BakedData::Find("glyph/late/x/1"), nullptr);
    BakedData::Want("glyph/late/x/");
    EXPECT_EQ(Get("glyph/late/x/1").name, "late");
    EXPECT_EQ(makes, 0);
    EXPECT_EQ(BakedData::Find("glyph/unasked/x/1"), nullptr);

    folder.Write("startup.bake", "not a bake any more");
    log.entries.clear();
    BakedData::Want("glyph/absent/x/");
    EXPECT_TRUE(log.entries.empty()) << "the file read again for a font it has no fields of";
    BakedData::Want("glyph/latest/x/");
    BakedData::Want("glyph/latest/x/");
    EXPECT_EQ(Get("glyph/latest/x/1").name, "made");
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_TRUE(log.Contains("not a baked data file")) << log.entries[0].text;
    EXPECT_EQ(Get("glyph/late/x/1").name, "late");
}

TEST(BakeKeyTest, numbers_in_keys_read_back_exactly) {
    EXPECT_EQ(Engine::BakeKey({"sprite", "Bar", Engine::BakeNumber(560), Engine::BakeNumber(44)}),
              "sprite/Bar/560/44");
    for (float value : {0.5f, 28.0f, 0.1f, 1.0f / 3.0f, -7.25e-6f}) {
        EXPECT_EQ(std::stof(Engine::BakeNumber(value)), value);
    }
    // Neighbouring floats need keys of their own; with six significant digits both would read 0.1
    // and share one entry.
    EXPECT_NE(Engine::BakeNumber(0.1f), Engine::BakeNumber(std::nextafter(0.1f, 1.0f)));
}

}  // namespace
