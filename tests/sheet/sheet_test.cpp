// Printed sheets: drawn by cairo, rendered back by poppler (PDF) and librsvg (SVG), judged by
// their pixels.
#include "sheet/sheet.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include "engine/solid.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstdlib>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/cut_file.h"
#include "sheet/sheet_svg.h"
#include "tests/common/console_capture.h"
#include "tests/common/test_files.h"
#include "spread/development.h"

namespace {

const double kDpi = 100.0;
const double kPxPerMm = kDpi / 25.4;
const char* const kGallery[] = {"01-star", "02-path", "03-spiral", "04-two-branches", "05-glued-edges"};

std::string galleryPath(const std::string& name) { return std::string(QUORLIN_GALLERY_DIR) + "/" + name + ".json"; }

bool inGallery(const std::string& name) {
    return std::find(std::begin(kGallery), std::end(kGallery), name) != std::end(kGallery);
}

// The gallery's cuts, the engine's regression cuts and cuts drawn with a wobbling hand, by name
// and path: nets of many shapes.
std::vector<std::pair<std::string, std::string>> manyCuts() {
    std::vector<std::pair<std::string, std::string>> cuts;
    for (const char* name : kGallery) cuts.push_back({name, galleryPath(name)});
    std::vector<std::filesystem::path> fixtures;
    for (const char* folder : {QUORLIN_CUT_FIXTURE_DIR, QUORLIN_SHEET_FIXTURE_DIR})
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".json") fixtures.push_back(entry.path());
    std::sort(fixtures.begin(), fixtures.end());
    for (const auto& path : fixtures) cuts.push_back({path.stem().string(), path.string()});
    return cuts;
}

class SheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.path.empty());
        folder = scratch.path;
    }

    CutEngine developed(const std::string& name) { return developedFile(galleryPath(name)); }

    CutEngine developedFile(const std::string& path) {
        CutEngine engine;
        std::string message;
        EXPECT_TRUE(loadCutFile(path, engine, message)) << message;
        ConsoleCapture quiet;
        buildDevelopment(engine);
        return engine;
    }

    std::string write(const CutEngine& engine, SheetKind kind, const SheetOptions& options, const std::string& name) {
        const std::string path = folder + "/" + name;
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::string problem;
        // A name ending in .page.svg: the program's own SVG painter, the page's print.
        const bool ownSvg = path.size() > 9 && path.compare(path.size() - 9, 9, ".page.svg") == 0;
        EXPECT_TRUE(ownSvg ? writeSheetSvg(currentDevelopment(engine), kind, options, file, problem)
                           : writeSheet(currentDevelopment(engine), kind, options, sheetFormatOf(path), file, problem))
            << problem;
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
        for (const char* ending : {".pdf", ".svg", ".page.svg"}) {
            const Pixels p(render(write(engine, SheetKind::net, options, std::string(name) + ending)));
            ASSERT_GT(p.width, 0);
            const double ratio = pieceAreaMm2(p) / faces;
            EXPECT_NEAR(ratio, 1.0, 0.02) << name << ending << ": " << ratio;
        }
    }
}

// Other shapes: --edge-mm is the longest edge, and the grey is four faces of that shape.
TEST_F(SheetTest, ShapedNetAreaIsFourFacesOfTheShapeAtRealSize) {
    const double shapes[][3] = {{1, 1, 2.2}, {1, 2, 3}};
    for (const auto& shape : shapes) {
        SheetOptions options;
        options.texture = false;
        options.tabs = false;
        options.edgeMm = 50.0;
        for (int k = 0; k < 3; ++k) options.shape[k] = shape[k];
        const Solid solid = shapedSolid(shape[0], shape[1], shape[2]);
        const Vec3d* v = solid.vertices;
        const Vec3d n = cross(sub(v[1], v[0]), sub(v[2], v[0]));
        const double longest = std::max({edgeLength(solid, 0, 1), edgeLength(solid, 0, 2), edgeLength(solid, 1, 2)});
        const double mm = options.edgeMm / longest;
        const double faces = 4 * 0.5 * std::sqrt(dot(n, n)) * mm * mm;
        for (const char* name : {kGallery[0], kGallery[2]}) {
            const CutEngine engine = developed(name);
            for (const char* ending : {".pdf", ".svg"}) {
                const Pixels p(render(write(engine, SheetKind::net, options, std::string("shaped-") + name + ending)));
                ASSERT_GT(p.width, 0);
                const double ratio = pieceAreaMm2(p) / faces;
                EXPECT_NEAR(ratio, 1.0, 0.02) << name << ending << " shape " << shape[0] << ":" << shape[1] << ":"
                                              << shape[2] << ": " << ratio;
            }
        }
    }
}

TEST_F(SheetTest, FoldLinesLieInsideThePiece) {
    SheetOptions options;
    options.texture = false;
    options.tabs = false;
    for (const std::string name : kGallery) {
      for (const char* ending : {".pdf", ".page.svg"}) {
        const Pixels p(render(write(developed(name), SheetKind::net, options, name + ending)));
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
        EXPECT_GT(folds, 200) << name << ending;
        EXPECT_LT(outside, folds / 100) << name << ending << ": " << outside << " of " << folds;
      }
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
      for (const char* ending : {"-tabs.svg", "-tabs.page.svg"}) {
        const Pixels with(render(write(engine, SheetKind::net, tabbed, std::string(name) + ending)));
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
        EXPECT_LT(onPiece, tabs / 200) << name << ending << ": " << onPiece << " of " << tabs;
      }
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
        for (const char* ending : {".pdf", ".page.svg"}) {
            const Pixels p(render(write(developed(name), SheetKind::tiling, options, std::string(name) + ending)));
            long gaps = 0;
            for (int y = p.height * 3 / 10; y < p.height * 7 / 10; ++y)
                for (int x = p.width * 3 / 10; x < p.width * 7 / 10; ++x) gaps += p.white(x, y);
            EXPECT_EQ(gaps, 0) << name << ending << (texture ? " with the picture" : "");
        }
    }
}

// Pixels where a dark line runs with `left` on one side and `right` on the other, `reach`
// pixels off, across or along.
template <typename Left, typename Right>
long darkBetween(const Pixels& p, int reach, Left left, Right right) {
    long count = 0;
    for (int y = reach + 1; y < p.height - reach - 1; ++y) {
        for (int x = reach + 1; x < p.width - reach - 1; ++x) {
            if (!p.neutral(x, y) || p.level(x, y) > 110) continue;
            count += (left(x - reach, y) && right(x + reach, y)) || (right(x - reach, y) && left(x + reach, y)) ||
                     (left(x, y - reach) && right(x, y + reach)) || (right(x, y - reach) && left(x, y + reach));
        }
    }
    return count;
}

TEST_F(SheetTest, EveryGalleryNetPrintsAtRealSizeAtTheDefaultEdge) {
    SheetOptions options;
    options.texture = false;
    options.tabs = false;
    const double faces = std::sqrt(3.0) * kNetEdgeMm * kNetEdgeMm;
    for (const char* name : kGallery) {
        const std::string pdf = write(developed(name), SheetKind::net, options, std::string(name) + ".pdf");
        std::system(("pdftotext " + pdf + " " + pdf + ".txt").c_str());
        EXPECT_NE(readTextFile(pdf + ".txt").find("One face edge: 60 mm (real size"), std::string::npos) << name;
        const Pixels p(render(pdf));
        EXPECT_NEAR(pieceAreaMm2(p) / faces, 1.0, 0.02) << name;
    }
}

TEST_F(SheetTest, TabsAreHingedOnFoldLinesAndNeverCrossACutLine) {
    SheetOptions options;
    options.texture = false;
    for (const auto& [name, path] : manyCuts()) {
        const Pixels p(render(write(developedFile(path), SheetKind::net, options, name + ".pdf")));
        const auto tab = [&](int x, int y) { return p.tab(x, y); };
        // Two pixels of grey, not the grey edge of a dark line on white.
        const auto piece = [&](int x, int y) {
            return p.greyFill(x, y) && p.greyFill(x + 1, y) && p.greyFill(x - 1, y) && p.greyFill(x, y + 1) &&
                   p.greyFill(x, y - 1);
        };
        long hinges = 0;
        for (int y = 3; y < p.height - 3; ++y)
            for (int x = 3; x < p.width - 3; ++x)
                hinges += p.fold(x, y) && ((tab(x - 2, y) && piece(x + 2, y)) || (piece(x - 2, y) && tab(x + 2, y)) ||
                                           (tab(x, y - 2) && piece(x, y + 2)) || (piece(x, y - 2) && tab(x, y + 2)));
        // A hinge is dashed: no dark line between a tab and the piece.
        EXPECT_GT(hinges, 100) << name;
        EXPECT_LT(darkBetween(p, 2, tab, piece), hinges / 50) << name << " of " << hinges;
        // A dark line with tab on both sides: two tabs overlap, or one overlaps itself.
        EXPECT_LT(darkBetween(p, 2, tab, tab), 10) << name;
    }
}

// Words of the PDF with their boxes in points, from poppler's text extraction.
struct Word {
    double x0, y0, x1, y1;
    std::string text;
};

std::vector<Word> wordsOf(const std::string& pdf) {
    std::system(("pdftotext -bbox " + pdf + " " + pdf + ".html").c_str());
    std::istringstream in(readTextFile(pdf + ".html"));
    std::vector<Word> words;
    std::string line;
    while (std::getline(in, line)) {
        Word w;
        char text[256] = {};
        if (std::sscanf(line.c_str(), " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">%255[^<]", &w.x0,
                        &w.y0, &w.x1, &w.y1, text) == 5) {
            w.text = text;
            words.push_back(w);
        }
    }
    return words;
}

TEST_F(SheetTest, GluedEdgesCarryTheSameLabelInPairsOnThePiece) {
    SheetOptions options;
    options.texture = false;
    options.tabs = false;
    for (const auto& [name, path] : manyCuts()) {
        const std::string pdf = write(developedFile(path), SheetKind::net, options, name + ".pdf");
        const Pixels p(render(pdf));
        std::map<std::string, int> labels;
        for (const Word& w : wordsOf(pdf)) {
            if (w.text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos) continue;
            ++labels[w.text];
            // On the piece: its box, in pixels, is not white. (Some regression cuts leave slivers
            // of the piece narrower than a letter; the gallery's do not.)
            if (!inGallery(name)) continue;
            const double toPixels = kDpi / 72.0;
            long pixels = 0, white = 0;
            for (int y = int(w.y0 * toPixels); y <= int(w.y1 * toPixels); ++y)
                for (int x = int(w.x0 * toPixels); x <= int(w.x1 * toPixels); ++x, ++pixels) white += p.white(x, y);
            EXPECT_LT(white, pixels / 10) << name << " label " << w.text;
        }
        EXPECT_GE(labels.size(), 2u) << name;
        for (const auto& [text, count] : labels) EXPECT_EQ(count, 2) << name << " label " << text;
    }
}

// Copies of the piece wholly on the tiling sheet: areas enclosed by dark lines whose size is
// the piece's, four faces at `edgeMm`. Each area takes the line pixels beside it, about half of
// the line between two copies.
int wholeCopies(const Pixels& p, double pxPerMm, double edgeMm) {
    const double copy = std::sqrt(3.0) * edgeMm * edgeMm * pxPerMm * pxPerMm;
    const auto dark = [&](int x, int y) { return p.level(x, y) < 90; };
    std::vector<int> owner(size_t(p.width) * p.height, -1);
    int copies = 0, area = 0;
    for (int y0 = 0; y0 < p.height; ++y0) {
        for (int x0 = 0; x0 < p.width; ++x0) {
            if (owner[size_t(y0) * p.width + x0] >= 0 || dark(x0, y0) || p.white(x0, y0)) continue;
            const int id = area++;
            long pixels = 0;
            std::vector<std::pair<int, int>> stack{{x0, y0}};
            owner[size_t(y0) * p.width + x0] = id;
            while (!stack.empty()) {
                const auto [x, y] = stack.back();
                stack.pop_back();
                ++pixels;
                const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
                for (const auto& [u, v] : next) {
                    if (u < 0 || v < 0 || u >= p.width || v >= p.height) continue;
                    int& o = owner[size_t(v) * p.width + u];
                    if (o == id || p.white(u, v)) continue;
                    if (dark(u, v)) {
                        pixels += o != id;
                        o = id;
                    } else if (o < 0) {
                        o = id;
                        stack.push_back({u, v});
                    }
                }
            }
            copies += std::fabs(pixels / copy - 1.0) < 0.04;
        }
    }
    return copies;
}

TEST_F(SheetTest, TilingSheetExplainsItselfAndShowsADozenWholeCopies) {
    SheetOptions options;
    options.texture = false;
    const double dpi = 150.0;
    for (const char* name : kGallery) {
        const std::string pdf = write(developed(name), SheetKind::tiling, options, std::string(name) + ".pdf");
        std::system(("pdftotext " + pdf + " " + pdf + ".txt").c_str());
        const std::string text = readTextFile(pdf + ".txt");
        EXPECT_NE(text.find("The development tiles the plane"), std::string::npos) << name;
        EXPECT_NE(text.find("One face edge: 30 mm"), std::string::npos) << name;
        EXPECT_NE(text.find("one outlined in bold"), std::string::npos) << name;
        std::system(("pdftoppm -r 150 -png -singlefile " + pdf + " " + pdf + ".150").c_str());
        const Pixels p(cairo_image_surface_create_from_png((pdf + ".150.png").c_str()));
        ASSERT_GT(p.width, 0);
        EXPECT_GE(wholeCopies(p, dpi / 25.4, kTilingEdgeMm), 12) << name;
        // One copy outlined heavily: dark a millimetre across.
        long heavy = 0;
        for (int y = 3; y < p.height - 3; ++y)
            for (int x = 3; x < p.width - 3; ++x) {
                bool dark = true;
                for (int d = -3; d <= 3 && dark; ++d) dark = p.level(x + d, y) < 90 && p.level(x, y + d) < 90;
                heavy += dark;
            }
        EXPECT_GT(heavy, 100) << name;
    }
}

}  // namespace
