#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A TrueType font read from disk, measured with stb_truetype. Files are found in this order:
// the directory in the GULPO_FONT_DIR environment variable, the copy the build puts beside the
// binaries, then /usr/share/fonts/truetype/dejavu. Each file is read once, the first time it is
// asked for (normally while the scene is built), and kept for the life of the process.
class Font {
public:
    static constexpr std::string_view kRegular = "DejaVuSans.ttf";
    static constexpr std::string_view kBold = "DejaVuSans-Bold.ttf";

    // The font in `fileName`, or none (with an error naming the places searched) when no
    // directory of the search path holds a readable font of that name.
    static const Font* Load(std::string_view fileName);
    static const Font* Regular() { return Load(kRegular); }
    static const Font* Bold() { return Load(kBold); }

    const std::string& path() const { return path_; }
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

    ~Font();

private:
    struct Data;
    explicit Font(std::string path, std::vector<unsigned char> bytes);
    static std::unique_ptr<Font> Read(const std::string& path);

    std::string path_;
    std::unique_ptr<Data> data_;
};

}  // namespace Engine
