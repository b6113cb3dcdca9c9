// PNG files of every colour type and depth, through libpng, arriving as 8-bit RGBA.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>

#include "texture/image_load.h"

namespace Velmar {

namespace {

constexpr size_t kSignatureBytes = 8;

bool hasPngSignature(FILE* file) {
    png_byte signature[kSignatureBytes];
    if (std::fread(signature, 1, kSignatureBytes, file) != kSignatureBytes) return false;
    return png_sig_cmp(signature, 0, kSignatureBytes) == 0;
}

// Whatever the file holds becomes 8-bit RGBA: palettes and small greys expanded, transparency
// made alpha, 16 bits cut to 8, grey spread to RGB, an opaque alpha added where none is stored.
void requestRgba8(png_structp png, png_infop info) {
    const int colourType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    if (colourType == PNG_COLOR_TYPE_PALETTE ||
        (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) ||
        png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_expand(png);
    }
    if (bitDepth == 16) png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    if (colourType != PNG_COLOR_TYPE_GRAY_ALPHA && colourType != PNG_COLOR_TYPE_RGB_ALPHA) {
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    double fileGamma = 0.0;
    if (png_get_gAMA(png, info, &fileGamma)) png_set_gamma(png, 2.2, fileGamma);
}

// libpng returns here with longjmp on any error, so this frame holds no object with a
// destructor; everything it made is released on both ways out, and `out` lives in the caller.
int32_t decodeAfterSignature(FILE* file, ShrinkingRows& out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return -1;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return -1;
    }
    png_bytep volatile row = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        png_free(png, row);
        png_destroy_read_struct(&png, &info, nullptr);
        return -1;
    }
    png_init_io(png, file);
    png_set_sig_bytes(png, int(kSignatureBytes));
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int32_t factor = decodeFactor(width, height);
    if (factor == 0) png_longjmp(png, 1);
    requestRgba8(png, info);
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    // Within the budget an interlaced picture is assembled pass over pass in the buffer itself;
    // beyond it only the first pass is read, every eighth pixel each way, and shrunk further.
    const bool wholeInterlaced = interlaced && factor == 1;
    const bool firstPassOnly = interlaced && factor > 1;
    const int passes = wholeInterlaced ? png_set_interlace_handling(png) : 1;
    png_read_update_info(png, info);
    // Guards the rows below against any transformation that did not give 4 bytes a pixel.
    if (png_get_rowbytes(png, info) != png_size_t(width) * 4) png_longjmp(png, 1);
    out.sourceWidth = int32_t(firstPassOnly ? PNG_PASS_COLS(width, 0) : width);
    out.sourceHeight = int32_t(firstPassOnly ? PNG_PASS_ROWS(height, 0) : height);
    out.factor = firstPassOnly ? std::max(1, factor / 8) : factor;
    row = static_cast<png_bytep>(png_calloc(png, png_get_rowbytes(png, info)));
    for (int pass = 0; pass < passes; ++pass) {
        for (int32_t y = 0; y < out.sourceHeight; ++y) {
            Texture& t = *out.texture;
            const bool intoBuffer = wholeInterlaced && (pass > 0 || y > 0);
            png_bytep target = intoBuffer
                                   ? reinterpret_cast<png_bytep>(t.pixels + size_t(y) * size_t(t.texWidth))
                                   : row;
            png_read_row(png, target, nullptr);
            if (!intoBuffer && !putRow(out, y, reinterpret_cast<const uint32_t*>(row))) {
                png_longjmp(png, 1);
            }
        }
    }
    if (!finishRows(out)) png_longjmp(png, 1);
    png_free(png, row);
    row = nullptr;
    png_destroy_read_struct(&png, &info, nullptr);
    return 0;
}

}  // namespace

int32_t decodePng(FILE* file, Texture& texture) {
    if (!hasPngSignature(file)) return -1;
    ShrinkingRows out = shrinkingRows(texture, 0, 0, 1);
    return decodeAfterSignature(file, out);
}

}  // namespace Velmar
