#include "app/native/Screenshot.h"

#include <algorithm>

#include "engine/render/gl/GlApi.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace Gulpo::Host {

// Read in place and flipped row by row, so that the picture is held once: a second full copy
// would be the largest allocation the window ever makes.
Image ReadFramebuffer(int width, int height) {
    Image image{width, height,
                std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(&image.rgba[top * row], &image.rgba[top * row] + row,
                         &image.rgba[bottom * row]);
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
