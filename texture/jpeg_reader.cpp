// JPEG files through the IJG 6b interface: grey, colour and CMYK.
#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>

// after <cstdio>: the library's header uses FILE and size_t without declaring them
#include <jpeglib.h>
#include <jerror.h>

#include "texture/image_load.h"

namespace Velmar {

namespace {

struct ErrorReturn {
    jpeg_error_mgr manager;  // first, so the library's pointer to it is a pointer to this
    jmp_buf returnPoint;
    void (*standardMessage)(j_common_ptr, int);
};

void returnToReader(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorReturn*>(info->err)->returnPoint, 1);
}

// The library only warns when the data ends early, at the end of the file or at a marker, and
// then decodes grey for the rest: a truncated file, or a tiny one claiming a huge picture, would
// cost the whole decode. Treat those warnings as the errors they are.
void refuseEarlyEnd(j_common_ptr info, int level) {
    const int code = info->err->msg_code;
    if (level == -1 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) returnToReader(info);
    reinterpret_cast<ErrorReturn*>(info->err)->standardMessage(info, level);
}

uint32_t scaleByte(uint32_t a, uint32_t b) { return (a * b + 127) / 255; }

void decodeGreyRow(const JSAMPLE* row, int32_t width, uint32_t* out) {
    for (int32_t x = 0; x < width; ++x) out[x] = rgbaWord(row[x], row[x], row[x], 255);
}

void decodeRgbRow(const JSAMPLE* row, int32_t width, uint32_t* out) {
    for (int32_t x = 0; x < width; ++x) {
        const JSAMPLE* p = row + size_t(x) * 3;
        out[x] = rgbaWord(p[0], p[1], p[2], 255);
    }
}

// CMYK JPEGs come from Adobe software, which stores the inks inverted (255 is no ink), so
// each colour is its inverted ink times the inverted black.
void decodeCmykRow(const JSAMPLE* row, int32_t width, uint32_t* out) {
    for (int32_t x = 0; x < width; ++x) {
        const JSAMPLE* p = row + size_t(x) * 4;
        out[x] = rgbaWord(scaleByte(p[0], p[3]), scaleByte(p[1], p[3]), scaleByte(p[2], p[3]), 255);
    }
}

void decodeSampleRow(const JSAMPLE* row, int32_t width, int components, uint32_t* out) {
    if (components == 1) {
        decodeGreyRow(row, width, out);
    } else if (components == 3) {
        decodeRgbRow(row, width, out);
    } else {
        decodeCmykRow(row, width, out);
    }
}

bool hasUsableOutput(const jpeg_decompress_struct& info) {
    return (info.out_color_space == JCS_GRAYSCALE && info.output_components == 1) ||
           (info.out_color_space == JCS_RGB && info.output_components == 3) ||
           (info.out_color_space == JCS_CMYK && info.output_components == 4);
}

// The library's own working memory: a progressive file keeps every coefficient of the picture,
// 2 bytes each, so this holds a progressive photo of some 44 million pixels at full colour
// resolution (88 million with halved chroma) while a header claiming more is refused before the
// library allocates for it.
constexpr long kDecoderMemory = 256L << 20;

void boundDecoderMemory(jpeg_decompress_struct& info) {
    long& budget = info.mem->max_memory_to_use;  // may already be set through JPEGMEM
    if (budget == 0 || budget > kDecoderMemory) budget = kDecoderMemory;
}

// The error exit jumps back here, so this frame holds no object with a destructor (`out` lives
// in the caller) and the decompressor is destroyed on both ways out.
int32_t decodeInto(FILE* file, ShrinkingRows& out) {
    jpeg_decompress_struct info;
    ErrorReturn error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = returnToReader;
    error.standardMessage = error.manager.emit_message;
    error.manager.emit_message = refuseEarlyEnd;
    if (setjmp(error.returnPoint)) {
        jpeg_destroy_decompress(&info);
        return -1;
    }
    jpeg_create_decompress(&info);
    boundDecoderMemory(info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    const int32_t factor = decodeFactor(info.image_width, info.image_height);
    if (factor == 0) returnToReader(reinterpret_cast<j_common_ptr>(&info));
    // The library shrinks by up to 8 itself while decoding; the rows shrink the rest.
    info.scale_num = 1;
    info.scale_denom = unsigned(std::min(factor, 8));
    jpeg_start_decompress(&info);
    if (!hasUsableOutput(info)) returnToReader(reinterpret_cast<j_common_ptr>(&info));
    const int components = info.output_components;
    out.sourceWidth = int32_t(info.output_width);
    out.sourceHeight = int32_t(info.output_height);
    out.factor = factor / int32_t(info.scale_denom);
    const j_common_ptr common = reinterpret_cast<j_common_ptr>(&info);
    JSAMPARRAY samples = (*info.mem->alloc_sarray)(
        common, JPOOL_IMAGE, info.output_width * JDIMENSION(components), 1);
    uint32_t* words = static_cast<uint32_t*>(
        (*info.mem->alloc_large)(common, JPOOL_IMAGE, size_t(info.output_width) * sizeof(uint32_t)));
    while (info.output_scanline < info.output_height) {
        const JDIMENSION line = info.output_scanline;
        // A stdio source never suspends; a line not delivered would loop forever.
        if (jpeg_read_scanlines(&info, samples, 1) != 1) returnToReader(common);
        decodeSampleRow(samples[0], out.sourceWidth, components, words);
        if (!putRow(out, int32_t(line), words)) returnToReader(common);
    }
    if (!finishRows(out)) returnToReader(common);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return 0;
}

}  // namespace

int32_t decodeJpeg(FILE* file, Texture& texture) {
    ShrinkingRows out = shrinkingRows(texture, 0, 0, 1);
    return decodeInto(file, out);
}

}  // namespace Velmar
