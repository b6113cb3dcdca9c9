// Cut files: what is saved loads back as the same strokes and the same console report, and
// bad files are refused with a message, leaving the engine as it was.
#include "engine/cut_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "tests/spread/user_cuts.h"
#include "spread/development.h"

namespace {

// QUORLIN_CUT_SEED runs one seed instead of these, QUORLIN_CUT_CUTS sets the cuts per seed.
const uint32_t kSeeds[] = {20261216, 7, 4};
// Cuts drawn per seed unless the environment says otherwise.
const int kCutCount = 60;

std::vector<uint32_t> seeds() {
    const char* text = std::getenv("QUORLIN_CUT_SEED");
    // strtoul yields 0 for text that does not start with digits, so such a value runs seed 0.
    if (text) return {static_cast<uint32_t>(std::strtoul(text, nullptr, 10))};
    return {std::begin(kSeeds), std::end(kSeeds)};
}

int cutsPerSeed() {
    const char* text = std::getenv("QUORLIN_CUT_CUTS");
    // A zero, negative or unparsable count falls back to the default.
    const int n = text ? std::atoi(text) : kCutCount;
    return n > 0 ? n : kCutCount;
}

// buildDevelopment writes its report to the console; capturing it gives a text that two engines
// can be compared by.
std::string developmentReport(CutEngine& engine) {
    ConsoleCapture capture;
    buildDevelopment(engine);
    return capture.text();
}

// Saves the engine's cut, loads it and checks that it comes back exactly, with the same report.
void expectRoundTrip(CutEngine& drawn, const std::string& where) {
    const std::string text = cutFileText(drawn);
    CutEngine loaded;
    std::string problem;
    ASSERT_TRUE(loadCutText(text, loaded, problem)) << where << ": " << problem << "\n" << text;
    // Saving the loaded engine must give the same text byte for byte, so a saved file is a fixed
    // point of load and save.
    ASSERT_EQ(cutFileText(loaded), text) << where;
    EXPECT_EQ(developmentReport(loaded), developmentReport(drawn)) << where;
    std::string linked;
    // The link form must decode back to exactly the saved file text.
    ASSERT_TRUE(cutTextOfLink(cutLinkText(drawn), linked, problem)) << where << ": " << problem;
    EXPECT_EQ(linked, text) << where;
}

// The strokes of a cut file's text as written, without the version and the meetings.
std::string strokesPart(const std::string& text) {
    const size_t from = text.find("\"strokes\"");
    const size_t meetings = text.find(",\n\"meetings\"");
    // size() - 2 relies on the text having at least two characters, which every saved file has.
    const size_t to = meetings == std::string::npos ? text.size() - 2 : meetings;
    return from == std::string::npos || to < from ? text : text.substr(from, to - from);
}

// Random cuts per seed: each one drawn must save and load exactly. Enough of them must draw
// successfully and enough must contain branch nodes for the run to count.
TEST(CutFile, RandomCutsComeBackAsTheSameStrokesAndReport) {
    const int cuts = cutsPerSeed();
    for (const uint32_t seed : seeds()) {
        std::mt19937 rng(seed);
        int checked = 0;
        int branched = 0;
        for (int c = 0; c < cuts; ++c) {
            CutEngine drawn;
            // An empty result means no cut was drawn; such a cut is skipped and not counted.
            if (drawRandomCut(drawn, rng).empty()) continue;
            expectRoundTrip(drawn, "seed " + std::to_string(seed) + ", cut " + std::to_string(c));
            // An ASSERT failing inside expectRoundTrip returns only from that helper, so the test
            // checks for it here and stops.
            if (testing::Test::HasFatalFailure()) return;
            ++checked;
            branched += drawn.branchCount > 0;
        }
        std::printf("seed %u: %d cuts saved and loaded exactly, %d with branch nodes\n", seed, checked, branched);
        // More than 80% of the attempts must give a cut; with the default 60 cuts that means more
        // than 48.
        EXPECT_GT(checked, cuts * 8 / 10);
        // More than a fifth of the checked cuts must contain branch nodes, so the branch-node form
        // of the file is exercised.
        EXPECT_GT(branched, checked / 5);
    }
}

// Every regression cut (tests/engine/cut_fixtures, README.md there says what each caught)
// loads as written and comes back exactly, with the same report.
TEST(CutFile, EveryCutFixtureComesBackExactly) {
    // The fixture directory comes from the build. An empty directory would otherwise pass without
    // checking anything.
    const std::vector<std::string> paths = filesEndingIn(QUORLIN_CUT_FIXTURE_DIR, ".json");
    ASSERT_FALSE(paths.empty()) << QUORLIN_CUT_FIXTURE_DIR;
    for (const std::string& path : paths) {
        CutEngine engine;
        std::string message;
        ASSERT_TRUE(loadCutFile(path, engine, message)) << message;
        // A version 1 fixture with branch nodes is saved again as version 2, with its meetings.
        const std::string saved = cutFileText(engine);
        // The strokes in the saved file must read exactly as in the fixture, so loading keeps
        // every point as written.
        EXPECT_EQ(strokesPart(saved), strokesPart(readTextFile(path))) << path;
        // Version 2 is written exactly when the engine has branch nodes.
        EXPECT_EQ(saved.find("\"version\": 2") != std::string::npos, engine.branchCount > 0) << saved;
        expectRoundTrip(engine, path);
    }
}

// Pins the exact text for an empty engine and for one stroke. The coordinates are binary
// fractions, so they print exactly.
TEST(CutFile, TextHasTheAgreedShape) {
    CutEngine engine;
    EXPECT_EQ(cutFileText(engine), "{\"format\": \"quorlin-cut\", \"version\": 1, \"strokes\": []}\n");
    engine.addStrokePoint({0.0, 0.0});
    engine.addStrokePoint({0.5, 0.25});
    engine.addStrokePoint({0.75, 0.125});
    engine.addStrokePoint({0.9375, 0.03125});
    // The release at (0.9375, 0.03125) is accepted, and the saved stroke then ends at [1.0,0.0], a
    // point the engine added itself.
    ASSERT_EQ(engine.finishStroke(), 1);
    const std::string text = cutFileText(engine);
    // rfind with start position 0 can only match at the beginning, so this checks that the text
    // starts with the given prefix.
    EXPECT_EQ(text.rfind("{\"format\": \"quorlin-cut\", \"version\": 1, \"strokes\": [\n"
                         "  [[0.0,0.0],[0.5,0.25],[0.75,0.125],[0.9375,0.03125],[1.0,0.0]",
                         0),
              0u)
        << text;
    EXPECT_EQ(text.substr(text.size() - 5), "]\n]}\n");
}

// The solid's shape: written for another shape only, read back; a file without it names none
// (the regular solid); a bad one is refused.
TEST(CutFile, ShapeIsWrittenReadAndChecked) {
    CutEngine engine;
    engine.addStrokePoint({0.0, 0.0});
    engine.addStrokePoint({0.5, 0.25});
    engine.addStrokePoint({1.0, 0.0});
    ASSERT_EQ(engine.finishStroke(), 1);
    // Writing the regular shape must give the same text as writing no shape.
    const double regular[3] = {1, 1, 1}, tall[3] = {1, 1, 2.2};
    EXPECT_EQ(cutFileText(engine, regular), cutFileText(engine));
    const std::string text = cutFileText(engine, tall);
    EXPECT_NE(text.find("\"shape\": [1.0,1.0,2.2]"), std::string::npos) << text;
    CutEngine back;
    std::string problem;
    // Starts at zeros so the check shows the shape was actually read from the file.
    double shape[3] = {0, 0, 0};
    ASSERT_TRUE(loadCutText(text, back, problem, shape)) << problem;
    EXPECT_EQ(shape[2], 2.2);
    EXPECT_EQ(back.strokes.size(), 1u);
    // A file without a shape field leaves the array untouched, here zero.
    double none[3] = {0, 0, 0};
    ASSERT_TRUE(loadCutText(cutFileText(engine), back, problem, none)) << problem;
    EXPECT_EQ(none[0], 0.0);
    // Bad shapes: too few entries, a zero, a negative, an out-of-range value, a string, and a
    // non-number entry; each message must mention the shape.
    for (const char* bad : {"[1, 1]", "[1, 0, 1]", "[1, -1, 1]", "[1, 1, 9]", "\"1:1:2\"", "[1, \"a\", 1]"}) {
        const std::string broken = R"({"format": "quorlin-cut", "version": 1, "strokes": [], "shape": )" +
                                   std::string(bad) + "}";
        CutEngine untouched;
        EXPECT_FALSE(loadCutText(broken, untouched, problem)) << bad;
        EXPECT_NE(problem.find("shape"), std::string::npos) << problem;
    }
}

TEST(CutFile, LooselyWrittenStrokesAreDrawnWithTheirCrossings) {
    // A star from vertex 3 written by hand: the capture adds the edge crossings itself.
    const std::string text = R"({"format": "quorlin-cut", "version": 1, "strokes": [
        [[1, 1], [0.4, 0.4], [0, 0]],
        [[1, 1], [0.6, 0.6], [1, 0]],
        [[1, 1], [0.3, 0.9], [0, 1]]]})";
    CutEngine engine;
    std::string problem;
    ASSERT_TRUE(loadCutText(text, engine, problem)) << problem;
    // The three hand-written strokes from vertex 3 reach vertices 0, 1 and 2, which completes the
    // cut.
    EXPECT_EQ(engine.isCutComplete(), 1);
    ASSERT_EQ(engine.strokes.size(), 3u);
    // More than the three written points shows the capture inserted its own crossing points.
    EXPECT_GT(engine.strokes[0].points.size(), 3u);
}

// The file gives the stroke from 0 to 1 as two pieces meeting at (0.5, 0.2), and a fourth stroke
// from vertex 2 to that point. Loading redraws this with exactly one branch node and a complete
// cut.
TEST(CutFile, BranchesWrittenByHandAreRedrawn) {
    // Vertex 2 runs into the middle of a stroke from 0 to 1; vertex 3 joins vertex 1.
    const std::string text = R"({"format": "quorlin-cut", "version": 1, "strokes": [
        [[0, 0], [0.25, 0.2], [0.5, 0.2]],
        [[1, 1], [0.6, 0.6], [1, 0]],
        [[0.5, 0.2], [0.75, 0.2], [1, 0]],
        [[0, 1], [0.4, 0.5], [0.5, 0.2]]]})";
    CutEngine engine;
    std::string problem;
    ASSERT_TRUE(loadCutText(text, engine, problem)) << problem;
    EXPECT_EQ(engine.branchCount, 1);
    EXPECT_EQ(engine.isCutComplete(), 1);
}

// A bad file text and a phrase the refusal message must contain.
struct BadCut {
    const char* text;
    const char* says;
};

// A valid version 1 header that stops just before the strokes value.
const char* const kHead = R"({"format": "quorlin-cut", "version": 1, "strokes": )";

TEST(CutFile, BadTextIsRefusedAndChangesNothing) {
    // Meetings are accepted only in version 2; in version 1 they are an unknown field. Any
    // negative coordinate, however tiny, is outside the net.
    const BadCut cases[] = {
        {"", "not JSON"},
        {"{\"format\": \"quorlin-cut\", \"vers", "not JSON"},
        {"hello", "not JSON"},
        {"[1, 2]", "top level is not a JSON object"},
        {R"({"format": "svg", "version": 1, "strokes": []})", "\"format\" is \"svg\""},
        {R"({"version": 1, "strokes": []})", "\"format\" is missing"},
        {R"({"format": "quorlin-cut", "version": 3, "strokes": []})", "version is 3"},
        {R"({"format": "quorlin-cut", "version": 2, "strokes": []})", "no \"meetings\""},
        {R"({"format": "quorlin-cut", "version": 1, "strokes": [], "meetings": []})", "unknown field \"meetings\""},
        {R"({"format": "quorlin-cut", "version": 2, "strokes": [], "meetings": [[0.5, 0.5]]})",
         "1 meetings for 0 strokes"},
        {R"({"format": "quorlin-cut", "version": 2, "strokes": [], "meetings": [[0.5, 0.5], [1, 1], [1, 0]]})",
         "at most 2 points"},
        {R"({"format": "quorlin-cut", "version": 2, "strokes": [], "meetings": [[0.5, 3]]})", "meeting 1 (0.5, 3.0)"},
        {R"({"format": "quorlin-cut", "version": "1", "strokes": []})", "version is \"1\""},
        {R"({"format": "quorlin-cut", "version": 1})", "no \"strokes\""},
        {R"({"format": "quorlin-cut", "version": 1, "strokes": [], "colour": 3})", "unknown field \"colour\""},
        {"{\"format\": \"quorlin-cut\", \"version\": 1, \"strokes\": {}}", "not a list of strokes"},
        {"{\"format\": \"quorlin-cut\", \"version\": 1, \"strokes\": [[[0, 0]]]}", "stroke 1 is not a list of at least two"},
        {"{\"format\": \"quorlin-cut\", \"version\": 1, \"strokes\": [[[0, 0], [1, 0, 0]]]}", "stroke 1, point 2 is not a pair"},
        {"{\"format\": \"quorlin-cut\", \"version\": 1, \"strokes\": [[[0, 0], [\"1\", 0]]]}", "stroke 1, point 2 is not a pair"},
        {"{\"format\": \"quorlin-cut\", \"version\": 1, \"strokes\": [[[0, 0], [1e999, 0]]]}", "number overflow"},
        {"{\"format\": \"quorlin-cut\", \"version\": 1, \"strokes\": [[[0, 0], [2.5, 0.5]]]}", "outside the net"},
        {"{\"format\": \"quorlin-cut\", \"version\": 1, \"strokes\": [[[0, -1e-300], [1, 0]]]}", "outside the net"},
        {"{\"format\": \"quorlin-cut\", \"version\": 1, \"strokes\": [[[0.5, 0.5], [0.6, 0.6], [1, 0]]]}",
         "refuses stroke 1"},
        {"{\"format\": \"quorlin-cut\", \"version\": 1, \"strokes\": [[[0, 0], [0.3, 0.3]]]}", "refuses stroke 1"},
        {"{\"format\": \"quorlin-cut\", \"version\": 1, \"strokes\": [[[0, 0], [0.2, 0.1], [1, 0]], [[1, 0], [0.5, 0.3], [0, 0]]]}",
         "refuses stroke 2"},
        {"{\"format\": \"quorlin-cut\", \"version\": 1, \"strokes\": [[[0, 0], [0.6, 0.1], [0.3, 0.3], [0.6, 0.02], [1, 0]]]}",
         "refuses stroke 1"},
    };
    // Each case starts from an engine with state to protect: a refused stroke, then one more
    // sample.
    for (const BadCut& bad : cases) {
        CutEngine engine;
        engine.addStrokePoint({0.0, 0.0});
        engine.addStrokePoint({0.5, 0.25});
        // The release mid-face is refused but leaves the stroke in progress, so the next sample
        // extends it to three points.
        ASSERT_EQ(engine.finishStroke(), 0);
        engine.addStrokePoint({0.5, 0.3});
        const std::string before = cutFileText(engine);
        std::string problem;
        EXPECT_FALSE(loadCutText(bad.text, engine, problem)) << bad.text;
        EXPECT_NE(problem.find(bad.says), std::string::npos) << bad.text << "\n gave: " << problem;
        // A refused load must leave the saved text unchanged and keep the unfinished three-point
        // stroke.
        EXPECT_EQ(cutFileText(engine), before);
        EXPECT_EQ(engine.currentStroke.points.size(), 3u);
    }
}

// A link carries the shape as a file does: the same text comes back, and a shape outside the
// readable range is refused.
TEST(CutFile, LinksCarryTheShape) {
    CutEngine engine;
    for (const Point2d p : {Point2d{0.0, 0.0}, Point2d{0.5, 0.25}, Point2d{0.9375, 0.03125}}) engine.addStrokePoint(p);
    ASSERT_EQ(engine.finishStroke(), 1);
    // `beyond` lies outside the range a link can carry; `tall` and `flat` lie inside it.
    const double regular[3] = {1, 1, 1}, tall[3] = {1, 1, 2.2}, flat[3] = {1.4, 1, 0.3}, beyond[3] = {1, 1, 9};
    EXPECT_EQ(cutLinkText(engine, regular), cutLinkText(engine));
    std::string text;
    std::string problem;
    for (const double* shape : {tall, flat}) {
        // A link made with a shape must decode to the file text written with that same shape.
        ASSERT_TRUE(cutTextOfLink(cutLinkText(engine, shape), text, problem)) << problem;
        EXPECT_EQ(text, cutFileText(engine, shape));
    }
    EXPECT_FALSE(cutTextOfLink(cutLinkText(engine, beyond), text, problem));
    EXPECT_NE(problem.find("shape"), std::string::npos) << problem;
}

TEST(CutFile, LinksGarbledOrCutShortAreRefused) {
    CutEngine engine;
    for (const Point2d p : {Point2d{0.0, 0.0}, Point2d{0.5, 0.25}, Point2d{0.9375, 0.03125}}) engine.addStrokePoint(p);
    ASSERT_EQ(engine.finishStroke(), 1);
    const std::string link = cutLinkText(engine);
    std::string text;
    std::string problem;
    ASSERT_TRUE(cutTextOfLink(link, text, problem)) << problem;
    EXPECT_EQ(text, cutFileText(engine));
    // A link cut short, one with extra characters, and two short strings that decode to no cut are
    // all refused; each message must mention the link.
    for (const std::string& bad : {link.substr(0, link.size() - 3), link + "AAAA", std::string("A+B/"), std::string("_____")}) {
        EXPECT_FALSE(cutTextOfLink(bad, text, problem)) << bad;
        EXPECT_NE(problem.find("the link"), std::string::npos) << problem;
    }
}

TEST(CutFile, TooManyStrokesOrPointsAreRefused) {
    std::string strokes = "[";
    // s runs from 0 to the limit inclusive, giving one stroke more than allowed, each a two-point
    // stroke along the bottom edge.
    for (size_t s = 0; s <= kCutFileMaxStrokes; ++s) strokes += std::string(s ? "," : "") + "[[0,0],[1,0]]";
    CutEngine engine;
    std::string problem;
    EXPECT_FALSE(loadCutText(kHead + strokes + "]}", engine, problem));
    EXPECT_NE(problem.find("at most"), std::string::npos) << problem;
    std::string points = "[[";
    // One stroke with one point more than allowed; the message must say "more than".
    for (size_t i = 0; i <= kCutFileMaxPoints; ++i) points += std::string(i ? "," : "") + "[0.5,0.25]";
    EXPECT_FALSE(loadCutText(kHead + points + "]]}", engine, problem));
    EXPECT_NE(problem.find("more than"), std::string::npos) << problem;
}

// Each kind of unreadable file gives a message that names the path: a missing file (with the
// system's error text), a directory, an empty file, and a file holding only the header.
TEST(CutFile, FilesThatCannotBeReadNameTheFile) {
    CutEngine engine;
    std::string message;
    EXPECT_FALSE(loadCutFile("/nonexistent/cut.json", engine, message));
    EXPECT_EQ(message, "cut file '/nonexistent/cut.json': it cannot be opened: No such file or directory");
    EXPECT_FALSE(loadCutFile("/", engine, message));
    EXPECT_EQ(message, "cut file '/': it is not a regular file");
    char name[] = "/tmp/quorlin_cut_XXXXXX";
    // mkstemp creates and opens a uniquely named empty file; the file is removed at the end.
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_FALSE(loadCutFile(name, engine, message));
    EXPECT_EQ(message, "cut file '" + std::string(name) + "': it is empty");
    std::FILE* f = std::fopen(name, "w");
    // Only the header is written, so the text stops before the strokes value and is not JSON.
    std::fputs(kHead, f);
    std::fclose(f);
    EXPECT_FALSE(loadCutFile(name, engine, message));
    EXPECT_NE(message.find("it is not JSON"), std::string::npos) << message;
    std::remove(name);
}

}  // namespace

namespace {

// A gallery file name and the number of branch nodes its cut must have.
struct GalleryEntry {
    const char* name;
    int32_t branchCount;
};

// Which glued edges the strokes cross away from a vertex (bit per edge), from their crossing
// steps.
int32_t crossedEdges(const CutEngine& engine) {
    int32_t edges = 0;
    for (const CutStroke& s : engine.strokes) {
        for (const StrokeSegment& g : s.segments) {
            if (g.face != -1) continue;
            const Point2d p = s.points[g.from];
            const Point2d q = s.points[g.to];
            if (p.x != q.x && (p.x == 0.0 || p.x == 2.0) && p.y == q.y && p.y != 0.0 && p.y != 1.0)
                edges |= 1 << 0;
            const bool inside = p.x != 0.0 && p.x != 1.0 && p.x != 2.0;
            if (p.y == 0.0 && q.y == 0.0 && p.x != q.x && inside) edges |= 1 << 2;
            if (p.y == 1.0 && q.y == 1.0 && p.x != q.x && inside) edges |= 1 << 3;
        }
    }
    return edges;
}

// Each gallery cut loads complete with the expected branch count, saves and reloads unchanged, and
// its file on disk equals the saved text, so gallery files are already in saved form.
TEST(CutFile, GalleryCutsLoadCompleteAndComeBackExactly) {
    const GalleryEntry entries[] = {{"01-star", 0}, {"02-path", 0}, {"03-spiral", 0}, {"04-two-branches", 2},
                                    {"05-glued-edges", 0}};
    for (const GalleryEntry& entry : entries) {
        const std::string path = std::string(QUORLIN_GALLERY_DIR) + "/" + entry.name + ".json";
        CutEngine engine;
        std::string message;
        ASSERT_TRUE(loadCutFile(path, engine, message)) << message;
        EXPECT_EQ(engine.isCutComplete(), 1) << path;
        EXPECT_EQ(engine.branchCount, entry.branchCount) << path;
        const std::string text = cutFileText(engine);
        CutEngine again;
        ASSERT_TRUE(loadCutText(text, again, message)) << message;
        EXPECT_EQ(cutFileText(again), text) << path;
        EXPECT_EQ(developmentReport(again), developmentReport(engine)) << path;
        EXPECT_EQ(readTextFile(path), text) << path;
    }
    CutEngine star;
    std::string message;
    ASSERT_TRUE(loadCutFile(std::string(QUORLIN_GALLERY_DIR) + "/01-star.json", star, message));
    // In the star, vertex 3 joins all three other vertices.
    EXPECT_EQ(star.nodeDegree[3], 3);
    CutEngine path;
    ASSERT_TRUE(loadCutFile(std::string(QUORLIN_GALLERY_DIR) + "/02-path.json", path, message));
    // The path never meets a vertex more than twice.
    for (int v = 0; v < 4; ++v) EXPECT_LE(path.nodeDegree[v], 2);
    CutEngine glued;
    ASSERT_TRUE(loadCutFile(std::string(QUORLIN_GALLERY_DIR) + "/05-glued-edges.json", glued, message));
    // The glued-edges cut crosses the edges for bits 0, 2 and 3.
    EXPECT_EQ(crossedEdges(glued), (1 << 0) | (1 << 2) | (1 << 3));
    CutEngine spiral;
    ASSERT_TRUE(loadCutFile(std::string(QUORLIN_GALLERY_DIR) + "/03-spiral.json", spiral, message));
    // The spiral has over a hundred points and crosses the edge for bit 3.
    EXPECT_GT(spiral.strokes[0].points.size(), 100u);
    EXPECT_NE(crossedEdges(spiral) & (1 << 3), 0);
}

}  // namespace
