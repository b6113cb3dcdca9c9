// The PNG and JPEG readers in the page: the browser decodes the pictures before the program starts
// (web/page_pre.js), and the readers take the decoded pixels. A picture the browser could not
// decode has no pixels, and the texture stays empty as on the desktop.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "texture/image_load.h"

namespace Velmar {

namespace {

int32_t takeBrowserPixels(FILE* file, Texture& texture) {
    int width = 0, height = 0;
    char* rgba = emscripten_get_preloaded_image_data_from_FILE(file, &width, &height);
    if (rgba == nullptr) return -1;
    // The desktop readers' budget: a huge picture is shrunk by the same rule.
    const int32_t factor = decodeFactor(uint32_t(width), uint32_t(height));
    bool stored = factor > 0;
    if (stored) {
        ShrinkingRows out = shrinkingRows(texture, width, height, factor);
        // Rows top first, bytes R, G, B, A: the pixel words' own layout.
        std::vector<uint32_t> words(static_cast<size_t>(width));
        for (int row = 0; row < height && stored; ++row) {
            std::memcpy(words.data(), rgba + size_t(row) * size_t(width) * 4, size_t(width) * 4);
            stored = putRow(out, row, words.data());
        }
        stored = stored && finishRows(out);
    }
    std::free(rgba);
    return stored ? 0 : -1;
}

}  // namespace

int32_t decodePng(FILE* file, Texture& texture) { return takeBrowserPixels(file, texture); }
int32_t decodeJpeg(FILE* file, Texture& texture) { return takeBrowserPixels(file, texture); }

}  // namespace Velmar
