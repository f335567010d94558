#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Gulpo::Host {

// An RGBA picture with its rows top-down, as image files and viewers expect them.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    const std::uint8_t* Pixel(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

// Reads the back buffer of the current GL context (call before swapping). GL hands the rows
// bottom-up; they are flipped here so that the image is the right way up.
Image ReadFramebuffer(int width, int height);

// Writes `image` as a PNG. False, with the reason in `error`, when the file cannot be written.
bool WritePng(const std::filesystem::path& path, const Image& image, std::string* error);

}  // namespace Gulpo::Host
