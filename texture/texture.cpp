/*
 * Turns a picture file into an OpenGL texture. loadImage picks a decoder by the file name's
 * ending, and loadWith runs it on the opened file. finishImageLoad then stretches the decoded
 * picture over the whole power-of-two buffer that allocate set up, halves it until it fits the
 * given limits, and uploads it. allocate binds the texture's GL name but upload binds nothing, so
 * upload acts on whichever texture allocate last bound. A counter shared by all textures records
 * every upload.
 */
#include "texture/texture.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "files/regular_file.h"
#include "texture/image_load.h"

namespace Velmar {

namespace {

// 2^k for the number k of halvings that take side - 1 down to 0.
int32_t powerOfTwoAtLeast(int32_t side) {
    int32_t exponent = 0;
    // Example: side 5 gives rest 4, 2, 1 and exponent 3, so 8; side 8 also gives 8, and side 1
    // gives 1.
    for (int32_t rest = side - 1; rest > 0; rest /= 2) ++exponent;
    return int32_t(1) << exponent;
}

// Where one texture row or column samples the picture: two neighbours and the weight of the
// second. Corner-aligned, so the picture's first and last lines land on the texture's.
struct SampleSpan {
    int32_t low = 0;
    int32_t high = 0;
    float weight = 0.0f;
};

SampleSpan sampleSpan(int32_t pictureSide, int32_t textureSide, int32_t index) {
    SampleSpan span;
    if (textureSide == 1) return span;  // a single line samples the first one
    const float s = float(pictureSide - 1) * float(index) / float(textureSide - 1);
    span.low = int32_t(std::floor(s));
    // High never passes the texture's last line, so the four reads stay inside the buffer.
    span.high = span.low + 1 >= textureSide ? textureSide - 1 : span.low + 1;
    span.weight = s - float(span.low);
    return span;
}

struct Channels {
    float c[4];
};

Channels channelsOf(uint32_t word) {
    Channels ch;
    Texture::unpackColor(word, ch.c[0], ch.c[1], ch.c[2], ch.c[3]);
    return ch;
}

// Bilinear blend of the four neighbours, channel by channel. Stride is the distance between
// picture rows in words, which callers pass as texWidth, so the picture is read from the buffer's
// top-left corner.
uint32_t blendFour(const uint32_t* pixels, int32_t stride, const SampleSpan& row,
                   const SampleSpan& col) {
    const Channels a = channelsOf(pixels[row.low * stride + col.low]);
    const Channels b = channelsOf(pixels[row.low * stride + col.high]);
    const Channels c = channelsOf(pixels[row.high * stride + col.low]);
    const Channels d = channelsOf(pixels[row.high * stride + col.high]);
    const float fx = col.weight;
    const float fy = row.weight;
    float v[4];
    for (int k = 0; k < 4; ++k) {
        v[k] =
            (1 - fy) * ((1 - fx) * a.c[k] + fx * b.c[k]) + fy * ((1 - fx) * c.c[k] + fx * d.c[k]);
    }
    return Texture::packColor(v[0], v[1], v[2], v[3]);
}

// Truncated toward zero, then held to 0 ... 255; NaN counts as 0.
uint32_t clampedByte(float value) {
    // Example: 12.7 gives 12, 255.9 gives 255 and -3 gives 0.
    if (!(value > 0.0f)) return 0;
    if (value >= 255.0f) return 255;
    return uint32_t(value);
}

bool endsWith(const char* name, const char* ending) {
    // The comparison is case-sensitive and needs no dot, so "photo.JPG" does not match and "xpng"
    // does.
    const size_t nameLength = std::strlen(name);
    const size_t endingLength = std::strlen(ending);
    return nameLength >= endingLength && std::strcmp(name + nameLength - endingLength, ending) == 0;
}

int32_t halvedSide(int32_t side) { return std::max<int32_t>(1, side / 2); }

// Halves both texture sides and both picture sides together, never below 1, so the aspect ratio is
// kept: 1024 x 512 becomes 512 x 256. The pointer is unchanged, and the smaller picture occupies
// the front of the same allocation.
void halveInPlace(Texture& t) {
    const int32_t newTexWidth = halvedSide(t.texWidth);
    const int32_t newTexHeight = halvedSide(t.texHeight);
    gluScaleImage(GL_RGBA, t.texWidth, t.texHeight, GL_UNSIGNED_BYTE, t.pixels, newTexWidth,
                  newTexHeight, GL_UNSIGNED_BYTE, t.pixels);
    t.texWidth = newTexWidth;
    t.texHeight = newTexHeight;
    t.width = halvedSide(t.width);
    t.height = halvedSide(t.height);
}

using Decoder = int32_t (*)(FILE*, Texture&);

// Returns -1 when the file cannot be opened (the text in problem is dropped) or when the decoder
// reports nonzero. The file is closed before the finishing steps, which do not read it.
int32_t loadWith(Decoder decode, Texture& texture, const char* fileName, int32_t wrap,
                 int32_t filter, int32_t maxWidth, int32_t maxHeight) {
    std::string problem;
    FILE* file = openRegularFile(fileName, problem);
    if (file == nullptr) return -1;
    const int32_t decoded = decode(file, texture);
    std::fclose(file);
    if (decoded != 0) {
        // A picture that failed half way is never shown; its buffer is not kept for nothing.
        texture.releasePixels();
        return -1;
    }
    return finishImageLoad(texture, wrap, filter, maxWidth, maxHeight);
}

}  // namespace

// Needs a current GL context; a result of 0 makes allocate refuse every size.
int32_t textureSideLimit() {
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    return limit;
}

// Order matters: resampling first makes the picture fill the whole buffer, which is the area
// halveInPlace scales, and the upload comes last so the GL receives the final pixels. Always
// returns 0.
int32_t finishImageLoad(Texture& texture, int32_t wrap, int32_t filter, int32_t maxWidth,
                        int32_t maxHeight) {
    texture.resampleToTextureSize();
    texture.shrinkTo(maxWidth, maxHeight);
    texture.upload(wrap, filter);
    return 0;
}

Texture::Texture() = default;

Texture::~Texture() { delete[] pixels; }

uint32_t* Texture::allocate(int32_t w, int32_t h) {
    // Released first, so every failed call leaves pixels null.
    releasePixels();
    // Sides past 2^30 would overflow the power of two below; the GL limit is far smaller.
    const int32_t limit = std::min<int32_t>(textureSideLimit(), int32_t(1) << 30);
    if (w < 1 || h < 1 || w > limit || h > limit) return nullptr;
    // Example: 300 x 200 gets a 512 x 256 buffer.
    const int32_t newTexWidth = powerOfTwoAtLeast(w);
    const int32_t newTexHeight = powerOfTwoAtLeast(h);
    const uint64_t words = uint64_t(newTexWidth) * uint64_t(newTexHeight);
    // Only reachable where size_t is 32 bits; on 64 bits, 2^30 squared words still fit.
    if (words > SIZE_MAX / sizeof(uint32_t)) return nullptr;
    pixels = new uint32_t[size_t(words)];
    texWidth = newTexWidth;
    texHeight = newTexHeight;
    width = w;
    height = h;
    // The GL name is made once and reused by later allocations of the same texture; the binding
    // made here is what upload acts on.
    if (glName == 0) glGenTextures(1, &glName);
    glBindTexture(GL_TEXTURE_2D, glName);
    return pixels;
}

void Texture::releasePixels() {
    delete[] pixels;
    pixels = nullptr;
}

int32_t Texture::fill(uint32_t value) {
    if (pixels == nullptr) return -1;
    // Fills the whole power-of-two buffer, not only width x height.
    std::fill(pixels, pixels + size_t(texWidth) * size_t(texHeight), value);
    return 0;
}

// c3 goes in the top byte, with c0, c1 and c2 below it, each truncated to 0 ... 255:
// packColor(255, 128, 0, 255) is 0xFFFF8000. unpackColor undoes this exactly for whole values in
// that range.
uint32_t Texture::packColor(float c0, float c1, float c2, float c3) {
    return (clampedByte(c3) << 24) | (clampedByte(c0) << 16) | (clampedByte(c1) << 8) |
           clampedByte(c2);
}

void Texture::unpackColor(uint32_t word, float& c0, float& c1, float& c2, float& c3) {
    c0 = float((word >> 16) & 0xFF);
    c1 = float((word >> 8) & 0xFF);
    c2 = float(word & 0xFF);
    c3 = float(word >> 24);
}

// Stretches the width x height picture over the full texture by bilinear sampling. It does nothing
// when there is no buffer or the picture already fills it. Column spans are computed once and
// reused for every row.
int32_t Texture::resampleToTextureSize() {
    if (pixels == nullptr || (width == texWidth && height == texHeight)) return 0;
    std::vector<SampleSpan> columns(static_cast<size_t>(texWidth));
    for (int32_t j = 0; j < texWidth; ++j) columns[j] = sampleSpan(width, texWidth, j);
    // Results go to scratch first because each output pixel reads neighbours from the same buffer
    // that the stretched rows would overwrite.
    std::vector<uint32_t> scratch(size_t(texWidth) * size_t(texHeight));
    for (int32_t i = 0; i < texHeight; ++i) {
        const SampleSpan row = sampleSpan(height, texHeight, i);
        uint32_t* out = scratch.data() + size_t(i) * size_t(texWidth);
        for (int32_t j = 0; j < texWidth; ++j)
            out[j] = blendFour(pixels, texWidth, row, columns[j]);
    }
    std::copy(scratch.begin(), scratch.end(), pixels);
    width = texWidth;
    height = texHeight;
    return 0;
}

int32_t Texture::shrinkTo(int32_t maxWidth, int32_t maxHeight) {
    // A limit of 0 or below means no limit. Since each halving shrinks both sides, the width loop
    // can also bring the height under its limit. Example: 1024 x 512 with limits 300 and 0 ends at
    // 256 x 128.
    if (pixels == nullptr) return 0;
    while (maxWidth > 0 && width > maxWidth) halveInPlace(*this);
    while (maxHeight > 0 && height > maxHeight) halveInPlace(*this);
    return 0;
}

namespace {
uint64_t uploads = 0;
}  // namespace

uint64_t textureUploadCount() { return uploads; }

void Texture::upload(int32_t wrap, int32_t filter) {
    // Counted on every call, before sending, whether or not the GL accepts the image.
    ++uploads;
    // The unsized GL_RGBA: WebGL accepts no sized internal format here, and desktop GL picks
    // 8 bits a channel for it all the same.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texWidth, texHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels);
    // Wrap and filter arrive as GL enum values. The same wrap is set on both axes, and the same
    // filter is used for magnifying and minifying.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLfloat(wrap));
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLfloat(wrap));
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLfloat(filter));
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLfloat(filter));
}

int32_t Texture::loadImage(const char* fileName, int32_t wrap, int32_t filter, int32_t maxWidth,
                           int32_t maxHeight) {
    if (fileName == nullptr) return -1;
    // "jpg" and "jpeg" both go to the JPEG reader. For a name with no matching ending, -1 is
    // returned and the texture is left untouched.
    if (endsWith(fileName, "jpg") || endsWith(fileName, "jpeg")) {
        return readJpeg(fileName, wrap, filter, maxWidth, maxHeight);
    }
    if (endsWith(fileName, "png")) return readPng(fileName, wrap, filter, maxWidth, maxHeight);
    if (endsWith(fileName, "bmp")) return readBmp(fileName, wrap, filter, maxWidth, maxHeight);
    return -1;
}

// The readers differ only in the decoder they pass to loadWith; on a decode failure the pixel
// buffer is released.
int32_t Texture::readBmp(const char* fileName, int32_t wrap, int32_t filter, int32_t maxWidth,
                         int32_t maxHeight) {
    return loadWith(decodeBmp, *this, fileName, wrap, filter, maxWidth, maxHeight);
}

int32_t Texture::readPng(const char* fileName, int32_t wrap, int32_t filter, int32_t maxWidth,
                         int32_t maxHeight) {
    return loadWith(decodePng, *this, fileName, wrap, filter, maxWidth, maxHeight);
}

int32_t Texture::readJpeg(const char* fileName, int32_t wrap, int32_t filter, int32_t maxWidth,
                          int32_t maxHeight) {
    return loadWith(decodeJpeg, *this, fileName, wrap, filter, maxWidth, maxHeight);
}

}  // namespace Velmar
