#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// One glyph as a signed distance field, which a renderer scales to any text size and outlines
// in its shader. One byte per pixel, row 0 at the bottom: 128 on the outline, one step of
// 128 / spread per pixel inwards (up) and outwards (down), so the field fades to 0 at `spread`
// pixels outside the outline, where its border lies.
struct GlyphField {
    int width = 0;
    int height = 0;
    // The field's bottom-left corner from the pen on the baseline, in pixels, y up.
    int left = 0;
    int bottom = 0;
    std::vector<std::uint8_t> values;
};

class ByteReader;
class ByteWriter;
// A field as the bake holds it: its size, its place from the pen and its values.
void WriteBaked(ByteWriter& writer, const GlyphField& field);
bool ReadBaked(ByteReader& reader, GlyphField& field);

// A TrueType font read from disk, measured with stb_truetype. Files are found in this order:
// the directory in the GULPO_FONT_DIR environment variable, the directories a host added (an
// installed game's own fonts), the copy the build puts beside the binaries, then
// /usr/share/fonts/truetype/dejavu. Each file is read once, the first time it is asked for
// (normally while the scene is built), and kept for the life of the process; the file a font
// came from is logged as an info line.
class Font {
public:
    static constexpr std::string_view kRegular = "DejaVuSans.ttf";
    static constexpr std::string_view kBold = "DejaVuSans-Bold.ttf";

    // The font in `fileName`, or none (with an error naming the places searched) when no
    // directory of the search path holds a readable font of that name.
    static const Font* Load(std::string_view fileName);
    static const Font* Regular() { return Load(kRegular); }
    static const Font* Bold() { return Load(kBold); }
    // Searches `directory` after GULPO_FONT_DIR and the directories added before it. Call it
    // before the first font loads.
    static void AddSearchDirectory(std::string directory);

    // The face that draws what a text's own font lacks (the glyphs of the player's language);
    // none unless set. A host or the game sets it when the language changes.
    static void SetFallback(const Font* font);
    static const Font* Fallback();

    const std::string& path() const { return path_; }
    bool HasGlyph(char32_t codepoint) const;
    // Metrics at a font size in pixels per em, the way UI text sizes are given.
    float ScaleForSize(float fontSize) const;
    float Advance(char32_t codepoint, float fontSize) const;
    float Ascent(float fontSize) const;
    // Negative: how far glyphs reach below the baseline.
    float Descent(float fontSize) const;
    // Baseline to baseline.
    float LineHeight(float fontSize) const;
    // The glyph's box around its origin on the baseline, y up: x0, y0, x1, y1.
    void GlyphBox(char32_t codepoint, float fontSize, float (&box)[4]) const;
    // The glyph's distance field at `fontSize` pixels per em, reaching `spread` pixels past the
    // outline, from the bake when it holds the field of this font file (by its content), size,
    // spread and glyph. False, with `field` emptied, for a glyph without ink (a space).
    bool GlyphDistanceField(char32_t codepoint, float fontSize, int spread,
                            GlyphField& field) const;

    ~Font();

    // The most bytes a font file may hold, as it is read whole. The game's own subsets are about
    // 20 KB and the system's DejaVu Sans under 1 MB; the largest single TrueType faces (whole CJK
    // sets) are about 20 MB.
    static constexpr std::size_t kMostFileBytes = std::size_t{32} << 20;

private:
    struct Data;
    explicit Font(std::string path, std::vector<unsigned char> bytes);
    static std::unique_ptr<Font> Read(const std::string& path);

    GlyphField MakeField(char32_t codepoint, float fontSize, int spread) const;

    std::string path_;
    std::unique_ptr<Data> data_;
};

}  // namespace Engine
