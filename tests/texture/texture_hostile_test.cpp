// Small files whose headers claim enormous pictures: each is made here from a small valid file,
// and each must be refused with nothing of the claimed size allocated on the way.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/texture/peak_allocation.h"
#include "tests/texture/texture_test_support.h"
#include "texture/texture.h"

namespace {

using namespace texture_test;

// Far below the gigabyte these files once cost, and below one budget-sized buffer (64 MiB).
constexpr size_t kSmallAllocation = size_t(16) << 20;
constexpr uint32_t kClaimedSide = 16384;

// The header chunk claims side x side; its checksum is made right so libpng reads on.
void claimPngSide(std::vector<uint8_t>& b, uint32_t side) {
    putBe(b, 16, 4, side);
    putBe(b, 20, 4, side);
    putBe(b, 29, 4, uint32_t(crc32(crc32(0L, Z_NULL, 0), b.data() + 12, 17)));
}

// Every frame header (baseline 0xC0, extended 0xC1, progressive 0xC2) claims side x side.
void claimJpegSide(std::vector<uint8_t>& b, uint32_t side) {
    for (size_t i = 2; i + 9 < b.size(); ++i) {
        if (b[i] == 0xFF && b[i + 1] >= 0xC0 && b[i + 1] <= 0xC2) {
            putBe(b, i + 5, 2, side);
            putBe(b, i + 7, 2, side);
        }
    }
}

void claimBmp(std::vector<uint8_t>& b, uint16_t bits) {
    b.resize(54);  // nothing but the two headers
    putLe32(b, bmp_field::kWidth, kClaimedSide);
    putLe32(b, bmp_field::kHeight, kClaimedSide);
    b.at(bmp_field::kBits) = uint8_t(bits);
    b.at(bmp_field::kBits + 1) = 0;
}

struct HostileCase {
    const char* name;
    std::string make;  // convert arguments of the small valid file, before its name
    std::function<void(std::vector<uint8_t>&)> patch;
};

std::vector<HostileCase> hostileCases() {
    const std::string oneBitPng =
        "-size 1x1 xc:white -define png:exclude-chunk=all -define png:color-type=0 "
        "-define png:bit-depth=1 ";
    const std::string photo = "-seed 3 -size 96x96 plasma: -quality 90 ";
    const std::string smallBmp = "-size 2x2 xc:red -type TrueColor BMP3:";
    auto png = [](std::vector<uint8_t>& b) { claimPngSide(b, kClaimedSide); };
    auto jpeg = [](std::vector<uint8_t>& b) { claimJpegSide(b, kClaimedSide); };
    auto bmp = [](uint16_t bits) { return [bits](std::vector<uint8_t>& b) { claimBmp(b, bits); }; };
    return {
        {"tiny.png", oneBitPng, png},
        {"tiny-huge-side.png", oneBitPng, [](std::vector<uint8_t>& b) { claimPngSide(b, 1u << 20); }},
        {"baseline.jpg", photo, jpeg},
        {"progressive.jpg", photo + "-interlace JPEG ", jpeg},
        {"bits32.bmp", smallBmp, bmp(32)},
        {"bits16.bmp", smallBmp, bmp(16)},
        {"bits1.bmp", smallBmp, bmp(1)},
        {"bits24.bmp", smallBmp, bmp(24)},
        {"bits8.bmp", smallBmp, bmp(8)},
    };
}

class HostilePictures : public ::testing::Test {
protected:
    ScratchFolder scratch_{kScratchStem};
};

// The counter sees a real picture's buffer, so a small figure below means something.
TEST_F(HostilePictures, TheCounterSeesARealLoad) {
    const std::string path = scratch_.file("real.png");
    ASSERT_TRUE(convert("-size 1024x1024 xc:blue '" + path + "'"));
    Velmar::Texture t;
    resetAllocationPeak();
    ASSERT_EQ(t.loadImage(path.c_str(), GL_REPEAT, GL_LINEAR, 0, 0), 0);
    EXPECT_GE(allocationPeak(), size_t(1024) * 1024 * 4);
}

TEST_F(HostilePictures, RefusedWithoutALargeAllocation) {
    for (const HostileCase& c : hostileCases()) {
        SCOPED_TRACE(c.name);
        const std::string path = scratch_.file(c.name);
        ASSERT_TRUE(convert(c.make + "'" + path + "'"));
        std::vector<uint8_t> bytes = readBytes(path);
        c.patch(bytes);
        writeBytes(path, bytes);
        Velmar::Texture t;
        resetAllocationPeak();
        EXPECT_EQ(t.loadImage(path.c_str(), GL_REPEAT, GL_LINEAR, 0, 0), -1);
        const size_t peak = allocationPeak();
        std::printf("%-20s %6zu bytes, peak allocation %zu bytes\n", c.name, bytes.size(), peak);
        EXPECT_LT(peak, kSmallAllocation);
        EXPECT_EQ(t.pixels, nullptr);
    }
}

}  // namespace
