// Files every reader must turn down with -1, holding no buffer afterwards; and the
// choice of reader by the name's ending.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/texture/texture_test_support.h"
#include "texture/texture.h"

namespace {

using namespace texture_test;

using Patch = std::function<void(std::vector<uint8_t>&)>;

// One file to be refused: the bytes of source, changed by patch and written under name; what
// labels the case in the trace.
struct FailureCase {
    const char* what;
    const char* source;  // a file of the scratch set below, or "" for no file at all
    const char* name;    // the name it is loaded under
    Patch patch;
};

using namespace bmp_field;

Patch setLe32(size_t offset, uint32_t value) {
    return [=](std::vector<uint8_t>& b) { putLe32(b, offset, value); };
}

// at() throws for an offset past the file's end rather than writing outside it.
Patch setByte(size_t offset, uint8_t value) {
    return [=](std::vector<uint8_t>& b) { b.at(offset) = value; };
}

// A count larger than the file leaves it whole, so keepFirst never makes a file longer.
Patch keepFirst(size_t count) {
    return [=](std::vector<uint8_t>& b) { b.resize(std::min(count, b.size())); };
}

// The file must hold at least count bytes, since the subtraction is unsigned.
Patch dropLast(size_t count) {
    return [=](std::vector<uint8_t>& b) { b.resize(b.size() - count); };
}

// ImageMagick will not write pictures this wide, so the header of a small one is changed.
Patch setPngWidth(uint32_t width) {
    return [=](std::vector<uint8_t>& b) {
        // Width sits big-endian at 16, after the 8-byte signature and the header chunk's length
        // and type. The checksum at 29 (8 + 4 + 4 + 13) covers the 17 bytes of type and data from
        // 12, and is recomputed so the header still passes its check.
        putBe(b, 16, 4, width);
        putBe(b, 29, 4, uint32_t(crc32(crc32(0L, Z_NULL, 0), b.data() + 12, 17)));
    };
}

Patch setJpegWidth(uint16_t width) {
    return [=](std::vector<uint8_t>& b) {
        // Looks for the first frame marker, FF followed by C0 to C2. Its width lies 7 bytes on,
        // after the marker, the length, the precision and the height. The bound keeps both width
        // bytes inside the file. If no marker is found, the file is left unchanged.
        for (size_t i = 2; i + 9 < b.size(); ++i) {
            if (b[i] == 0xFF && b[i + 1] >= 0xC0 && b[i + 1] <= 0xC2) {
                putBe(b, i + 7, 2, width);
                return;
            }
        }
    };
}

// Keeps the file up to the middle of its first image data chunk.
void cutInsidePngData(std::vector<uint8_t>& b) {
    const uint8_t tag[] = {'I', 'D', 'A', 'T'};
    const auto at = std::search(b.begin(), b.end(), tag, tag + 4);
    ASSERT_NE(at, b.end());
    const size_t start = size_t(at - b.begin());
    // The four bytes before the tag are the chunk's big-endian length. The file is cut at the tag
    // plus half that length, so the chunk's checksum and everything after it are gone.
    const size_t length = (size_t(b[start - 4]) << 24) | (size_t(b[start - 3]) << 16) |
                          (size_t(b[start - 2]) << 8) | b[start - 1];
    b.resize(start + 4 + length / 2);
}

const Patch kAsWritten = [](std::vector<uint8_t>&) {};

// The pictures the cases start from, all written by ImageMagick.
struct Source {
    const char* name;
    std::string make;
};

std::vector<Source> sources() {
    const std::string plasma = "-seed 2 -size 13x6 plasma: ";
    return {
        {"rgb.bmp", plasma + "-type TrueColor BMP3:"},
        {"palette.bmp", plasma + "-colors 64 -type Palette -compress None BMP3:"},
        {"rle.bmp", plasma + "-colors 64 -type Palette BMP3:"},
        {"alpha.bmp", plasma + "-alpha set -channel A -evaluate set 50% +channel BMP:"},
        {"picture.png", plasma},
        {"picture.jpg", plasma},
    };
}

std::vector<FailureCase> failureCases() {
    // 14-byte file header plus 40-byte info header, then 64 four-byte palette entries: 54 + 256 =
    // 310. The case below sets the offset to 306, inside the last entry.
    const uint32_t paletteEnd = 54 + 4 * 64;
    return {
        {"no such file", "", "missing.bmp", kAsWritten},
        {"no such file", "", "missing.png", kAsWritten},
        {"no such file", "", "missing.jpg", kAsWritten},
        {"upper-case ending", "picture.jpg", "picture.JPG", kAsWritten},
        {"upper-case ending", "picture.png", "picture.PNG", kAsWritten},
        {"unknown ending", "picture.png", "picture.gif", kAsWritten},
        {"png under a bmp name", "picture.png", "mislabelled.bmp", kAsWritten},
        {"bmp signature", "rgb.bmp", "sig.bmp", setByte(1, 'X')},
        {"bmp cut in the info header", "rgb.bmp", "short-header.bmp", keepFirst(30)},
        {"bmp 16 bits", "rgb.bmp", "16.bmp", setByte(kBits, 16)},
        {"bmp 32 bits with alpha", "alpha.bmp", "32.bmp", kAsWritten},
        {"bmp run-length compressed", "rle.bmp", "rle.bmp", kAsWritten},
        {"bmp zero width", "rgb.bmp", "w0.bmp", setLe32(kWidth, 0)},
        {"bmp negative width", "rgb.bmp", "wneg.bmp", setLe32(kWidth, uint32_t(-13))},
        {"bmp zero height", "rgb.bmp", "h0.bmp", setLe32(kHeight, 0)},
        {"bmp most negative height", "rgb.bmp", "hmin.bmp", setLe32(kHeight, 0x80000000u)},
        {"bmp wider than its rows", "rgb.bmp", "wide.bmp", setLe32(kWidth, 100000)},
        {"bmp taller than any picture", "rgb.bmp", "huge.bmp", setLe32(kHeight, 0x7FFFFFFFu)},
        {"bmp pixels inside the headers", "rgb.bmp", "off-h.bmp", setLe32(kPixelOffset, 20)},
        {"bmp pixels inside the palette", "palette.bmp", "off-p.bmp",
         setLe32(kPixelOffset, paletteEnd - 4)},
        {"bmp palette past 256", "palette.bmp", "c300.bmp", setLe32(kColoursUsed, 300)},
        {"bmp core header", "rgb.bmp", "core.bmp", setLe32(kInfoSize, 12)},
        {"bmp pixel rows cut short", "rgb.bmp", "cut.bmp", dropLast(10)},
        {"bmp palette cut short", "palette.bmp", "cut-p.bmp", keepFirst(100)},
        {"png signature", "picture.png", "sig.png", setByte(1, 'Q')},
        {"png of five bytes", "picture.png", "five.png", keepFirst(5)},
        {"png header checksum", "picture.png", "crc.png", setByte(29, 0)},
        {"png cut in the pixel data", "picture.png", "cut.png", cutInsidePngData},
        {"png wider than its data", "picture.png", "wide.png", setPngWidth(20000)},
        {"jpeg that is a png", "picture.png", "png.jpg", kAsWritten},
        {"jpeg cut in its header", "picture.jpg", "cut.jpg", keepFirst(100)},
        {"jpeg cut in its pixel data", "picture.jpg", "cut-data.jpg", dropLast(20)},
        {"jpeg wider than its data", "picture.jpg", "wide.jpeg", setJpegWidth(20000)},
    };
}

class ImageFailures : public ::testing::Test {
protected:
    // The sources are written once for the suite and shared by every test through the static
    // folder; each case works on its own patched copy.
    static void SetUpTestSuite() {
        scratch_ = new ScratchFolder(kScratchStem);
        for (const Source& s : sources()) {
            ASSERT_TRUE(convert(s.make + "'" + scratch_->file(s.name) + "'")) << s.name;
        }
    }
    static void TearDownTestSuite() {
        delete scratch_;
        scratch_ = nullptr;
    }
    static ScratchFolder* scratch_;
};

ScratchFolder* ImageFailures::scratch_ = nullptr;

bool uploaded(const Velmar::Texture& t) {
    GLint width = 0;
    glBindTexture(GL_TEXTURE_2D, t.glName);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    return width != 0;
}

TEST_F(ImageFailures, RefusedWithMinusOne) {
    // Offset 30 is the compression field (14 + 16), where 1 means run-length data. These checks
    // confirm ImageMagick produced the kinds of file the rle and 32-bit cases depend on.
    ASSERT_EQ(readBytes(scratch_->file("rle.bmp")).at(30), 1) << "expected run-length data";
    ASSERT_EQ(readBytes(scratch_->file("alpha.bmp")).at(kBits), 32);
    for (const FailureCase& c : failureCases()) {
        SCOPED_TRACE(c.what);
        // The case- prefix keeps patched copies apart from the sources. With no source nothing is
        // written, so the path does not exist.
        const std::string path = scratch_->file(std::string("case-") + c.name);
        if (*c.source != '\0') {
            std::vector<uint8_t> bytes = readBytes(scratch_->file(c.source));
            ASSERT_FALSE(bytes.empty());
            c.patch(bytes);
            writeBytes(path, bytes);
        }
        Velmar::Texture t;
        // Whether refused at the header or half way through the data, no buffer is kept.
        EXPECT_EQ(t.loadImage(path.c_str(), GL_REPEAT, GL_LINEAR, 0, 0), -1);
        EXPECT_EQ(t.pixels, nullptr);
        // uploaded reads the level-0 width of the texture bound under glName; a width of zero
        // means no picture reached the GL.
        EXPECT_FALSE(uploaded(t));
    }
}

// A FIFO with no writer would block the open or the first read for ever; a folder cannot be read.
TEST_F(ImageFailures, OnlyRegularFilesAreRead) {
    alarm(20);  // a blocked open ends the test instead of hanging it
    for (const char* name : {"fifo.png", "fifo.jpg", "fifo.bmp"}) {
        ASSERT_EQ(mkfifo(scratch_->file(name).c_str(), 0600), 0);
        Velmar::Texture t;
        EXPECT_EQ(t.loadImage(scratch_->file(name).c_str(), GL_REPEAT, GL_LINEAR, 0, 0), -1) << name;
    }
    for (const char* name : {"folder.png", "folder.jpg", "folder.bmp"}) {
        ASSERT_EQ(mkdir(scratch_->file(name).c_str(), 0700), 0);
        Velmar::Texture t;
        EXPECT_EQ(t.loadImage(scratch_->file(name).c_str(), GL_REPEAT, GL_LINEAR, 0, 0), -1) << name;
    }
    // Cancels the pending alarm once every load has returned, so it cannot fire in a later test.
    alarm(0);
}

TEST_F(ImageFailures, NamesShorterThanAnEndingAreRefused) {
    Velmar::Texture t;
    // Each of these is shorter than any ending or only part of one, and a null name is refused the
    // same way.
    for (const char* name : {"", "g", "pg", "eg"})
        EXPECT_EQ(t.loadImage(name, GL_REPEAT, GL_LINEAR, 0, 0), -1);
    EXPECT_EQ(t.loadImage(nullptr, GL_REPEAT, GL_LINEAR, 0, 0), -1);
}

// A failed load after a good one releases the buffer and keeps the texture name.
TEST_F(ImageFailures, FailureAfterASuccessKeepsTheName) {
    Velmar::Texture t;
    ASSERT_EQ(t.loadImage(scratch_->file("picture.png").c_str(), GL_REPEAT, GL_LINEAR, 0, 0), 0);
    const uint32_t name = t.glName;
    const std::string wide = scratch_->file("wide.png");
    std::vector<uint8_t> bytes = readBytes(scratch_->file("picture.png"));
    // The patch is applied straight away here, and the same changed header is used as in the
    // wide.png failure case.
    setPngWidth(20000)(bytes);
    writeBytes(wide, bytes);
    EXPECT_EQ(t.loadImage(wide.c_str(), GL_REPEAT, GL_LINEAR, 0, 0), -1);
    EXPECT_EQ(t.pixels, nullptr);
    EXPECT_EQ(t.glName, name);
}

TEST_F(ImageFailures, EndingsPickTheReaderWithoutADot) {
    struct Dispatch {
        const char* source;
        const char* name;
    };
    // Only the last characters count: dotless-png reads as PNG and photojpg as JPEG, and
    // photo.jpeg shows that the four-letter ending is accepted too.
    const Dispatch cases[] = {{"picture.png", "dotless-png"},
                              {"picture.jpg", "photo.jpeg"},
                              {"picture.jpg", "photojpg"},
                              {"rgb.bmp", "plainbmp"}};
    for (const Dispatch& c : cases) {
        const std::string path = scratch_->file(c.name);
        writeBytes(path, readBytes(scratch_->file(c.source)));
        Velmar::Texture t;
        EXPECT_EQ(t.loadImage(path.c_str(), GL_REPEAT, GL_LINEAR, 0, 0), 0) << c.name;
        EXPECT_TRUE(uploaded(t)) << c.name;
    }
}

}  // namespace
