// Printed sheets: drawn by cairo, rendered back by poppler (PDF) and librsvg (SVG), judged by
// their pixels; and the export command line with good and bad input.
#include "sheet/sheet.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/cut_file.h"
#include "tests/common/test_files.h"

namespace {

const double kDpi = 100.0;
const double kPxPerMm = kDpi / 25.4;
const char* const kGallery[] = {"01-star", "02-path", "03-spiral", "04-two-branches", "05-glued-edges"};

std::string galleryPath(const std::string& name) { return std::string(QUORLIN_GALLERY_DIR) + "/" + name + ".json"; }

class SheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.path.empty());
        folder = scratch.path;
    }

    CutEngine developed(const std::string& name) {
        CutEngine engine;
        std::string message;
        EXPECT_TRUE(loadCutFile(galleryPath(name), engine, message)) << message;
        std::streambuf* saved = std::cout.rdbuf(nullptr);
        engine.buildDevelopment();
        std::cout.rdbuf(saved);
        return engine;
    }

    std::string write(const CutEngine& engine, SheetKind kind, const SheetOptions& options, const std::string& name) {
        const std::string path = folder + "/" + name;
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::string problem;
        EXPECT_TRUE(writeSheet(engine, kind, options, sheetFormatOf(path), file, problem)) << problem;
        std::fclose(file);
        return path;
    }

    // The sheet rendered back at kDpi by the real renderer of its format.
    cairo_surface_t* render(const std::string& path) {
        const std::string png = path + ".render.png";
        const std::string command =
            sheetFormatOf(path) == SheetFormat::pdf
                ? "pdftoppm -r " + std::to_string(int(kDpi)) + " -png -singlefile " + path + " " + path + ".render"
                : "rsvg-convert -d " + std::to_string(int(kDpi)) + " -p " + std::to_string(int(kDpi)) +
                      " -b white -o " + png + " " + path;
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return cairo_image_surface_create_from_png(png.c_str());
    }

    ScratchFolder scratch{"quorlin-sheet"};
    std::string folder;
};

struct Pixels {
    cairo_surface_t* surface;
    int width, height, stride;
    const unsigned char* data;
    explicit Pixels(cairo_surface_t* s)
        : surface(s), width(cairo_image_surface_get_width(s)), height(cairo_image_surface_get_height(s)),
          stride(cairo_image_surface_get_stride(s)), data(cairo_image_surface_get_data(s)) {}
    ~Pixels() { cairo_surface_destroy(surface); }
    // Red, green, blue of pixel (x, y); the renderers give opaque pixels.
    int red(int x, int y) const { return data[y * stride + 4 * x + 2]; }
    int green(int x, int y) const { return data[y * stride + 4 * x + 1]; }
    int blue(int x, int y) const { return data[y * stride + 4 * x]; }
    bool white(int x, int y) const { return red(x, y) > 245 && green(x, y) > 245 && blue(x, y) > 245; }
    // Fold lines are blue, glue tabs a light straw colour.
    bool fold(int x, int y) const { return blue(x, y) > red(x, y) + 40; }
    bool tab(int x, int y) const { return red(x, y) > 225 && blue(x, y) < red(x, y) - 25; }
    bool neutral(int x, int y) const {
        return std::abs(red(x, y) - green(x, y)) < 12 && std::abs(green(x, y) - blue(x, y)) < 12;
    }
    int level(int x, int y) const { return (red(x, y) + green(x, y) + blue(x, y)) / 3; }
    // The piece's light grey fill, away from its outline.
    bool greyFill(int x, int y) const { return neutral(x, y) && std::abs(level(x, y) - kGrey) < 8; }
    static constexpr int kGrey = 217;
};

// The piece's area above the legend band: grey fill pixels by how much grey covers them, the
// fold lines inside it whole, and the dark pixels of its cut outline, which runs along its
// edge, half.
double pieceAreaMm2(const Pixels& p) {
    const int bottom = p.height - static_cast<int>(30.0 * kPxPerMm);
    double count = 0;
    for (int y = 0; y < bottom; ++y) {
        for (int x = 0; x < p.width; ++x) {
            if (p.fold(x, y))
                count += 1.0;
            else if (p.neutral(x, y) && p.level(x, y) >= Pixels::kGrey)
                count += (255.0 - p.level(x, y)) / (255.0 - Pixels::kGrey);
            else if (p.neutral(x, y))
                count += 0.5;
        }
    }
    return count / (kPxPerMm * kPxPerMm);
}

TEST_F(SheetTest, GreyAreaIsFourFacesAtRealSizeInPdfAndSvg) {
    SheetOptions options;
    options.texture = false;
    options.tabs = false;
    options.edgeMm = 50.0;
    const double faces = std::sqrt(3.0) * options.edgeMm * options.edgeMm;
    for (const char* name : kGallery) {
        const CutEngine engine = developed(name);
        for (const char* ending : {".pdf", ".svg"}) {
            const Pixels p(render(write(engine, SheetKind::net, options, std::string(name) + ending)));
            ASSERT_GT(p.width, 0);
            const double ratio = pieceAreaMm2(p) / faces;
            EXPECT_NEAR(ratio, 1.0, 0.02) << name << ending << ": " << ratio;
        }
    }
}

TEST_F(SheetTest, FoldLinesLieInsideThePiece) {
    SheetOptions options;
    options.texture = false;
    options.tabs = false;
    for (const char* name : kGallery) {
        const Pixels p(render(write(developed(name), SheetKind::net, options, std::string(name) + ".pdf")));
        long folds = 0, outside = 0;
        const int reach = static_cast<int>(1.0 * kPxPerMm);
        for (int y = reach; y < p.height - reach; ++y) {
            for (int x = reach; x < p.width - reach; ++x) {
                if (!p.fold(x, y)) continue;
                ++folds;
                // Inside: piece on every side, a little way off the line.
                // Outside: white on both sides across or along.
                outside += (p.white(x - reach, y) && p.white(x + reach, y)) ||
                           (p.white(x, y - reach) && p.white(x, y + reach));
            }
        }
        EXPECT_GT(folds, 200) << name;
        EXPECT_LT(outside, folds / 100) << name << ": " << outside << " of " << folds;
    }
}

TEST_F(SheetTest, TabsLieOutsideThePiece) {
    SheetOptions bare;
    bare.texture = false;
    bare.tabs = false;
    bare.edgeMm = 40.0;  // every net fits unscaled, with its tabs or without
    SheetOptions tabbed = bare;
    tabbed.tabs = true;
    long tabsSeen = 0;
    for (const char* name : kGallery) {
        const CutEngine engine = developed(name);
        const Pixels without(render(write(engine, SheetKind::net, bare, std::string(name) + "-bare.pdf")));
        const Pixels with(render(write(engine, SheetKind::net, tabbed, std::string(name) + "-tabs.svg")));
        ASSERT_EQ(without.width, with.width);
        long onPiece = 0, tabs = 0;
        for (int y = 0; y < with.height; ++y) {
            for (int x = 0; x < with.width; ++x) {
                if (!with.tab(x, y)) continue;
                ++tabs;
                onPiece += without.greyFill(x, y);
            }
        }
        tabsSeen += tabs;
        EXPECT_LT(onPiece, tabs / 200) << name << ": " << onPiece << " of " << tabs;
    }
    EXPECT_GT(tabsSeen, 10000);
}

TEST_F(SheetTest, MiddleOfTheTilingSheetHasNoGap) {
    for (const char* name : kGallery) {
        // The face picture on one of them: copies drawn with it cost much more to render.
        const bool texture = std::string(name) == "04-two-branches";
        SheetOptions options;
        options.texture = texture;
        options.picturePath = std::string(QUORLIN_GALLERY_DIR) + "/../tex1.png";
        options.edgeMm = 40.0;
        {
            const Pixels p(render(write(developed(name), SheetKind::tiling, options, std::string(name) + ".pdf")));
            long gaps = 0;
            for (int y = p.height * 3 / 10; y < p.height * 7 / 10; ++y)
                for (int x = p.width * 3 / 10; x < p.width * 7 / 10; ++x) gaps += p.white(x, y);
            EXPECT_EQ(gaps, 0) << name << (texture ? " with the picture" : "");
        }
    }
}

// Runs the program with these arguments in `folder`; its exit status, output and errors.
struct ProgramRun {
    int status;
    std::string out, err;
};

ProgramRun runProgram(const std::string& folder, const std::string& arguments) {
    const std::string command = "cd " + folder + " && env -u DISPLAY " + QUORLIN_BINARY + " " + arguments +
                                " > out.txt 2> err.txt";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readTextFile(folder + "/out.txt"), readTextFile(folder + "/err.txt")};
}

TEST_F(SheetTest, CommandLineWritesWithoutADisplayAndPrintsAtTheStatedScale) {
    const ProgramRun net = runProgram(folder, "--export-net net.pdf " + galleryPath("02-path"));
    EXPECT_EQ(net.status, 0) << net.err;
    EXPECT_NE(net.out.find("wrote " + folder + "/net.pdf\n"), std::string::npos);
    std::system(("pdfinfo " + folder + "/net.pdf > " + folder + "/info.txt").c_str());
    EXPECT_NE(readTextFile(folder + "/info.txt").find("595.276 x 841.89 pts (A4)"), std::string::npos);
    std::system(("pdftotext " + folder + "/net.pdf " + folder + "/net.txt").c_str());
    EXPECT_NE(readTextFile(folder + "/net.txt").find("One face edge: 60 mm (real size"), std::string::npos);

    const ProgramRun big = runProgram(folder, "--export-net big.svg --edge-mm 300 --page letter " + galleryPath("01-star"));
    EXPECT_EQ(big.status, 0) << big.err;
    EXPECT_NE(readTextFile(folder + "/big.svg").find("279.4"), std::string::npos);  // letter, in mm
    const ProgramRun tiling = runProgram(folder, "--export-tiling tiling.png --no-texture " + galleryPath("03-spiral"));
    EXPECT_EQ(tiling.status, 0) << tiling.err;
    EXPECT_EQ(readTextFile(folder + "/tiling.png").compare(1, 3, "PNG"), 0);
}

TEST_F(SheetTest, CommandLineRefusesBadInputWithStatusOne) {
    std::ofstream(folder + "/notjson.json") << "hello";
    std::ofstream(folder + "/incomplete.json") << R"({"format": "quorlin-cut", "version": 1, "strokes": [
        [[1, 1], [0.4, 0.4], [0, 0]]]})";
    std::ofstream(folder + "/truncated.json") << R"({"format": "quorlin-cut", "version": 1, "strokes": [[[1, 1], [0.4)";
    const struct {
        const char* arguments;
        const char* says;
    } cases[] = {
        {"--export-net out.pdf missing.json", "cut file 'missing.json': it cannot be opened"},
        {"--export-net out.pdf notjson.json", "cut file 'notjson.json': it is not JSON"},
        {"--export-net out.pdf truncated.json", "cut file 'truncated.json': it is not JSON"},
        {"--export-tiling out.pdf incomplete.json", "cut file 'incomplete.json': the cut is not complete"},
        {"--export-net out.txt notjson.json", "out.txt: the output must end in .pdf, .svg or .png"},
        {"--export-net out.pdf notjson.json --edge-mm 0", "--edge-mm needs a length"},
        {"--export-net out.pdf notjson.json --page a3", "--page needs a4 or letter"},
        {"--export-net out.pdf notjson.json --colour", "unknown option --colour"},
        {"--export-net out.pdf", "usage: quorlin --export-net"},
        {"missing.json", "quorlin: cut file 'missing.json': it cannot be opened: No such file or directory"},
        {"notjson.json", "quorlin: cut file 'notjson.json': it is not JSON"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = runProgram(folder, c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments << "\n" << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.arguments << "\n" << run.err;
        EXPECT_FALSE(std::ifstream(folder + "/out.pdf").good()) << c.arguments;
    }
    // Into a folder that cannot be written: said, and nothing left behind.
    const ProgramRun run = runProgram(folder, "--export-net /proc/quorlin-net.pdf " + galleryPath("01-star"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("quorlin: could not write /proc/quorlin-net.pdf"), std::string::npos) << run.err;
}

}  // namespace
