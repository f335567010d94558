#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

// Bytes of one baked entry as its generator writes them: little-endian numbers, lists led by
// their length.
class ByteWriter {
public:
    std::vector<std::uint8_t> bytes;

    void U8(std::uint8_t value) { bytes.push_back(value); }
    void U32(std::uint32_t value) { Raw(&value, sizeof value); }
    void I32(std::int32_t value) { Raw(&value, sizeof value); }
    void F32(float value) { Raw(&value, sizeof value); }
    template <typename T>
    void List(const std::vector<T>& values) {
        static_assert(std::is_trivially_copyable_v<T>);
        U32(static_cast<std::uint32_t>(values.size()));
        Raw(values.data(), values.size() * sizeof(T));
    }
    void Text(std::string_view text) {
        U32(static_cast<std::uint32_t>(text.size()));
        Raw(text.data(), text.size());
    }

private:
    void Raw(const void* data, std::size_t size) {
        const auto* from = static_cast<const std::uint8_t*>(data);
        bytes.insert(bytes.end(), from, from + size);
    }
};

// Reads what a ByteWriter wrote. A read past the end, or a list longer than the bytes left,
// fails and every later read fails too, so a decoder checks `ok()` once at its end.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    bool AtEnd() const { return ok_ && at_ == bytes_.size(); }

    std::uint8_t U8() { return Number<std::uint8_t>(); }
    std::uint32_t U32() { return Number<std::uint32_t>(); }
    std::int32_t I32() { return Number<std::int32_t>(); }
    float F32() { return Number<float>(); }
    // At most `most` items: a length beyond it, or beyond the bytes left, fails.
    template <typename T>
    std::vector<T> List(std::uint32_t most = UINT32_MAX) {
        static_assert(std::is_trivially_copyable_v<T>);
        const std::uint32_t count = U32();
        std::vector<T> values;
        if (!ok_ || count > most || count > (bytes_.size() - at_) / sizeof(T)) {
            ok_ = false;
            return values;
        }
        const std::uint8_t* from = bytes_.data() + at_;
        at_ += count * sizeof(T);
        if constexpr (sizeof(T) == 1) {
            // One copy: resizing first would fill the list a byte at a time before the copy.
            values.assign(reinterpret_cast<const T*>(from),
                          reinterpret_cast<const T*>(from) + count);
        } else {
            values.resize(count);
            if (count > 0) {
                std::memcpy(values.data(), from, count * sizeof(T));
            }
        }
        return values;
    }
    // A list of bytes as List<std::uint8_t> reads it, seen where it lies instead of copied.
    std::span<const std::uint8_t> Bytes(std::uint32_t most = UINT32_MAX) {
        const std::uint32_t count = U32();
        if (!ok_ || count > most || count > bytes_.size() - at_) {
            ok_ = false;
            return {};
        }
        const std::span<const std::uint8_t> bytes = bytes_.subspan(at_, count);
        at_ += count;
        return bytes;
    }
    std::string Text() {
        const std::vector<char> chars = List<char>();
        return {chars.begin(), chars.end()};
    }

private:
    template <typename T>
    T Number() {
        T value{};
        Raw(&value, sizeof value);
        return value;
    }
    void Raw(void* to, std::size_t size) {
        if (!ok_ || size > bytes_.size() - at_) {
            ok_ = false;
            return;
        }
        if (size > 0) {
            std::memcpy(to, bytes_.data() + at_, size);
        }
        at_ += size;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// Data that start-up would otherwise make (sprites, smoothed meshes, glyph fields), made at
// build time by the same generators (gulpo_bake) and read back at start-up. A generator asks
// BakedOr for its entry by a key that names what it makes and from which parameters, so a
// changed parameter misses the bake and is made as before.
//
// The file, all numbers little-endian:
//   "GULPBAKE"                8 bytes
//   format                    u32, kFormat
//   stamp                     u32 length, then that many bytes: the build that made it
//   entry count               u32
//   body size                 u64, the bytes after the header
//   body checksum             u64, FNV-1a over those bytes
//   entries, sorted by key:   u32 key length, key, u32 data length, data
// A file that is missing, not a regular file, larger than kMostFileBytes, of another format or
// build, cut short, longer than it says, failing its checksum, or whose entries overrun it or
// repeat a key is not used: one line is logged and every generator makes its data as if there
// were no bake.
class BakedData {
public:
    using Entries = std::map<std::string, std::vector<std::uint8_t>, std::less<>>;

    static constexpr std::uint32_t kFormat = 1;
    // The most bytes a file may hold, checked before it is read. The game's bake is about 170 KB;
    // the baker refuses to write one past this, so the build fails before a start-up would
    // refuse its own bake.
    static constexpr std::size_t kMostFileBytes = std::size_t{4} << 20;

    // What made this program: a hash of the code that makes the data and the compiler's version.
    // A file of another stamp is stale.
    static std::string_view Stamp();

    // Reads the file for the rest of the run; false, logged, when it cannot be used. Its glyph
    // fields (keys "glyph/...") are left in it until Want asks for them.
    static bool Use(const std::filesystem::path& file);
    // The same for a file's bytes, named `origin` in the log; `stamp` stands in for Stamp().
    static bool UseBytes(std::vector<std::uint8_t> bytes, std::string_view origin,
                         std::string_view stamp = Stamp());
    static void UseNone();
    // How many entries the file in use holds.
    static std::size_t size();
    // The glyph fields whose keys start with `prefix` ("glyph/FONT/") are wanted from now on:
    // read in now from the file Use read, and by each later Use. A font asks for its own when it
    // is read, so a run holds the fields of the fonts it shows only. Logged, and the fields made
    // instead, when the file no longer reads as it did. Bytes given to UseBytes are held whole.
    static void Want(std::string_view prefix);

    // The data under `key`, or null.
    static const std::span<const std::uint8_t>* Find(std::string_view key);
    // A found entry its generator could not read: logged and not used again.
    static void Refuse(std::string_view key);

    // While recording, every entry a generator makes is kept under its key (the baker).
    static void StartRecording();
    static Entries StopRecording();
    static bool recording();
    static void Keep(std::string_view key, std::vector<std::uint8_t> data);

    // While checking, every entry taken from the bake is made as well and the two compared: the
    // page's test sees so that the data it ships is what its own start-up would make.
    struct Checked {
        std::size_t compared = 0;
        std::vector<std::string> differing;
    };
    static void StartChecking();
    static Checked StopChecking();
    static bool checking();
    static void Compare(std::string_view key, std::span<const std::uint8_t> baked,
                        const std::vector<std::uint8_t>& made);
    static const Checked& checked();

    // The file holding `entries`, as Use reads it.
    static std::vector<std::uint8_t> Pack(const Entries& entries, std::string_view stamp = Stamp());
    // The body checksum of the file.
    static std::uint64_t Checksum(std::span<const std::uint8_t> body);
    // Every entry of the file's bytes, or false with `why` when they cannot be used.
    static bool Unpack(std::span<const std::uint8_t> bytes, std::string_view stamp,
                       Entries& entries, std::string& why);
};

// The key of an entry: its parts joined by '/', numbers written so that they read back exactly.
std::string BakeKey(std::initializer_list<std::string_view> parts);
std::string BakeNumber(float value);
std::string BakeNumber(int value);

// The value under `key` in the bake when it is there and reads back whole, else `make()`. The
// value's type brings ReadBaked(ByteReader&, T&) and WriteBaked(ByteWriter&, const T&).
template <typename T, typename Make>
T BakedOr(std::string_view key, Make&& make) {
    if (const std::span<const std::uint8_t>* data = BakedData::Find(key)) {
        ByteReader reader(*data);
        T value{};
        if (ReadBaked(reader, value) && reader.AtEnd()) {
            if (BakedData::checking()) {
                ByteWriter writer;
                WriteBaked(writer, make());
                BakedData::Compare(key, *data, writer.bytes);
            }
            return value;
        }
        BakedData::Refuse(key);
    }
    T made = make();
    if (BakedData::recording()) {
        ByteWriter writer;
        WriteBaked(writer, made);
        BakedData::Keep(key, std::move(writer.bytes));
    }
    return made;
}

// The entry under `key` as the bake holds it when `accept(bytes)` takes it, else `make()` as
// WriteBaked writes it; kept while recording and compared while checking, as BakedOr does. For
// values that stay in their baked form once read, so start-up copies them and decodes nothing.
template <typename Accept, typename Make>
std::vector<std::uint8_t> BakedBytesOr(std::string_view key, Accept&& accept, Make&& make) {
    if (const std::span<const std::uint8_t>* data = BakedData::Find(key)) {
        if (accept(*data)) {
            if (BakedData::checking()) {
                ByteWriter writer;
                WriteBaked(writer, make());
                BakedData::Compare(key, *data, writer.bytes);
            }
            return {data->begin(), data->end()};
        }
        BakedData::Refuse(key);
    }
    ByteWriter writer;
    WriteBaked(writer, make());
    if (BakedData::recording()) {
        BakedData::Keep(key, writer.bytes);
    }
    return std::move(writer.bytes);
}

}  // namespace Engine
