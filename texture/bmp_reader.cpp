// Uncompressed 8-bit (palette) and 24-bit BMP files.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "texture/image_load.h"

namespace Velmar {

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kLargestPalette = 256;

struct BmpHeader {
    uint32_t pixelOffset = 0;
    uint32_t infoSize = 0;
    int32_t width = 0;
    int32_t height = 0;  // negative: rows stored top row first
    uint16_t bitsPerPixel = 0;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;
};

uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

bool readExactly(FILE* file, uint8_t* out, size_t count) {
    return std::fread(out, 1, count, file) == count;
}

bool readHeader(FILE* file, BmpHeader& header) {
    uint8_t bytes[kFileHeaderSize + kInfoHeaderSize];
    if (!readExactly(file, bytes, kFileHeaderSize)) return false;
    if (bytes[0] != 'B' || bytes[1] != 'M') return false;
    if (!readExactly(file, bytes + kFileHeaderSize, kInfoHeaderSize)) return false;
    header.pixelOffset = le32(bytes + 10);
    header.infoSize = le32(bytes + 14);
    header.width = int32_t(le32(bytes + 18));
    header.height = int32_t(le32(bytes + 22));
    header.bitsPerPixel = le16(bytes + 28);
    header.compression = le32(bytes + 30);
    header.coloursUsed = le32(bytes + 46);
    return true;
}

bool isSupportedDepth(const BmpHeader& header) {
    return header.bitsPerPixel == 8 || header.bitsPerPixel == 24;
}

uint64_t rowCount(const BmpHeader& header) {
    return header.height < 0 ? uint64_t(-int64_t(header.height)) : uint64_t(header.height);
}

// Rows are padded to whole 32-bit words.
uint64_t paddedRowBytes(const BmpHeader& header) {
    return (uint64_t(header.width) * (header.bitsPerPixel / 8) + 3) / 4 * 4;
}

uint64_t paletteStart(const BmpHeader& header) {
    return uint64_t(kFileHeaderSize) + header.infoSize;
}

uint64_t paletteBytes(const BmpHeader& header) {
    return header.bitsPerPixel == 8 ? uint64_t(4) * header.coloursUsed : 0;
}

long fileLength(FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    return std::ftell(file);
}

// Everything that must hold before the buffer is made, so that decoding reads nothing past
// the palette or the file: uncompressed data, a header the fields above were read from, pixel
// rows after header and palette, and all rows present in the file.
bool layoutIsSound(const BmpHeader& header, long length) {
    if (header.width < 1 || header.height == 0 || header.height == INT32_MIN) return false;
    if (header.compression != 0 || header.infoSize < kInfoHeaderSize) return false;
    if (header.bitsPerPixel == 8 && header.coloursUsed > kLargestPalette) return false;
    if (header.pixelOffset < paletteStart(header) + paletteBytes(header)) return false;
    const uint64_t end = header.pixelOffset + paddedRowBytes(header) * rowCount(header);
    return length >= 0 && uint64_t(length) >= end;
}

// Stored entries (blue, green, red, reserved) become opaque colours plus one trailing 0 that
// every index past them maps to; with no stored entries a transparent grey ramp stands in.
bool readPalette(FILE* file, const BmpHeader& header, std::vector<uint32_t>& palette) {
    const uint32_t count = header.coloursUsed;
    if (count == 0) {
        palette.resize(kLargestPalette);
        for (uint32_t i = 0; i < kLargestPalette; ++i) palette[i] = rgbaWord(i, i, i, 0);
        return true;
    }
    std::vector<uint8_t> entries(size_t(count) * 4);
    if (std::fseek(file, long(paletteStart(header)), SEEK_SET) != 0) return false;
    if (!readExactly(file, entries.data(), entries.size())) return false;
    palette.assign(size_t(count) + 1, 0);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = entries.data() + size_t(i) * 4;
        palette[i] = rgbaWord(e[2], e[1], e[0], 255);
    }
    return true;
}

void decodePaletteRow(const uint8_t* row, int32_t width, const std::vector<uint32_t>& palette,
                      uint32_t* out) {
    const size_t last = palette.size() - 1;
    for (int32_t x = 0; x < width; ++x) out[x] = palette[row[x] < last ? row[x] : last];
}

void decodeBgrRow(const uint8_t* row, int32_t width, uint32_t* out) {
    for (int32_t x = 0; x < width; ++x) {
        const uint8_t* p = row + size_t(x) * 3;
        out[x] = rgbaWord(p[2], p[1], p[0], 255);
    }
}

bool decodeRows(FILE* file, const BmpHeader& header, const std::vector<uint32_t>& palette,
                ShrinkingRows& out) {
    if (std::fseek(file, long(header.pixelOffset), SEEK_SET) != 0) return false;
    std::vector<uint8_t> row(size_t(paddedRowBytes(header)));
    std::vector<uint32_t> words(size_t(header.width));
    const int32_t rows = int32_t(rowCount(header));
    for (int32_t k = 0; k < rows; ++k) {
        if (!readExactly(file, row.data(), row.size())) return false;
        if (header.bitsPerPixel == 8) {
            decodePaletteRow(row.data(), header.width, palette, words.data());
        } else {
            decodeBgrRow(row.data(), header.width, words.data());
        }
        if (!putRow(out, header.height < 0 ? k : rows - 1 - k, words.data())) return false;
    }
    return finishRows(out);
}

}  // namespace

// Depth, layout and size are all settled from the header before any buffer is made.
int32_t decodeBmp(FILE* file, Texture& texture) {
    BmpHeader header;
    if (!readHeader(file, header) || !isSupportedDepth(header)) return -1;
    if (!layoutIsSound(header, fileLength(file))) return -1;
    const int32_t factor = decodeFactor(uint32_t(header.width), uint32_t(rowCount(header)));
    if (factor == 0) return -1;
    std::vector<uint32_t> palette;
    if (header.bitsPerPixel == 8 && !readPalette(file, header, palette)) return -1;
    ShrinkingRows out = shrinkingRows(texture, header.width, int32_t(rowCount(header)), factor);
    return decodeRows(file, header, palette, out) ? 0 : -1;
}

}  // namespace Velmar
