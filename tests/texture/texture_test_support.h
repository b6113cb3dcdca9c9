#pragma once
// Pictures made at test time by ImageMagick in a scratch folder, and ways to compare them with
// what a Texture holds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/common/test_files.h"
#include "texture/texture.h"

namespace texture_test {

// The stem of the picture tests' scratch folders.
constexpr const char* kScratchStem = "quorlin-texture";

// Runs Debian's ImageMagick with the arguments; true when it succeeded.
bool convert(const std::string& arguments);

// Where BMP header fields sit in the file.
namespace bmp_field {
constexpr size_t kPixelOffset = 10;
constexpr size_t kInfoSize = 14;
constexpr size_t kWidth = 18;
constexpr size_t kHeight = 22;
constexpr size_t kBits = 28;
constexpr size_t kColoursUsed = 46;
}  // namespace bmp_field

std::vector<uint8_t> readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);
void putLe32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value);
// `count` bytes of value, most significant first (PNG and JPEG fields).
void putBe(std::vector<uint8_t>& bytes, size_t offset, size_t count, uint32_t value);
uint32_t getLe32(const std::vector<uint8_t>& bytes, size_t offset);

// A picture as pixel words (bytes R, G, B, A), top row first.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> words;
};

// The file as ImageMagick decodes it, with extra convert options before the output.
Picture decodedByImageMagick(const std::string& path, int32_t width, int32_t height,
                             const std::string& options = "");

// The buffer a Texture holds once a reader has put this picture in it and the common tail has
// stretched it to the texture size.
std::vector<uint32_t> stretchedLikeALoad(const Picture& picture);

std::vector<uint32_t> bufferOf(const Velmar::Texture& texture);

// Largest difference of one channel between two equally long buffers; 256 when lengths differ.
int largestChannelDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b);

uint32_t word(uint32_t r, uint32_t g, uint32_t b, uint32_t a);

}  // namespace texture_test
