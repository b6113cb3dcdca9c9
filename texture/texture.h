#pragma once
// A picture held twice: RGBA words in memory (top row first) and an OpenGL texture object.
#include <cstdint>

namespace Velmar {

class Texture {
public:
    uint32_t* pixels = nullptr;  // texWidth * texHeight words, bytes R, G, B, A in memory
    uint32_t glName = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t texWidth = 0;
    int32_t texHeight = 0;

    Texture();
    virtual ~Texture();
    // Null (and nothing changed but the released buffer) when a side is below 1 or the
    // texture could not be held: a size the GL cannot take or memory cannot address.
    virtual uint32_t* allocate(int32_t w, int32_t h);
    virtual void releasePixels();

    int32_t fill(uint32_t value);
    static uint32_t packColor(float c0, float c1, float c2, float c3);
    static void unpackColor(uint32_t word, float& c0, float& c1, float& c2, float& c3);
    int32_t resampleToTextureSize();
    int32_t shrinkTo(int32_t maxWidth, int32_t maxHeight);
    void upload(int32_t wrap, int32_t filter);

    int32_t loadImage(const char* fileName, int32_t wrap, int32_t filter, int32_t maxWidth,
                      int32_t maxHeight);
    int32_t readBmp(const char* fileName, int32_t wrap, int32_t filter, int32_t maxWidth,
                    int32_t maxHeight);
    int32_t readPng(const char* fileName, int32_t wrap, int32_t filter, int32_t maxWidth,
                    int32_t maxHeight);
    int32_t readJpeg(const char* fileName, int32_t wrap, int32_t filter, int32_t maxWidth,
                     int32_t maxHeight);

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
};

// How many times any texture's picture has been sent to OpenGL in this process: a texture's
// contents change only when this count does, so drawing kept between frames keys on it.
uint64_t textureUploadCount();

}  // namespace Velmar
