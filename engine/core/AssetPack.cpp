/*
 * Turns a list of asset files into one checksummed block of bytes and back. Pack has a Writer
 * append the files to a body, then puts a header with the body's size and checksum in front.
 * Unpack goes the other way and tests the cheap things first: magic, format, size, checksum, and
 * then the values through a Reader. The Reader carries a sticky fault, so its callers can read
 * several values in a row and test once. What it returns after a fault is filler and must not be
 * used.
 */
#include "engine/core/AssetPack.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/BakedData.h"
#include "engine/core/Resources.h"

namespace Engine::AssetPack {

namespace {

constexpr char kMagic[8] = {'G', 'U', 'L', 'P', 'P', 'A', 'C', 'K'};
// The magic, format, body size and checksum: 8 + 4 + 8 + 8 = 28 bytes. Unpack cuts the body off at
// this offset, so it must change together with what Pack writes ahead of the body.
constexpr std::size_t kHeaderBytes = sizeof kMagic + 4 + 8 + 8;
// The most items a list or object is sized for before its items are read.
constexpr std::uint32_t kMostReserved = 4096;

// Appends values to `bytes` without separators or padding. The Reader has to ask for the same
// types in the same order, so a change to one needs the matching change to the other.
class Writer {
public:
    std::vector<std::uint8_t> bytes;

    // Copies the value's own bytes, so T decides the width in the file. Callers cast sizes and
    // flags to the width the format names; passing a bare size_t would tie the file to the
    // platform.
    template <typename T>
    void Number(T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* from = reinterpret_cast<const std::uint8_t*>(&value);
        bytes.insert(bytes.end(), from, from + sizeof value);
    }
    void Text(const std::string& text) {
        Number(static_cast<std::uint32_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    void Value(const AssetValue& value) {
        Number(static_cast<std::uint8_t>(value.type()));
        switch (value.type()) {
            case AssetValue::Type::Null:
                break;
            case AssetValue::Type::Boolean:
                Number(static_cast<std::uint8_t>(value.boolean() ? 1 : 0));
                break;
            case AssetValue::Type::Integer:
                Number(value.integer());
                break;
            case AssetValue::Type::Unsigned:
                Number(value.unsignedInteger());
                break;
            case AssetValue::Type::Float:
                Number(value.number());
                break;
            case AssetValue::Type::String:
                Text(value.text());
                break;
            case AssetValue::Type::List:
            case AssetValue::Type::Object:
                Number(static_cast<std::uint32_t>(value.items().size()));
                // Keys and items run in parallel, and a key goes just before its value. Nested
                // lists and objects recurse through Value.
                for (std::size_t i = 0; i < value.items().size(); ++i) {
                    if (value.IsObject()) {
                        Text(value.keys()[i]);
                    }
                    Value(value.items()[i]);
                }
                break;
        }
    }
};

// Reads what Writer wrote; the first fault stops it and says where.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    const std::string& fault() const { return fault_; }
    bool AtEnd() const { return fault_.empty() && at_ == bytes_.size(); }

    template <typename T>
    T Number() {
        // Zero when the bytes run out. Take has already moved past the value, hence the step back
        // by its size; memcpy is used because the value may sit at an unaligned address.
        T value{};
        if (Take(sizeof value)) {
            std::memcpy(&value, bytes_.data() + at_ - sizeof value, sizeof value);
        }
        return value;
    }
    std::string Text() {
        const std::uint32_t size = Number<std::uint32_t>();
        // If the length itself could not be read, size is 0, but Take still refuses because the
        // fault is set.
        if (!Take(size)) {
            return {};
        }
        const auto* from = reinterpret_cast<const char*>(bytes_.data() + at_ - size);
        return {from, size};
    }
    // A count of items that each take at least one byte.
    std::uint32_t Count() {
        const std::uint32_t count = Number<std::uint32_t>();
        // Stops a damaged count before anything loops on it: with 10 bytes left, a count of 11 is
        // refused. A refused count is returned as 0, so loops over it do nothing.
        if (fault_.empty() && count > bytes_.size() - at_) {
            Fail("a count of " + std::to_string(count) + " beyond the end");
        }
        return fault_.empty() ? count : 0;
    }
    AssetValue Value(int depth) {
        const auto type = static_cast<AssetValue::Type>(Number<std::uint8_t>());
        switch (type) {
            case AssetValue::Type::Null:
                return {};
            case AssetValue::Type::Boolean: {
                const std::uint8_t flag = Number<std::uint8_t>();
                // Other values are refused rather than read as true, so a boolean has one spelling
                // in the file.
                if (flag > 1) {
                    Fail("a boolean of " + std::to_string(flag));
                }
                return AssetValue::Boolean(flag == 1);
            }
            case AssetValue::Type::Integer:
                return AssetValue::Integer(Number<std::int64_t>());
            case AssetValue::Type::Unsigned:
                return AssetValue::Unsigned(Number<std::uint64_t>());
            case AssetValue::Type::Float: {
                const double number = Number<double>();
                if (!std::isfinite(number)) {
                    Fail("a number that is not finite");
                }
                return AssetValue::Float(number);
            }
            case AssetValue::Type::String:
                return AssetValue::String(Text());
            case AssetValue::Type::List:
            case AssetValue::Type::Object:
                return Nested(type, depth);
        }
        // Reached when the type byte matches none of the cases above.
        Fail("a value of kind " + std::to_string(static_cast<int>(type)));
        return {};
    }
    void Fail(const std::string& what) {
        // Keeps the first fault, since later ones are mostly its consequences. The byte is counted
        // from the start of this reader's span: for the body, byte 0 is byte 28 of the file.
        if (fault_.empty()) {
            fault_ = "is damaged: " + what + " at byte " + std::to_string(at_);
        }
    }

private:
    bool Take(std::size_t size) {
        // Compares with the bytes left instead of adding to at_, as a huge size could wrap the
        // sum. The subtraction cannot wrap, because at_ never passes the end.
        if (!fault_.empty() || size > bytes_.size() - at_) {
            Fail("the data ends");
            return false;
        }
        at_ += size;
        return true;
    }

    AssetValue Nested(AssetValue::Type type, int depth) {
        // Bounds the recursion between Value and Nested, and so the stack. A file's top value has
        // depth 0, so exactly kMaxNesting levels are accepted.
        if (depth >= Resources::kMaxNesting) {
            Fail("lists and objects nested deeper than " + std::to_string(Resources::kMaxNesting));
            return {};
        }
        const std::uint32_t count = Count();
        std::vector<std::string> keys;
        std::vector<AssetValue> items;
        // Sized once instead of grown item by item; a damaged count is bounded by the bytes
        // left, and reserves no more than a list of this many would need anyway.
        const std::uint32_t expected = std::min<std::uint32_t>(count, kMostReserved);
        if (type == AssetValue::Type::Object) {
            keys.reserve(expected);
        }
        items.reserve(expected);
        for (std::uint32_t i = 0; i < count && fault_.empty(); ++i) {
            if (type == AssetValue::Type::Object) {
                keys.push_back(Text());
                // Strictly ascending order rules out both faults at once: after "b", neither "a"
                // nor a second "b" passes.
                if (keys.size() > 1 && !(keys[keys.size() - 2] < keys.back())) {
                    Fail("a key out of order or given twice");
                }
            }
            // Pushed even if the key was just refused, so keys and items keep the same length.
            items.push_back(Value(depth + 1));
        }
        return type == AssetValue::Type::Object
                   ? AssetValue::Object(std::move(keys), std::move(items))
                   : AssetValue::List(std::move(items));
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    std::string fault_;
};

}  // namespace

// Writes the files in the order given. Unpack accepts only non-empty paths in strictly ascending
// order, so the caller must sort them and leave no duplicates. The body is built first because the
// header needs its size and checksum.
std::vector<std::uint8_t> Pack(const std::vector<AssetFile>& files) {
    Writer body;
    body.Number(static_cast<std::uint32_t>(files.size()));
    for (const AssetFile& file : files) {
        body.Text(file.path);
        body.Value(file.value);
    }
    Writer out;
    out.bytes.assign(std::begin(kMagic), std::end(kMagic));
    out.Number(kFormat);
    out.Number(static_cast<std::uint64_t>(body.bytes.size()));
    out.Number(BakedData::Checksum(body.bytes));
    out.bytes.insert(out.bytes.end(), body.bytes.begin(), body.bytes.end());
    return out.bytes;
}

bool Unpack(std::span<const std::uint8_t> bytes, std::vector<AssetFile>& files, std::string& why) {
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        why = "is not a data pack of assets (it does not start with GULPPACK)";
        return false;
    }
    Reader header(bytes.subspan(sizeof kMagic));
    // These reads must stay in the order Pack writes them. One test after the three is enough, as
    // a fault persists.
    const auto format = header.Number<std::uint32_t>();
    const auto size = header.Number<std::uint64_t>();
    const auto checksum = header.Number<std::uint64_t>();
    if (!header.fault().empty()) {
        why = "is cut short: " + std::to_string(bytes.size()) + " bytes, less than its header";
        return false;
    }
    // Tested before size and checksum, so a pack of another format is reported as that and not as
    // damaged.
    if (format != kFormat) {
        why = "is format " + std::to_string(format) + "; expected format " +
              std::to_string(kFormat) + " (made by another build)";
        return false;
    }
    const std::span<const std::uint8_t> body = bytes.subspan(kHeaderBytes);
    // Extra bytes are refused as well as missing ones; "cut short" is added just for missing ones.
    if (size != body.size()) {
        why = "holds " + std::to_string(body.size()) + " bytes after its header; expected " +
              std::to_string(size) + (body.size() < size ? " (cut short)" : "");
        return false;
    }
    if (BakedData::Checksum(body) != checksum) {
        why = "fails its checksum (damaged)";
        return false;
    }
    Reader reader(body);
    std::vector<AssetFile> read;
    const std::uint32_t count = reader.Count();
    for (std::uint32_t i = 0; i < count && reader.fault().empty(); ++i) {
        AssetFile file{reader.Text(), {}};
        // If the path could not be read it is empty too, but Fail then keeps the earlier fault.
        if (file.path.empty() || (!read.empty() && !(read.back().path < file.path))) {
            reader.Fail("a path empty, out of order or given twice");
        }
        file.value = reader.Value(0);
        read.push_back(std::move(file));
    }
    // The values may end before the body does, even when size and checksum agree.
    if (reader.fault().empty() && !reader.AtEnd()) {
        reader.Fail("bytes left over");
    }
    if (!reader.fault().empty()) {
        why = reader.fault();
        return false;
    }
    // Assigned at the very end, so a refused pack leaves the caller's list as it was.
    files = std::move(read);
    return true;
}

}  // namespace Engine::AssetPack
