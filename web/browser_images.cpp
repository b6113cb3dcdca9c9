// PNG and JPEG pictures in the page: the browser decodes them before the program starts
// (page_pre.js), and the readers take the decoded pixels. A picture the browser could not
// decode has no pixels, and the texture stays empty as on the desktop.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>

#include "texture/image_load.h"

namespace Velmar {

namespace {

int32_t takeBrowserPixels(FILE* file, Texture& texture) {
    int width = 0, height = 0;
    char* rgba = emscripten_get_preloaded_image_data_from_FILE(file, &width, &height);
    if (rgba == nullptr) return -1;
    int32_t result = -1;
    if (texture.allocate(width, height) != nullptr) {
        // Rows top first, bytes R, G, B, A: the buffer's own layout, row by row into the
        // wider texture rows.
        for (int row = 0; row < height; ++row)
            std::memcpy(texture.pixels + size_t(row) * size_t(texture.texWidth),
                        rgba + size_t(row) * size_t(width) * 4, size_t(width) * 4);
        result = 0;
    }
    std::free(rgba);
    return result;
}

}  // namespace

int32_t decodePng(FILE* file, Texture& texture) { return takeBrowserPixels(file, texture); }
int32_t decodeJpeg(FILE* file, Texture& texture) { return takeBrowserPixels(file, texture); }

}  // namespace Velmar
