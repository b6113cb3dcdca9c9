// Draws the gallery of cuts the way a user draws them, through the stroke capture, and writes
// each as a cut file into the folder named on the command line.
//
//   quorlin_make_gallery FOLDER
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/cut_engine.h"
#include "engine/cut_file.h"

namespace {

const double kPi = 3.141592653589793;
// Distance between drag samples, in net units.
const double kSampleStep = 0.01;

// A drag in the plane that the net unfolds into: the plane covers the surface, glued by
// half-turns about the lattice points, so a path here may run over the glued edges.
using PlanePath = std::vector<Point2d>;

Point2d folded(Point2d p) {
    const double x = std::fmod(std::fmod(p.x, 2.0) + 2.0, 2.0);
    const double y = std::fmod(std::fmod(p.y, 2.0) + 2.0, 2.0);
    if (y <= 1.0) return {x, y};
    return {std::fmod(4.0 - x, 2.0), 2.0 - y};
}

// Press at the first point, drag through the others in steps, release at the last.
void drag(CutEngine& engine, const PlanePath& path) {
    engine.addStrokePoint(folded(path.front()));
    for (size_t i = 1; i < path.size(); ++i) {
        const Point2d a = path[i - 1];
        const Point2d b = path[i];
        const int steps = std::max(1, static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) / kSampleStep));
        for (int s = 1; s <= steps; ++s) {
            const double t = static_cast<double>(s) / steps;
            engine.addStrokePoint(folded({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}));
        }
    }
    engine.finishStroke();
    engine.currentStroke.clearStroke();
}

// From lattice point `centre` (a vertex) outwards with a radius growing evenly with the turn,
// `turns` half-turns in all, ending one unit away at the angle `endAngle`.
PlanePath spiral(Point2d centre, int halfTurns, double endAngle) {
    PlanePath path;
    const double total = halfTurns * kPi;
    const int steps = 60 * halfTurns;
    for (int s = 0; s <= steps; ++s) {
        const double t = static_cast<double>(s) / steps;
        const double angle = endAngle - total * (1.0 - t);
        path.push_back({centre.x + t * std::cos(angle), centre.y + t * std::sin(angle)});
    }
    return path;
}

struct GalleryCut {
    const char* name;
    std::vector<PlanePath> strokes;
};

std::vector<GalleryCut> galleryCuts() {
    return {
        {"01-star", {{{1, 1}, {0.45, 0.55}, {0, 0}}, {{1, 1}, {1.06, 0.5}, {1, 0}}, {{1, 1}, {0.5, 0.93}, {0, 1}}}},
        {"02-path", {{{0, 0}, {0.5, 0.2}, {1, 0}}, {{1, 0}, {0.85, 0.5}, {1, 1}}, {{1, 1}, {0.5, 0.8}, {0, 1}}}},
        {"03-spiral", {spiral({1, 1}, 5, kPi), {{1, 0}, {0.5, 0.12}, {0, 0}}, {{0, 0}, {0.1, 0.5}, {0, 1}}}},
        {"04-two-branches",
         {{{0, 0}, {0.5, 0.3}, {1, 0}}, {{0, 1}, {0.3, 0.6}, {0.45, 0.15}}, {{1, 1}, {0.7, 0.6}, {0.8, 0.05}}}},
        {"05-glued-edges",
         {{{0, 0}, {0.2, 0.3}, {-0.2, 0.6}, {-1, 1}},
          {{1, 1}, {0.6, 0.85}, {0.4, 1.15}, {0, 1}},
          {{1, 0}, {0.7, 0.25}, {0.45, -0.25}, {0, 0}}}},
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    int failures = 0;
    for (const GalleryCut& cut : galleryCuts()) {
        CutEngine engine;
        for (const PlanePath& stroke : cut.strokes) drag(engine, stroke);
        const std::string path = std::string(argv[1]) + "/" + cut.name + ".json";
        if (!engine.isCutComplete()) {
            std::fprintf(stderr, "%s: the cut is not complete (%d strokes)\n", path.c_str(), engine.strokeCount());
            ++failures;
            continue;
        }
        std::FILE* file = std::fopen(path.c_str(), "w");
        const std::string text = cutFileText(engine);
        if (!file || std::fputs(text.c_str(), file) < 0 || std::fclose(file) != 0) {
            std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
