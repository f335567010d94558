/*
 * Loads a file of data made at build time, serves its entries by key, and packs, records and
 * compares such entries. Use and UseBytes run the whole file through Parse before they index
 * anything, so a refused file leaves nothing in use. Use copies entries into sections and leaves
 * unwanted glyph fields for Want to fetch, while UseBytes keeps the buffer whole. Either way the
 * index holds views into memory owned by the single Loaded object, so what Find returns must not
 * be held across Use, UseBytes or UseNone. The state is process-wide and has no locks.
 */
#include "engine/core/BakedData.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"

// GULPO_BAKE_STAMP, written by the build (engine/core/BakeStamp.cmake).
#include "BakeStamp.h"

namespace Engine {

// ByteWriter, ByteReader and Checksum copy numbers to and from raw memory without swapping bytes,
// so the file format is only right on such a machine.
static_assert(std::endian::native == std::endian::little,
              "baked files hold numbers as the machine does: little-endian");

namespace {

// Exactly eight characters with no terminator, so sizeof is also the number of bytes the magic
// takes in the file.
constexpr char kMagic[8] = {'G', 'U', 'L', 'P', 'B', 'A', 'K', 'E'};

// Glyph fields stay in the file until their font is read (BakedData::Want): the file holds
// every language's fonts, and a run shows one language's.
constexpr std::string_view kLeftInFile = "glyph/";

// Entries copied out of a file's bytes: their keys and data side by side in one block, which
// the index sees.
struct Section {
    // Must not grow once `entries` has views into it: a reallocation would leave them dangling.
    std::vector<std::uint8_t> bytes;
    std::vector<std::pair<std::string_view, std::span<const std::uint8_t>>> entries;
};

// The index's views point into `bytes` after UseBytes, or into the sections after Use and Want, so
// both must stay unchanged for as long as the index is used.
struct Loaded {
    std::vector<std::uint8_t> bytes;
    std::vector<std::unique_ptr<Section>> sections;
    std::unordered_map<std::string_view, std::span<const std::uint8_t>> index;
    // The entries the file holds, including glyph fields left in it, so it can exceed the size of
    // the index.
    std::size_t count = 0;
    // The file Use read, for Want to read again; empty for bytes given whole.
    std::string file;
    // The fonts whose fields Use left in the file ("glyph/FONT/"): Want reads it again for
    // these only.
    std::vector<std::string> left;
};

// The prefixes asked for so far, by fonts read before or after the file: a font stays read for
// the rest of the run, whichever file is in use.
std::vector<std::string>& Wanted() {
    static std::vector<std::string> wanted;
    return wanted;
}

// A function static is built on the first call, so it is ready even when that call comes from
// another static's initialisation.
Loaded& InUse() {
    static Loaded loaded;
    return loaded;
}

struct Recorder {
    bool on = false;
    BakedData::Entries entries;
};

Recorder& Recording() {
    static Recorder recorder;
    return recorder;
}

// A flag of its own, written only by StartChecking and StopChecking: a program that never calls
// them (the shipped page) has it constant, so its optimiser drops every check with it.
bool g_checking = false;

BakedData::Checked& Checks() {
    static BakedData::Checked checked;
    return checked;
}

}  // namespace

// FNV-1a taken a 64-bit word at a time (the last word padded with zeros): eight times fewer
// multiplications than byte by byte, which matters for a file read at every start.
std::uint64_t BakedData::Checksum(std::span<const std::uint8_t> bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word;
        // Copied rather than read through a cast pointer, because the bytes need not be aligned
        // for a 64-bit number.
        std::memcpy(&word, bytes.data() + at, 8);
        hash = (hash ^ word) * 1099511628211ull;
    }
    // Eleven bytes make one full word, then one of three bytes and five zeros. The length itself
    // does not enter the sum, so Parse compares the body size separately.
    if (at < bytes.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, bytes.size() - at);
        hash = (hash ^ word) * 1099511628211ull;
    }
    return hash;
}

namespace {

using View = std::pair<std::string_view, std::span<const std::uint8_t>>;

// The entries of a file's bytes as views into them, or false with the reason.
bool Parse(std::span<const std::uint8_t> bytes, std::string_view stamp, std::vector<View>& views,
           std::string& why) {
    // The views point into `bytes`, which must outlive them. On failure part-way, `views` may hold
    // the entries read so far, so callers must go by the result.
    views.clear();
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        why = "not a baked data file";
        return false;
    }
    ByteReader reader(bytes.subspan(sizeof kMagic));
    const std::uint32_t format = reader.U32();
    const std::string madeBy = reader.Text();
    const std::uint32_t count = reader.U32();
    const std::uint32_t sizeLow = reader.U32();
    const std::uint32_t sizeHigh = reader.U32();
    const std::uint32_t sumLow = reader.U32();
    const std::uint32_t sumHigh = reader.U32();
    // One check covers all the reads above: a failed read makes the later ones fail too.
    if (!reader.ok()) {
        why = "its header is cut short";
        return false;
    }
    if (format != BakedData::kFormat) {
        why =
            "format " + std::to_string(format) + ", expected " + std::to_string(BakedData::kFormat);
        return false;
    }
    if (madeBy != stamp) {
        why = "made by another build (" + madeBy + "), stale";
        return false;
    }
    // Magic, format, stamp length, stamp, entry count, body size and checksum: 36 bytes plus the
    // stamp. The reader got through all of it, so the subtraction below cannot wrap.
    const std::size_t headerSize = sizeof kMagic + 4 + 4 + madeBy.size() + 4 + 8 + 8;
    const std::uint64_t bodySize = (std::uint64_t{sizeHigh} << 32) | sizeLow;
    // An exact match is needed, which refuses a file cut short as well as one with bytes added.
    if (bodySize != bytes.size() - headerSize) {
        why = "it holds " + std::to_string(bytes.size() - headerSize) + " bytes of entries, its " +
              "header says " + std::to_string(bodySize);
        return false;
    }
    const std::span<const std::uint8_t> body = bytes.subspan(headerSize);
    if (BakedData::Checksum(body) != ((std::uint64_t{sumHigh} << 32) | sumLow)) {
        why = "its checksum does not match";
        return false;
    }
    // An entry takes at least eight bytes, its two lengths, so the body bounds a wrong count: with
    // 800 bytes of body at most 100 places are reserved, whatever the header says.
    views.reserve(std::min<std::size_t>(count, body.size() / 8));
    std::size_t at = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        ByteReader one(body.subspan(at));
        const std::uint32_t keySize = one.U32();
        // ok() is tested first: it shows that four bytes were there, so the subtraction cannot
        // wrap.
        if (!one.ok() || keySize > body.size() - at - 4) {
            why = "entry " + std::to_string(i) + " overruns the file";
            return false;
        }
        const auto* key = reinterpret_cast<const char*>(body.data() + at + 4);
        at += 4 + keySize;
        ByteReader sized(body.subspan(at));
        const std::uint32_t dataSize = sized.U32();
        if (!sized.ok() || dataSize > body.size() - at - 4) {
            why = "entry " + std::to_string(i) + " overruns the file";
            return false;
        }
        const std::string_view name(key, keySize);
        // Keys must rise strictly, which catches repeats and disorder in one comparison. Use
        // relies on this order to find each font's fields side by side.
        if (!views.empty() && name <= views.back().first) {
            why = "entry " + std::string(name) + " is out of order or repeated";
            return false;
        }
        views.emplace_back(name, body.subspan(at + 4, dataSize));
        at += 4 + dataSize;
    }
    if (at != body.size()) {
        why = std::to_string(body.size() - at) + " bytes follow the last entry";
        return false;
    }
    return true;
}

void Refused(std::string_view origin, std::string_view why) {
    Log::Warning("baked data " + std::string(origin) + " not used: " + std::string(why) +
                 "; start-up makes everything itself");
}

}  // namespace

// The macro must be a string literal, as it is joined to the compiler's version at compile time.
// The view is therefore valid for the whole run.
std::string_view BakedData::Stamp() {
    return GULPO_BAKE_STAMP " " __VERSION__;
}

namespace {

// The entries of `views` that `take` keeps, copied into one block.
template <typename Take>
std::unique_ptr<Section> Copied(const std::vector<View>& views, Take&& take) {
    auto section = std::make_unique<Section>();
    std::size_t size = 0;
    for (const auto& [key, data] : views) {
        // The size is measured first so that the block is reserved once and never moves while
        // views into it are taken. `take` is asked twice per key and must give the same answer
        // both times.
        size += take(key) ? key.size() + data.size() : 0;
    }
    section->bytes.reserve(size);
    for (const auto& [key, data] : views) {
        if (!take(key)) {
            continue;
        }
        const std::size_t at = section->bytes.size();
        section->bytes.insert(section->bytes.end(), key.begin(), key.end());
        section->bytes.insert(section->bytes.end(), data.begin(), data.end());
        const std::uint8_t* start = section->bytes.data() + at;
        section->entries.emplace_back(
            std::string_view(reinterpret_cast<const char*>(start), key.size()),
            std::span<const std::uint8_t>(start + key.size(), data.size()));
    }
    return section;
}

// emplace leaves an entry already in the index as it is, so a second one under the same key is
// ignored.
void Index(Loaded& loaded, std::unique_ptr<Section> section) {
    for (const auto& [key, data] : section->entries) {
        loaded.index.emplace(key, data);
    }
    // Handed over last, since the loop reads it. Only the pointer moves; the bytes the index views
    // stay in place.
    loaded.sections.push_back(std::move(section));
}

bool LeftInFile(std::string_view key) {
    if (!key.starts_with(kLeftInFile)) {
        return false;
    }
    const std::vector<std::string>& wanted = Wanted();
    // With no prefixes wanted yet, none_of is true, so every glyph field is left in the file.
    return std::none_of(wanted.begin(), wanted.end(),
                        [&](const std::string& prefix) { return key.starts_with(prefix); });
}

}  // namespace

// The file's entries are copied out of it but for the glyph fields, which Want reads when their
// font is: the bytes read go at once.
bool BakedData::Use(const std::filesystem::path& file) {
    std::string why;
    std::optional<std::vector<std::uint8_t>> bytes =
        ReadFileData(file.string(), kMostFileBytes, &why);
    // The earlier data goes even if the new file turns out unusable: after a failed Use nothing is
    // in use.
    UseNone();
    std::vector<View> views;
    if (!bytes || !Parse(*bytes, Stamp(), views, why)) {
        Refused(file.string(), why);
        return false;
    }
    Loaded& loaded = InUse();
    loaded.file = file.string();
    loaded.count = views.size();
    // The entries have to be copied, because `bytes` is freed when this function returns.
    Index(loaded, Copied(views, [](std::string_view key) { return !LeftInFile(key); }));
    for (const auto& [key, data] : views) {
        // The search starts after "glyph/", so "glyph/FONT/65" gives "glyph/FONT/". With no
        // further slash, npos + 1 wraps to 0 and the result is empty.
        const std::string_view font = key.substr(0, key.find('/', kLeftInFile.size()) + 1);
        // Comparing with the last font alone is enough to avoid repeats, as sorted keys keep the
        // fields of one font together.
        if (LeftInFile(key) && (loaded.left.empty() || loaded.left.back() != font)) {
            loaded.left.emplace_back(font);
        }
    }
    Log::Info("baked data: " + file.string() + ", " + std::to_string(size()) + " entries");
    return true;
}

bool BakedData::UseBytes(std::vector<std::uint8_t> bytes, std::string_view origin,
                         std::string_view stamp) {
    UseNone();
    Loaded& loaded = InUse();
    // Moved into place before parsing, as the index's views will point into this buffer. `file`
    // and `left` stay empty, so Want finds nothing to read again.
    loaded.bytes = std::move(bytes);
    std::vector<View> views;
    std::string why;
    if (!Parse(loaded.bytes, stamp, views, why)) {
        UseNone();
        Refused(origin, why);
        return false;
    }
    loaded.count = views.size();
    loaded.index.reserve(views.size());
    for (const auto& [key, data] : views) {
        loaded.index.emplace(key, data);
    }
    return true;
}

void BakedData::Want(std::string_view prefix) {
    std::vector<std::string>& wanted = Wanted();
    if (std::find(wanted.begin(), wanted.end(), prefix) != wanted.end()) {
        return;
    }
    // Noted before any reading, so that a later Use copies these fields at once. A repeated call
    // returns above, which also means that a failed read is not retried for the same prefix.
    wanted.emplace_back(prefix);
    Loaded& loaded = InUse();
    // The prefix must reach at least a whole "glyph/FONT/"; a shorter one such as "glyph/" matches
    // no font here and reads nothing now.
    if (std::none_of(loaded.left.begin(), loaded.left.end(),
                     [&](const std::string& font) { return prefix.starts_with(font); })) {
        return;
    }
    std::string why;
    std::optional<std::vector<std::uint8_t>> bytes =
        ReadFileData(loaded.file, kMostFileBytes, &why);
    std::vector<View> views;
    // Checked in full again, stamp and checksum included, since the file may have changed on disk
    // since Use read it.
    if (!bytes || !Parse(*bytes, Stamp(), views, why)) {
        Log::Warning("baked data " + loaded.file + " read again for " + std::string(prefix) + ": " +
                     why + "; they are made instead");
        return;
    }
    // Entries already indexed are skipped, so none is copied a second time. The index does not
    // change until the copying is done.
    Index(loaded, Copied(views, [&](std::string_view key) {
              return key.starts_with(kLeftInFile) && key.starts_with(prefix) &&
                     !loaded.index.contains(key);
          }));
}

// Invalidates every pointer and span that Find gave out. The wanted prefixes, the recording and
// the checks are kept.
void BakedData::UseNone() {
    InUse() = Loaded{};
}

std::size_t BakedData::size() {
    return InUse().count;
}

// The pointer is to the map's own value, which stays put when Want adds entries. It ends with
// Refuse of that key, or with Use, UseBytes or UseNone.
const std::span<const std::uint8_t>* BakedData::Find(std::string_view key) {
    const auto& index = InUse().index;
    const auto found = index.find(key);
    return found == index.end() ? nullptr : &found->second;
}

// Erasing the entry makes the next Find return null, so the generator makes the data without
// trying to decode it again. size() is unchanged.
void BakedData::Refuse(std::string_view key) {
    Log::Warning("baked entry " + std::string(key) + " does not read back; it is made instead");
    InUse().index.erase(key);
}

// Drops anything recorded earlier. BakedOr keeps only what it makes, not what it takes from a
// bake, so a complete recording needs no bake in use.
void BakedData::StartRecording() {
    Recording() = Recorder{true, {}};
}

BakedData::Entries BakedData::StopRecording() {
    // Moved out before the reset below, which would otherwise throw the entries away.
    Entries entries = std::move(Recording().entries);
    Recording() = Recorder{};
    return entries;
}

bool BakedData::recording() {
    return Recording().on;
}

// Does not look at recording() itself; its callers do. Of two entries under one key the later
// wins.
void BakedData::Keep(std::string_view key, std::vector<std::uint8_t> data) {
    Recording().entries.insert_or_assign(std::string(key), std::move(data));
}

void BakedData::StartChecking() {
    Checks() = Checked{};
    g_checking = true;
}

BakedData::Checked BakedData::StopChecking() {
    g_checking = false;
    // Hands over the results and leaves empty ones, so checked() shows nothing after this.
    return std::exchange(Checks(), Checked{});
}

bool BakedData::checking() {
    return g_checking;
}

void BakedData::Compare(std::string_view key, std::span<const std::uint8_t> baked,
                        const std::vector<std::uint8_t>& made) {
    Checked& checked = Checks();
    ++checked.compared;
    // Given both ends of both ranges, equal also fails on different lengths. A difference is only
    // reported: BakedOr still returns the baked value.
    if (!std::equal(baked.begin(), baked.end(), made.begin(), made.end())) {
        Log::Error("baked entry " + std::string(key) + " differs from what start-up makes");
        checked.differing.emplace_back(key);
    }
}

const BakedData::Checked& BakedData::checked() {
    return Checks();
}

// The body is written first because the header carries its size and checksum. The map iterates in
// key order, which is the order Parse insists on.
std::vector<std::uint8_t> BakedData::Pack(const Entries& entries, std::string_view stamp) {
    ByteWriter body;
    for (const auto& [key, data] : entries) {
        body.Text(key);
        body.List(data);
    }
    const std::uint64_t size = body.bytes.size();
    const std::uint64_t sum = Checksum(body.bytes);
    ByteWriter file;
    file.bytes.assign(std::begin(kMagic), std::end(kMagic));
    file.U32(kFormat);
    file.Text(stamp);
    file.U32(static_cast<std::uint32_t>(entries.size()));
    // Low half first, then high, which lays the two out as one little-endian 64-bit number; Parse
    // joins them again.
    file.U32(static_cast<std::uint32_t>(size));
    file.U32(static_cast<std::uint32_t>(size >> 32));
    file.U32(static_cast<std::uint32_t>(sum));
    file.U32(static_cast<std::uint32_t>(sum >> 32));
    file.bytes.insert(file.bytes.end(), body.bytes.begin(), body.bytes.end());
    // The explicit move matters: returning a member of a local would otherwise copy the whole
    // file.
    return std::move(file.bytes);
}

bool BakedData::Unpack(std::span<const std::uint8_t> bytes, std::string_view stamp,
                       Entries& entries, std::string& why) {
    entries.clear();
    std::vector<View> views;
    if (!Parse(bytes, stamp, views, why)) {
        return false;
    }
    // Copied out, so the entries do not depend on `bytes` afterwards. On failure above they are
    // left empty.
    for (const auto& [key, data] : views) {
        entries.emplace(std::string(key), std::vector<std::uint8_t>(data.begin(), data.end()));
    }
    return true;
}

std::string BakeKey(std::initializer_list<std::string_view> parts) {
    std::string key;
    for (std::string_view part : parts) {
        // The slash depends on the key so far, so an empty first part leaves no trace: {"", "a"}
        // gives "a", while {"a", ""} gives "a/". Slashes inside a part are not escaped, so parts
        // should not rely on them to be told apart.
        key += key.empty() ? "" : "/";
        key += part;
    }
    return key;
}

std::string BakeNumber(float value) {
    char text[32];
    // Nine significant digits tell any two finite floats apart: 0.1f gives 0.100000001, and 0.5f
    // gives just 0.5.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// Gives the same text as the float form for small whole numbers: 2 and 2.0f both become "2", so
// the type does not show in a key.
std::string BakeNumber(int value) {
    return std::to_string(value);
}

}  // namespace Engine
