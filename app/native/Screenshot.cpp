#include "app/native/Screenshot.h"

#include <cstring>

#include "engine/render/gl/GlApi.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace Gulpo::Host {

Image ReadFramebuffer(int width, int height) {
    Image image{width, height,
                std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    std::vector<std::uint8_t> bottomUp(image.rgba.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::memcpy(&image.rgba[y * row], &bottomUp[(height - 1 - y) * row], row);
    }
    // The window shows the colours opaque whatever blending left in the alpha channel.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
        image.rgba[i] = 255;
    }
    return image;
}

bool WritePng(const std::filesystem::path& path, const Image& image, std::string* error) {
    const std::string name = path.string();
    if (stbi_write_png(name.c_str(), image.width, image.height, 4, image.rgba.data(),
                       image.width * 4) == 0) {
        if (error) {
            *error = "cannot write " + name;
        }
        return false;
    }
    return true;
}

}  // namespace Gulpo::Host
