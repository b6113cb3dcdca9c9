// The export command line with good and bad input: sheets written without a display at the
// stated scale, and every refusal one line with status 1 and nothing written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/app/quorlin_run.h"
#include "tests/common/test_files.h"

namespace {

// Four exports share one scratch folder, and every run is given the same "-u DISPLAY" argument.
// The first run gives no scale or page options, so the pdfinfo and pdftotext checks below pin what
// that run produces: an A4 page and a 60 mm face edge.
TEST(ExportCommand, WritesWithoutADisplayAndPrintsAtTheStatedScale) {
    const ScratchFolder scratch("quorlin-export");
    ASSERT_FALSE(scratch.path.empty());
    const std::string& folder = scratch.path;
    const Outcome net = runQuorlin(scratch, "-u DISPLAY", "--export-net net.pdf " + galleryCut("02-path"));
    EXPECT_EQ(net.status, 0) << net.err;
    // The expected line joins the scratch folder to "net.pdf", so the relative output name must be
    // reported as a full path inside that folder, followed by a newline.
    EXPECT_NE(net.out.find("wrote " + folder + "/net.pdf\n"), std::string::npos);
    // The status that std::system returns is ignored. If pdfinfo is absent or fails, info.txt
    // lacks the page line, and the check below fails instead.
    std::system(("pdfinfo " + folder + "/net.pdf > " + folder + "/info.txt").c_str());
    // A4 is 210 x 297 mm, which is 595.276 x 841.89 points at 72 points to the inch (210 / 25.4 *
    // 72 = 595.276).
    EXPECT_NE(readTextFile(folder + "/info.txt").find("595.276 x 841.89 pts (A4)"), std::string::npos);
    std::system(("pdftotext " + folder + "/net.pdf " + folder + "/net.txt").c_str());
    EXPECT_NE(readTextFile(folder + "/net.txt").find("One face edge: 60 mm (real size"), std::string::npos);

    // The options come after the output name and before the cut file, so they are accepted in that
    // position.
    const Outcome big = runQuorlin(scratch, "-u DISPLAY", "--export-net big.svg --edge-mm 300 --page letter " + galleryCut("01-star"));
    EXPECT_EQ(big.status, 0) << big.err;
    // 279.4 is the letter page's 11 inch height in millimetres (11 * 25.4). It only has to occur
    // somewhere in the SVG text.
    EXPECT_NE(readTextFile(folder + "/big.svg").find("279.4"), std::string::npos);  // letter, in mm
    const Outcome tiling = runQuorlin(scratch, "-u DISPLAY", "--export-tiling tiling.png --no-texture " + galleryCut("03-spiral"));
    EXPECT_EQ(tiling.status, 0) << tiling.err;
    // A PNG file starts with one byte and then the letters "PNG", so characters 1 to 3 are
    // compared. An empty file makes compare throw std::out_of_range, which gtest reports as a
    // failure.
    EXPECT_EQ(readTextFile(folder + "/tiling.png").compare(1, 3, "PNG"), 0);
    // The same spiral cut is exported again, as a PDF with an explicit 45 mm edge, so the tiling
    // sheet's printed note must follow --edge-mm.
    const Outcome given = runQuorlin(scratch, "-u DISPLAY", "--export-tiling tiling.pdf --edge-mm 45 " + galleryCut("03-spiral"));
    EXPECT_EQ(given.status, 0) << given.err;
    std::system(("pdftotext " + folder + "/tiling.pdf " + folder + "/tiling.txt").c_str());
    EXPECT_NE(readTextFile(folder + "/tiling.txt").find("One face edge: 45 mm"), std::string::npos);
}

TEST(ExportCommand, RefusesBadInputWithStatusOne) {
    const ScratchFolder scratch("quorlin-export-refused");
    ASSERT_FALSE(scratch.path.empty());
    const std::string& folder = scratch.path;
    // The temporary ofstream is flushed and closed at the end of this full expression, so the file
    // is complete before any run reads it.
    std::ofstream(folder + "/notjson.json") << "hello";
    // This is well-formed JSON in the cut format but holds a single stroke. The table expects it
    // to be refused as an incomplete cut, not as bad JSON.
    std::ofstream(folder + "/incomplete.json") << R"({"format": "quorlin-cut", "version": 1, "strokes": [
        [[1, 1], [0.4, 0.4], [0, 0]]]})";
    // The text breaks off in the middle of a number, and it must be reported exactly like text
    // that is not JSON at all.
    std::ofstream(folder + "/truncated.json") << R"({"format": "quorlin-cut", "version": 1, "strokes": [[[1, 1], [0.4)";
    // arguments is the command text for one run; says is a fragment that must occur in standard
    // error.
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
    // The last two cases give only a cut file, with no export option. They still fail with status
    // 1, carry the "quorlin:" prefix, and the missing file's message ends with the system's "No
    // such file or directory".
    for (const auto& c : cases) {
        const Outcome run = runQuorlin(scratch, "-u DISPLAY", c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments << "\n" << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.arguments << "\n" << run.err;
        // Only out.pdf is looked for. An ifstream is not good() when the file cannot be opened.
        EXPECT_FALSE(std::ifstream(folder + "/out.pdf").good()) << c.arguments;
    }
    // Into a folder that cannot be written: said, and nothing left behind.
    const Outcome run = runQuorlin(scratch, "-u DISPLAY", "--export-net /proc/quorlin-net.pdf " + galleryCut("01-star"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("quorlin: could not write /proc/quorlin-net.pdf"), std::string::npos) << run.err;
}

}  // namespace
