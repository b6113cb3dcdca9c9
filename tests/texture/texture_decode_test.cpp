// Pictures written by ImageMagick, decoded by our readers, compared with ImageMagick's own
// decoding of the same file after both went through the stretch to texture size.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/texture/texture_test_support.h"
#include "texture/texture.h"

namespace {

using namespace texture_test;

using Patch = std::function<void(std::vector<uint8_t>&)>;
using Expectation = std::function<Picture(const Picture&)>;

struct DecodeCase {
    const char* name;  // also the file name, whose ending picks the reader
    std::string make;  // convert arguments before the output file
    int32_t width, height;
    size_t headerOffset;  // a byte of the written file that shows it is the intended kind
    uint8_t headerValue;
    int tolerance;
    std::string decodeOptions = "";  // given to ImageMagick when it decodes for the expectation
    Patch patch = nullptr;           // applied to the file after the expectation was taken
    Expectation expect = nullptr;    // turns ImageMagick's decoding into what we should get
};

const std::string kPlasma = "-seed 4 -size %s plasma: ";
const std::string kAlphaRamp =
    "-size %s gradient:white-black -alpha off -compose CopyOpacity -composite -depth 8 ";

std::string sized(const std::string& pattern, int32_t w, int32_t h) {
    std::string out = pattern;
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    for (size_t at = out.find("%s"); at != std::string::npos; at = out.find("%s"))
        out.replace(at, 2, size);
    return out;
}

std::string plasma(int32_t w, int32_t h) { return sized(kPlasma, w, h); }
std::string plasmaWithAlpha(int32_t w, int32_t h) { return sized(kPlasma + kAlphaRamp, w, h); }

using namespace bmp_field;
// PNG IHDR: bit depth, then colour type
constexpr size_t kPngDepth = 24;
constexpr size_t kPngColourType = 25;
constexpr size_t kPngInterlace = 28;
const std::string kNoGamma = "-depth 8 -define png:exclude-chunk=all ";

// Pictures too big for the pixel budget: a small plasma blown up into blocks of `block` x
// `block` equal pixels, so that averaging and sampling them while shrinking agree.
std::string blownUp(int32_t w, int32_t h, int block) {
    return plasma(w, h) + "-scale " + std::to_string(block * 100) + "% ";
}

// Rows flipped to top-down order, announced by a negative height.
void makeTopDown(std::vector<uint8_t>& bytes) {
    const int32_t height = int32_t(getLe32(bytes, kHeight));
    const size_t offset = getLe32(bytes, kPixelOffset);
    const size_t rowBytes = (bytes.size() - offset) / size_t(height);
    for (int32_t k = 0; k < height / 2; ++k) {
        std::swap_ranges(bytes.begin() + ptrdiff_t(offset + k * rowBytes),
                         bytes.begin() + ptrdiff_t(offset + (k + 1) * rowBytes),
                         bytes.begin() + ptrdiff_t(offset + (height - 1 - k) * rowBytes));
    }
    putLe32(bytes, kHeight, uint32_t(-height));
}

Picture withAlpha(Picture p, uint32_t alpha) {
    for (uint32_t& w : p.words) w = (w & 0x00FFFFFFu) | (alpha << 24);
    return p;
}

// A gAMA chunk saying the samples are linear (file gamma 1.0), right after the header chunk.
void insertLinearGamma(std::vector<uint8_t>& bytes) {
    const uint8_t body[] = {'g', 'A', 'M', 'A', 0x00, 0x01, 0x86, 0xA0};  // 100000
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), body, sizeof body);
    std::vector<uint8_t> chunk = {0, 0, 0, 4};
    chunk.insert(chunk.end(), body, body + sizeof body);
    for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(uint8_t(crc >> shift));
    const size_t afterHeader = 8 + 8 + 13 + 4;
    bytes.insert(bytes.begin() + ptrdiff_t(afterHeader), chunk.begin(), chunk.end());
}

// What libpng's gamma correction makes of each colour for a file gamma of 1 on a 2.2 screen.
Picture gammaCorrected(Picture p) {
    for (uint32_t& w : p.words) {
        uint32_t out = w & 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            const double v = double((w >> shift) & 0xFF) / 255.0;
            out |= uint32_t(std::lround(255.0 * std::pow(v, 1.0 / 2.2))) << shift;
        }
        w = out;
    }
    return p;
}

std::vector<DecodeCase> decodeCases() {
    const std::string palette8 = plasma(13, 6) + "-colors 64 -type Palette -compress None ";
    const std::string greyRamp =
        "-size 8x256 gradient:white-black -rotate 90 -type Palette -compress None ";
    const std::string grey = "-colorspace Gray ";
    return {
        {"palette-v5.bmp", palette8 + "BMP:", 13, 6, kBits, 8, 0},
        {"palette-v3.bmp", palette8 + "BMP3:", 13, 6, kBits, 8, 0},
        {"grey-no-palette.bmp", greyRamp + "BMP3:", 256, 8, kBits, 8, 0, "",
         [](std::vector<uint8_t>& b) { putLe32(b, kColoursUsed, 0); },
         [](const Picture& p) { return withAlpha(p, 0); }},
        {"w1.bmp", plasma(1, 3) + "-type TrueColor BMP3:", 1, 3, kBits, 24, 0},
        {"w2.bmp", plasma(2, 3) + "-type TrueColor BMP3:", 2, 3, kBits, 24, 0},
        {"w3.bmp", plasma(3, 3) + "-type TrueColor BMP3:", 3, 3, kBits, 24, 0},
        {"w5.bmp", plasma(5, 3) + "-type TrueColor BMP:", 5, 3, kBits, 24, 0},
        {"top-down.bmp", plasma(5, 4) + "-type TrueColor BMP3:", 5, 4, kBits, 24, 0, "",
         makeTopDown},
        {"grey1.png",
         "-size 13x7 pattern:checkerboard -define png:color-type=0 -define png:bit-depth=1 ", 13, 7,
         kPngDepth, 1, 0},
        {"grey8.png", plasma(16, 8) + grey + "-define png:color-type=0 -define png:bit-depth=8 ",
         16, 8, kPngColourType, 0, 0},
        {"grey-alpha.png", plasmaWithAlpha(16, 8) + grey + "-define png:color-type=4 ", 16, 8,
         kPngColourType, 4, 0},
        {"rgb.png", plasma(12, 5) + "-define png:color-type=2 -define png:bit-depth=8 ", 12, 5,
         kPngColourType, 2, 0},
        {"rgba.png", plasmaWithAlpha(16, 8) + "-define png:color-type=6 -define png:bit-depth=8 ",
         16, 8, kPngColourType, 6, 0},
        {"palette-trns.png",
         "-size 16x8 xc:red -fill '#0000ff' -draw 'rectangle 0,0 7,3' "
         "-fill none -draw 'color 15,7 point' -draw 'rectangle 10,1 12,6' PNG8:",
         16, 8, kPngColourType, 3, 0},
        {"rgba16.png",
         plasma(16, 8) + "-size 16x8 gradient:white-black -alpha off -compose CopyOpacity "
                         "-composite -depth 16 -define png:color-type=6 ",
         16, 8, kPngDepth, 16, 1},  // libpng keeps the high byte, ImageMagick rounds
        {"interlaced.png", plasmaWithAlpha(11, 9) + "-interlace PNG -define png:color-type=6 ", 11,
         9, kPngColourType, 6, 0},
        {"gamma.png",
         plasma(16, 8) + "-define png:exclude-chunk=all -define png:color-type=2 "
                         "-define png:bit-depth=8 ",
         16, 8, kPngColourType, 2, 1, "", insertLinearGamma, gammaCorrected},
        {"colour.jpg", plasma(20, 12) + "-quality 92 ", 20, 12, 0, 0xFF, 2},
        {"grey.jpeg", plasma(16, 16) + grey + "-type Grayscale ", 16, 16, 0, 0xFF, 2},
        {"cmyk.jpg", plasma(16, 8) + "-colorspace CMYK ", 16, 8, 0, 0xFF, 2, "-colorspace sRGB"},
        // 8200 x 40 pictures come out at a quarter of each side (the JPEG library shrinks its
        // own; an interlaced PNG gives its first pass, an eighth).
        {"large.png", blownUp(1025, 5, 8) + kNoGamma + "-define png:color-type=2 ", 2050, 10, kPngColourType,
         2, 0, "-scale 2050x10!"},
        {"large-interlaced.png", blownUp(1025, 5, 8) + kNoGamma + "-interlace PNG ",
         1025, 5, kPngInterlace, 1, 0, "-scale 1025x5!"},
        {"large.bmp", blownUp(1025, 5, 8) + "-type TrueColor BMP3:", 2050, 10, kBits, 24, 0,
         "-scale 2050x10!"},
        {"large.jpg", blownUp(1025, 5, 8) + "-quality 95 ", 2050, 10, 0, 0xFF, 12,
         "-scale 2050x10!"},
        {"large-progressive.jpg", blownUp(1025, 5, 8) + "-quality 95 -interlace JPEG ", 2050, 10,
         0, 0xFF, 12, "-scale 2050x10!"},
    };
}

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class ImageDecode : public ::testing::TestWithParam<DecodeCase> {
protected:
    ScratchFolder scratch_{kScratchStem};
};

TEST_P(ImageDecode, MatchesImageMagick) {
    const DecodeCase& c = GetParam();
    const std::string path = scratch_.file(c.name);
    ASSERT_TRUE(convert(c.make + "'" + path + "'"));
    std::vector<uint8_t> bytes = readBytes(path);
    ASSERT_GT(bytes.size(), c.headerOffset);
    ASSERT_EQ(bytes[c.headerOffset], c.headerValue) << "ImageMagick wrote another kind of file";
    Picture picture = decodedByImageMagick(path, c.width, c.height, c.decodeOptions);
    ASSERT_EQ(picture.words.size(), size_t(c.width) * size_t(c.height));
    if (c.expect) picture = c.expect(picture);
    if (c.patch) {
        c.patch(bytes);
        writeBytes(path, bytes);
    }
    Velmar::Texture t;
    ASSERT_EQ(t.loadImage(path.c_str(), GL_REPEAT, GL_LINEAR, 0, 0), 0);
    EXPECT_LE(largestChannelDifference(bufferOf(t), stretchedLikeALoad(picture)), c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Files, ImageDecode, ::testing::ValuesIn(decodeCases()),
                         [](const ::testing::TestParamInfo<DecodeCase>& info) {
                             std::string name = info.param.name;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char ch) { return !std::isalnum(uint8_t(ch)); }, '_');
                             return name;
                         });

class ImageSpotChecks : public ::testing::Test {
protected:
    ScratchFolder scratch_{kScratchStem};
};

// Orientation and colours checked against known pixels, not only against another decoder.
TEST_F(ImageSpotChecks, TopRowFirstInEveryFormat) {
    const std::string picture =
        "-size 8x4 xc:blue -fill red -draw 'point 0,0' -fill lime -draw 'point 7,3' ";
    for (const char* name : {"spot.png", "spot.bmp"}) {
        const std::string path = scratch_.file(name);
        ASSERT_TRUE(convert(picture + "-type TrueColor '" + path + "'"));
        Velmar::Texture t;
        ASSERT_EQ(t.loadImage(path.c_str(), GL_REPEAT, GL_LINEAR, 0, 0), 0) << name;
        EXPECT_EQ(t.pixels[0], word(255, 0, 0, 255)) << name;
        EXPECT_EQ(t.pixels[1], word(0, 0, 255, 255)) << name;
        EXPECT_EQ(t.pixels[3 * 8 + 7], word(0, 255, 0, 255)) << name;
    }
}

TEST_F(ImageSpotChecks, GreyBitDepthOneIsOpaqueBlackAndWhite) {
    const std::string path = scratch_.file("bits.png");
    ASSERT_TRUE(
        convert("-size 4x2 xc:white -fill black -draw 'point 1,0' -define png:color-type=0 "
                "-define png:bit-depth=1 '" +
                path + "'"));
    Velmar::Texture t;
    ASSERT_EQ(t.loadImage(path.c_str(), GL_REPEAT, GL_LINEAR, 0, 0), 0);
    EXPECT_EQ(t.pixels[0], word(255, 255, 255, 255));
    EXPECT_EQ(t.pixels[1], word(0, 0, 0, 255));
}

// Indices past a 16-entry palette map to the extra word 0.
TEST_F(ImageSpotChecks, PaletteIndicesPastThePaletteGiveZero) {
    const std::string path = scratch_.file("clamp.bmp");
    ASSERT_TRUE(
        convert("-size 4x32 gradient:red-blue -rotate 90 -type Palette -compress None BMP3:'" +
                path + "'"));
    Picture picture = decodedByImageMagick(path, 32, 4);
    std::vector<uint8_t> bytes = readBytes(path);
    ASSERT_EQ(bytes[kBits], 8);
    // the 32 colours are the first entries; the pixel offset still skips all stored ones
    putLe32(bytes, kColoursUsed, 16);
    writeBytes(path, bytes);
    Velmar::Texture t;
    ASSERT_EQ(t.loadImage(path.c_str(), GL_REPEAT, GL_LINEAR, 0, 0), 0);
    int zeroColumns = 0;
    for (int32_t x = 0; x < 32; ++x) {
        const uint32_t top = t.pixels[x];
        if (top == 0) {
            ++zeroColumns;
        } else {
            EXPECT_EQ(top, picture.words[x]) << x;
        }
        for (int32_t y = 1; y < 4; ++y) EXPECT_EQ(t.pixels[y * 32 + x], top);
    }
    EXPECT_EQ(zeroColumns, 16);
}

// A teacher's 6000 x 4000 photo saved progressive at full colour resolution: the decoder keeps
// 144 MB of coefficients, which its memory bound must allow; the picture arrives halved.
TEST_F(ImageSpotChecks, LargeProgressivePhotoLoadsHalved) {
    const std::string path = scratch_.file("photo.jpg");
    ASSERT_TRUE(convert("-size 6000x4000 gradient:navy-gold -sampling-factor 1x1 -interlace JPEG '" + path + "'"));
    Velmar::Texture t;
    ASSERT_EQ(t.loadImage(path.c_str(), GL_REPEAT, GL_LINEAR, 0, 0), 0);
    EXPECT_EQ(t.texWidth, 4096);
    EXPECT_EQ(t.texHeight, 2048);
}

TEST_F(ImageSpotChecks, ReloadKeepsTheTextureName) {
    const std::string path = scratch_.file("again.png");
    ASSERT_TRUE(convert(plasma(6, 3) + "'" + path + "'"));
    Velmar::Texture t;
    ASSERT_EQ(t.loadImage(path.c_str(), GL_REPEAT, GL_LINEAR, 0, 0), 0);
    const uint32_t name = t.glName;
    ASSERT_EQ(t.loadImage(path.c_str(), GL_CLAMP, GL_LINEAR, 0, 0), 0);
    EXPECT_EQ(t.glName, name);
    EXPECT_EQ(t.texWidth, 8);
    EXPECT_EQ(t.texHeight, 4);
}

TEST_F(ImageSpotChecks, MaximumSizesHalveTheLoadedTexture) {
    const std::string path = scratch_.file("big.jpg");
    ASSERT_TRUE(convert(plasma(100, 60) + "'" + path + "'"));
    Velmar::Texture t;
    ASSERT_EQ(t.loadImage(path.c_str(), GL_REPEAT, GL_LINEAR, 32, 0), 0);
    EXPECT_EQ(t.texWidth, 32);
    EXPECT_EQ(t.texHeight, 16);
    glBindTexture(GL_TEXTURE_2D, t.glName);
    GLint uploaded = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &uploaded);
    EXPECT_EQ(uploaded, 32);
}

}  // namespace
