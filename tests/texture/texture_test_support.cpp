/*
 * Helpers for the picture tests: they run ImageMagick's convert through the shell, read and write
 * whole files, and patch little- or big-endian header fields in place. They also decode a file to
 * raw RGBA words and rebuild the buffer a Texture would hold after loading that picture. Those
 * buffers are then compared channel by channel.
 */
#include "tests/texture/texture_test_support.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace texture_test {

bool convert(const std::string& arguments) {
    // Paths inside `arguments` reach the shell as written, so callers wrap them in single quotes.
    // Errors are discarded, and only exit status 0 counts as success.
    const std::string command = "/usr/bin/convert " + arguments + " 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

// A file that cannot be opened yields an empty vector.
std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void putLe32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
    // `at()` throws instead of writing past the end when a field lies beyond the file.
    for (size_t k = 0; k < 4; ++k) bytes.at(offset + k) = uint8_t(value >> (8 * k));
}

// Most significant byte first: with count 2, value 0x1234 writes 0x12 then 0x34.
void putBe(std::vector<uint8_t>& bytes, size_t offset, size_t count, uint32_t value) {
    for (size_t k = 0; k < count; ++k)
        bytes.at(offset + k) = uint8_t(value >> (8 * (count - 1 - k)));
}

uint32_t getLe32(const std::vector<uint8_t>& bytes, size_t offset) {
    uint32_t value = 0;
    for (size_t k = 0; k < 4; ++k) value |= uint32_t(bytes.at(offset + k)) << (8 * k);
    return value;
}

Picture decodedByImageMagick(const std::string& path, int32_t width, int32_t height,
                             const std::string& options) {
    Picture picture;
    const std::string raw = path + ".raw";
    // The raw output sits beside the input as `<path>.raw`. On any failure the returned picture
    // keeps width 0 and no words.
    if (!convert("'" + path + "' " + options + " -depth 8 RGBA:'" + raw + "'")) return picture;
    const std::vector<uint8_t> bytes = readBytes(raw);
    // A size other than width*height*4 means the decoded dimensions differ from the expected ones,
    // so nothing is returned.
    if (bytes.size() != size_t(width) * size_t(height) * 4) return picture;
    picture.width = width;
    picture.height = height;
    picture.words.resize(bytes.size() / 4);
    std::memcpy(picture.words.data(), bytes.data(), bytes.size());
    return picture;
}

std::vector<uint32_t> stretchedLikeALoad(const Picture& picture) {
    Velmar::Texture texture;
    if (texture.allocate(picture.width, picture.height) == nullptr) return {};
    // This mirrors a load: opaque black padding, then rows copied at the texture's stride, then
    // the stretch. It returns empty if `allocate` refuses the size.
    texture.fill(0xFF000000u);
    for (int32_t y = 0; y < picture.height; ++y) {
        std::copy_n(picture.words.begin() + ptrdiff_t(y) * picture.width, picture.width,
                    texture.pixels + ptrdiff_t(y) * texture.texWidth);
    }
    texture.resampleToTextureSize();
    return bufferOf(texture);
}

std::vector<uint32_t> bufferOf(const Velmar::Texture& texture) {
    if (texture.pixels == nullptr) return {};
    // The whole texture-sized buffer is returned, padding included, not just the picture corner.
    return std::vector<uint32_t>(
        texture.pixels, texture.pixels + size_t(texture.texWidth) * size_t(texture.texHeight));
}

int largestChannelDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    // 256 exceeds any real byte difference (at most 255), so a length mismatch always fails a
    // tolerance check.
    if (a.size() != b.size()) return 256;
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
            const int da = int((a[i] >> shift) & 0xFF);
            const int db = int((b[i] >> shift) & 0xFF);
            largest = std::max(largest, std::abs(da - db));
        }
    }
    return largest;
}

uint32_t word(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    // Red goes in the lowest byte and alpha in the highest.
    return (a << 24) | (b << 16) | (g << 8) | r;
}

}  // namespace texture_test
