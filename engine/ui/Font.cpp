/*
 * Finds TrueType fonts by file name, keeps each outcome in a shared cache, and answers metrics and
 * glyph distance fields in pixels for a requested size. Load walks the search path and lets Read
 * parse each candidate into Font::Data, which holds metrics in font units; the size-dependent
 * methods multiply these by ScaleForSize. GlyphDistanceField goes through the bake under a key
 * made of everything that shapes the field, with MakeField as the source of a new one. Directories
 * must be added before the first Load of a name that needs them, as a miss is cached too.
 */
#include "engine/ui/Font.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "engine/core/BakedData.h"
#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"

#ifndef GULPO_FONT_BUILD_DIR
#define GULPO_FONT_BUILD_DIR ""
#endif

namespace Engine {

// Metrics in font units. Latin-1 is looked up once at load, as the game's texts are almost
// all in it and a glyph lookup walks the font's character map.
struct GlyphMetrics {
    int advance = 0;
    int box[4] = {0, 0, 0, 0};
};

struct Font::Data {
    static constexpr char32_t kCached = 256;

    // info points into this buffer instead of copying it, so the bytes must stay unchanged and
    // live as long as info is used.
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    // Pixels per font unit at a font size of one pixel: 1/2048 for a font with 2048 units to the
    // em.
    float scalePerPixel = 0.0f;
    std::array<GlyphMetrics, kCached> latin{};
    // Kept apart from the metrics because a missing character still has some, those of the font's
    // glyph 0.
    std::array<bool, kCached> latinHas{};
    // What names the font in the bake's keys: its file's name and a checksum of its bytes, so a
    // changed font misses the bake.
    std::string bakeName;

    GlyphMetrics Measure(char32_t codepoint) const {
        GlyphMetrics metrics;
        int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
        int leftSideBearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &metrics.advance, &leftSideBearing);
        int* b = metrics.box;
        // A glyph without an outline, such as a space, has no box and gets zeros, while its
        // advance still counts.
        if (!stbtt_GetGlyphBox(&info, glyph, &b[0], &b[1], &b[2], &b[3])) {
            b[0] = b[1] = b[2] = b[3] = 0;
        }
        return metrics;
    }
    bool Has(char32_t codepoint) const {
        return codepoint < kCached ? latinHas[codepoint]
                                   : stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint)) != 0;
    }
    GlyphMetrics Get(char32_t codepoint) const {
        return codepoint < kCached ? latin[codepoint] : Measure(codepoint);
    }
};

namespace {

struct CacheEntry {
    std::string fileName;
    std::unique_ptr<Font> font;
};

// Growing the vector moves the owning pointers, not the fonts, so pointers handed out by Load stay
// valid. A null font marks a name that was searched for and not found.
std::vector<CacheEntry>& Cache() {
    static std::vector<CacheEntry> cache;
    return cache;
}

const Font*& FallbackFont() {
    static const Font* fallback = nullptr;
    return fallback;
}

std::vector<std::string>& AddedDirectories() {
    static std::vector<std::string> directories;
    return directories;
}

// The order is the priority, since Load stops at the first directory that yields a font: the
// environment variable, added directories, the build directory, then the system's.
std::vector<std::string> SearchPath() {
    std::vector<std::string> directories;
    if (const char* fromEnvironment = std::getenv("GULPO_FONT_DIR");
        fromEnvironment && *fromEnvironment) {
        directories.emplace_back(fromEnvironment);
    }
    directories.insert(directories.end(), AddedDirectories().begin(), AddedDirectories().end());
    if (*GULPO_FONT_BUILD_DIR) {
        directories.emplace_back(GULPO_FONT_BUILD_DIR);
    }
    directories.emplace_back("/usr/share/fonts/truetype/dejavu");
    return directories;
}

}  // namespace

Font::Font(std::string path, std::vector<unsigned char> bytes)
    : path_(std::move(path)), data_(std::make_unique<Data>()) {
    data_->bytes = std::move(bytes);
}

// Defined here because destroying data_ needs the complete Data type.
Font::~Font() = default;

std::unique_ptr<Font> Font::Read(const std::string& path) {
    std::optional<std::vector<std::uint8_t>> bytes = ReadFileData(path, kMostFileBytes);
    if (!bytes) {
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font(path, std::move(*bytes)));
    Data& data = *font->data_;
    const unsigned char* start = data.bytes.data();
    // Index 0 is the first font of a collection, or the only one in a plain font file; a negative
    // offset means the bytes are no font.
    int offset = stbtt_GetFontOffsetForIndex(start, 0);
    if (data.bytes.empty() || offset < 0 || !stbtt_InitFont(&data.info, start, offset)) {
        return nullptr;
    }
    stbtt_GetFontVMetrics(&data.info, &data.ascent, &data.descent, &data.lineGap);
    data.scalePerPixel = stbtt_ScaleForMappingEmToPixels(&data.info, 1.0f);
    for (char32_t c = 0; c < Data::kCached; ++c) {
        data.latin[c] = data.Measure(c);
        data.latinHas[c] = stbtt_FindGlyphIndex(&data.info, static_cast<int>(c)) != 0;
    }
    // Sixteen hex digits for 64 bits, and the terminator.
    char checksum[17];
    std::snprintf(checksum, sizeof checksum, "%016llx",
                  static_cast<unsigned long long>(BakedData::Checksum(data.bytes)));
    // Only the file name enters the key, so the same font found in another directory shares its
    // entries. Without a slash, npos + 1 wraps to 0 and the whole path is taken.
    data.bakeName = BakeKey({path.substr(path.find_last_of('/') + 1), checksum});
    // These leading key parts must match those in GlyphDistanceField.
    BakedData::Want(BakeKey({"glyph", data.bakeName}) + "/");
    return font;
}

void Font::AddSearchDirectory(std::string directory) {
    AddedDirectories().push_back(std::move(directory));
}

const Font* Font::Load(std::string_view fileName) {
    for (const CacheEntry& entry : Cache()) {
        if (entry.fileName == fileName) {
            return entry.font.get();
        }
    }
    std::unique_ptr<Font> font;
    std::string searched;
    for (const std::string& directory : SearchPath()) {
        std::string path = directory + "/" + std::string(fileName);
        font = Read(path);
        if (font) {
            Log::Info("font: " + path);
            break;
        }
        searched += searched.empty() ? path : ", " + path;
    }
    if (!font) {
        // Remembered as missing, so a text that cannot be drawn does not search on every frame.
        Log::Error("font " + std::string(fileName) + " not found or not a TrueType font; tried " +
                   searched + " (set GULPO_FONT_DIR to a directory that holds it)");
    }
    Cache().push_back({std::string(fileName), std::move(font)});
    return Cache().back().font.get();
}

void Font::SetFallback(const Font* font) {
    FallbackFont() = font;
}

const Font* Font::Fallback() {
    return FallbackFont();
}

bool Font::HasGlyph(char32_t codepoint) const {
    return data_->Has(codepoint);
}

// With 2048 units to the em and size 32 the scale is 1/64, so an advance of 1024 units becomes 16
// pixels.
float Font::ScaleForSize(float fontSize) const {
    return data_->scalePerPixel * fontSize;
}

float Font::Advance(char32_t codepoint, float fontSize) const {
    return static_cast<float>(data_->Get(codepoint).advance) * ScaleForSize(fontSize);
}

float Font::Ascent(float fontSize) const {
    return static_cast<float>(data_->ascent) * ScaleForSize(fontSize);
}

float Font::Descent(float fontSize) const {
    return static_cast<float>(data_->descent) * ScaleForSize(fontSize);
}

// Descent is normally negative, so subtracting it adds: 800, -200 and a gap of 90 make 1090 units.
float Font::LineHeight(float fontSize) const {
    return static_cast<float>(data_->ascent - data_->descent + data_->lineGap) *
           ScaleForSize(fontSize);
}

void Font::GlyphBox(char32_t codepoint, float fontSize, float (&box)[4]) const {
    const GlyphMetrics metrics = data_->Get(codepoint);
    const float scale = ScaleForSize(fontSize);
    for (int i = 0; i < 4; ++i) {
        box[i] = static_cast<float>(metrics.box[i]) * scale;
    }
}

// The bake holds a field's values row by row as each row's difference from the row below it
// (modulo 256; the bottom row as it is): a distance field changes smoothly, so the differences
// are a few small numbers that compress to two thirds of what the values do.
void WriteBaked(ByteWriter& writer, const GlyphField& field) {
    writer.I32(field.width);
    writer.I32(field.height);
    writer.I32(field.left);
    writer.I32(field.bottom);
    std::vector<std::uint8_t> rises = field.values;
    const auto width = static_cast<std::size_t>(field.width);
    // Differences come from the untouched field.values, not from rises. A 4 above a 250 is stored
    // as 10, and reading adds 250 + 10 = 260, which wraps back to 4.
    for (std::size_t i = rises.size(); i-- > width;) {
        rises[i] = static_cast<std::uint8_t>(field.values[i] - field.values[i - width]);
    }
    writer.List(rises);
}

bool ReadBaked(ByteReader& reader, GlyphField& field) {
    constexpr int kLargest = 1024;
    field.width = reader.I32();
    field.height = reader.I32();
    field.left = reader.I32();
    field.bottom = reader.I32();
    field.values = reader.List<std::uint8_t>();
    // Negative sizes are refused before the cast to size_t, and the limit keeps the product small.
    // A field of 0 by 0 without values passes, which is how a glyph with no outline is held.
    if (!reader.ok() || field.width < 0 || field.height < 0 || field.width > kLargest ||
        field.height > kLargest ||
        field.values.size() != static_cast<std::size_t>(field.width) * field.height) {
        return false;
    }
    const auto width = static_cast<std::size_t>(field.width);
    // Must run upwards from the second row, as each row adds the already restored row below it.
    for (std::size_t i = width; i < field.values.size(); ++i) {
        field.values[i] = static_cast<std::uint8_t>(field.values[i] + field.values[i - width]);
    }
    return true;
}

bool Font::GlyphDistanceField(char32_t codepoint, float fontSize, int spread,
                              GlyphField& field) const {
    field = {};
    // MakeField divides by spread, so zero must not reach it.
    if (spread < 1 || fontSize <= 0.0f) {
        return false;
    }
    const std::string key = BakeKey({"glyph", data_->bakeName, BakeNumber(fontSize),
                                     BakeNumber(spread), BakeNumber(static_cast<int>(codepoint))});
    field = BakedOr<GlyphField>(key, [&] { return MakeField(codepoint, fontSize, spread); });
    return !field.values.empty();
}

GlyphField Font::MakeField(char32_t codepoint, float fontSize, int spread) const {
    GlyphField field;
    constexpr unsigned char kOnEdge = 128;
    // The value falls from 128 at the outline to 0 at spread pixels outside. With a spread of 8
    // the step is 16, so 4 pixels inside reads 192.
    const float step = static_cast<float>(kOnEdge) / static_cast<float>(spread);
    int width = 0;
    int height = 0;
    int xoff = 0;
    int yoff = 0;
    unsigned char* values =
        stbtt_GetCodepointSDF(&data_->info, ScaleForSize(fontSize), static_cast<int>(codepoint),
                              spread, kOnEdge, step, &width, &height, &xoff, &yoff);
    if (!values) {
        return field;
    }
    // stb_truetype's rows run top-down from a y-down offset; flip both to y up.
    field.width = width;
    field.height = height;
    field.left = xoff;
    // With yoff -20 and height 26 the lower edge lies 6 pixels under the baseline, so bottom is
    // -6.
    field.bottom = -(yoff + height);
    field.values.resize(static_cast<std::size_t>(width) * height);
    for (int row = 0; row < height; ++row) {
        const unsigned char* source = values + static_cast<std::size_t>(height - 1 - row) * width;
        std::copy(source, source + width,
                  field.values.begin() + static_cast<std::size_t>(row) * width);
    }
    stbtt_FreeSDF(values, nullptr);
    return field;
}

}  // namespace Engine
