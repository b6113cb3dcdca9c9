/*
 * Makes cut strokes for the spread tests and feeds them to a CutEngine. Points are planned in the
 * plane and folded into the net strip with foldIntoNet before the engine sees them, while spacing
 * and neighbour searches measure distance through netToFlat. Fixed cuts come from waypoint paths
 * sampled by dragAlong. drawRandomCut picks vertex pairs the engine has not yet connected and
 * draws random strokes until the cut is complete. drawCut and replayCalls drive the engine, and
 * callsAsFixture prints replayed calls back as source.
 */
#include "tests/spread/user_cuts.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/solid.h"

namespace {

// Wraps v into [0, 2): reduce(-0.5) = -0.5 - 2 * floor(-0.25) = 1.5, and reduce(3.2) = 1.2.
double reduce(double v) { return v - 2 * std::floor(v / 2); }

Point2d lerp(Point2d a, Point2d b, double t) { return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}; }

double dist(Point2d a, Point2d b) {
    // measured in the equilateral image of the net
    const Point2d d = netToFlat(regularSolid(), {b.x - a.x, b.y - a.y});
    return std::sqrt(d.x * d.x + d.y * d.y);
}

// The point folds to a net corner (x, y) with x and y in {0, 1}, and the table gives vertex x +
// 2y. For (1, 3) both coordinates reduce to 1, y = 1 is not reflected, the index is 1 + 3 = 4, and
// the vertex is 3.
int32_t vertexOfLatticePoint(int32_t i, int32_t j) {
    static const int32_t latticeVertexTable[6] = {0, 1, 0, 2, 3, 2};
    const Point2d p = foldIntoNet({double(i), double(j)});
    return latticeVertexTable[int32_t(std::lround(p.x)) % 3 + 3 * int32_t(std::lround(p.y))];
}

// A plane image of vertex `target` at a lattice point near `from` (not `from` itself).
Point2d vertexImageNear(Point2d from, int32_t target, std::mt19937& rng) {
    std::vector<Point2d> images;
    // Scans the 5 by 5 lattice window around from, whose coordinates are truncated toward zero.
    for (int32_t i = int32_t(from.x) - 2; i <= int32_t(from.x) + 2; ++i) {
        for (int32_t j = int32_t(from.y) - 2; j <= int32_t(from.y) + 2; ++j) {
            const Point2d p{double(i), double(j)};
            const double d = dist(from, p);
            // The lower bound 0.5 leaves out from itself when from is a lattice point.
            if (d > 0.5 && d < 2.2 && vertexOfLatticePoint(i, j) == target) images.push_back(p);
        }
    }
    // Chooses uniformly among the images found.
    return images[std::uniform_int_distribution<size_t>(0, images.size() - 1)(rng)];
}

// The plane image of net point q nearest to `from`: images are +-q + 2 (m, n).
Point2d netPointImageNear(Point2d from, Point2d q) {
    // Starts from q itself and replaces it only on a strictly shorter distance, so ties keep the
    // earlier image.
    Point2d best = q;
    for (int32_t m = -3; m <= 3; ++m) {
        for (int32_t n = -3; n <= 3; ++n) {
            for (int32_t sign = -1; sign <= 1; sign += 2) {
                const Point2d p{sign * q.x + 2 * m, sign * q.y + 2 * n};
                if (dist(from, p) < dist(from, best)) best = p;
            }
        }
    }
    return best;
}

// Samples of a drag along the waypoints: steps of 0.01 to 0.05 with a small wiggle.
std::vector<Point2d> dragSamples(const std::vector<Point2d>& waypoints, std::mt19937& rng) {
    std::uniform_real_distribution<double> step(0.01, 0.05);
    std::uniform_real_distribution<double> wiggle(-0.006, 0.006);
    // The first and last samples are the waypoints themselves, folded but not wiggled, so a stroke
    // starts and ends exactly on its vertices.
    std::vector<Point2d> samples{foldIntoNet(waypoints.front())};
    for (size_t w = 0; w + 1 < waypoints.size(); ++w) {
        const double length = dist(waypoints[w], waypoints[w + 1]);
        // t is a flat distance along the leg, turned into the fraction t / length for lerp. A leg
        // no longer than the first step adds no inner sample.
        for (double t = step(rng); t < length; t += step(rng)) {
            const Point2d p = lerp(waypoints[w], waypoints[w + 1], t / length);
            samples.push_back(foldIntoNet({p.x + wiggle(rng), p.y + wiggle(rng)}));
        }
    }
    samples.push_back(foldIntoNet(waypoints.back()));
    return samples;
}

// Collects each vertex that has at least one other vertex it is not yet connected to; the break
// keeps a vertex from being listed twice.
std::vector<int32_t> openStartVertices(const CutEngine& engine) {
    std::vector<int32_t> starts;
    for (int32_t a = 0; a < 4; ++a) {
        for (int32_t b = 0; b < 4; ++b) {
            if (a != b && !engine.nodesConnected(a, b)) {
                starts.push_back(a);
                break;
            }
        }
    }
    return starts;
}

DrawnStroke randomStroke(const CutEngine& engine, std::mt19937& rng) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const std::vector<int32_t> starts = openStartVertices(engine);
    const int32_t a = starts[std::uniform_int_distribution<size_t>(0, starts.size() - 1)(rng)];
    std::vector<int32_t> targets;
    for (int32_t b = 0; b < 4; ++b) {
        if (b != a && !engine.nodesConnected(a, b)) targets.push_back(b);
    }
    const int32_t b = targets[std::uniform_int_distribution<size_t>(0, targets.size() - 1)(rng)];
    // Vertex a sits at net corner (a % 2, a / 2), so vertex 3 is (1, 1), matching
    // vertexOfLatticePoint.
    const Point2d start{double(a % 2), double(a / 2)};
    const Point2d end = vertexImageNear(start, b, rng);
    std::vector<Point2d> waypoints{start};
    if (!engine.strokes.empty() && unit(rng) < 0.35) {
        // aim through a point of a finished stroke, which may make a branch node
        const CutStroke& s = engine.strokes[std::uniform_int_distribution<size_t>(0, engine.strokes.size() - 1)(rng)];
        waypoints.push_back(netPointImageNear(start, s.points[std::uniform_int_distribution<size_t>(0, s.points.size() - 1)(rng)]));
    }
    const int bends = std::uniform_int_distribution<int>(0, 3)(rng);
    for (int k = 0; k < bends; ++k) {
        // Each bend lies at a random place between the last waypoint and the end, then moves up to
        // 0.4 either way in x and in y.
        const Point2d base = lerp(waypoints.back(), end, unit(rng));
        waypoints.push_back({base.x + (unit(rng) - 0.5) * 0.8, base.y + (unit(rng) - 0.5) * 0.8});
    }
    waypoints.push_back(end);
    return dragSamples(waypoints, rng);
}

}  // namespace

Point2d foldIntoNet(Point2d p) {
    double x = reduce(p.x);
    double y = reduce(p.y);
    if (y > 1) {
        x = reduce(2 - x);
        y = 2 - y;
    }
    return {x, y};
}

std::vector<DrawnStroke> drawRandomCut(CutEngine& engine, std::mt19937& rng) {
    std::vector<DrawnStroke> drawn;
    // Each stroke is drawn at once, so the next randomStroke sees the connections it made. A
    // stroke whose release is refused still stays in drawn.
    for (int attempt = 0; attempt < 40 && !engine.isCutComplete(); ++attempt) {
        drawn.push_back(randomStroke(engine, rng));
        drawCut(engine, {drawn.back()});
    }
    // After 40 tries without a complete cut the list is emptied, but the engine keeps everything
    // that was drawn.
    if (!engine.isCutComplete()) drawn.clear();
    return drawn;
}

std::vector<DrawnStroke> simpleCut() {
    return {
        {{0, 0}, {0.3, 0.2}, {0.7, 0.2}, {0.95, 0.03}},
        {{1, 0}, {1.2, 0.4}, {1.05, 0.9}, {1.02, 0.97}},
        {{1, 1}, {0.6, 0.8}, {0.05, 0.97}},
    };
}

DrawnStroke dragAlong(const std::vector<Point2d>& path) {
    DrawnStroke samples;
    for (size_t k = 0; k + 1 < path.size(); ++k) {
        const Point2d a = path[k];
        const Point2d b = path[k + 1];
        // Steps come from the plane length in net units, with at least one per leg: a leg 0.035
        // long gives int(3.5) = 3 samples, at t = 0, 1/3 and 2/3.
        const int steps = std::max(1, int(std::hypot(b.x - a.x, b.y - a.y) / 0.01));
        // s stops short of steps, so a leg's end is not repeated as the next leg's start. The
        // path's last point is added once, after the loop.
        for (int s = 0; s < steps; ++s) samples.push_back(foldIntoNet(lerp(a, b, double(s) / steps)));
    }
    samples.push_back(foldIntoNet(path.back()));
    return samples;
}

namespace {

// Zig-zag rows from y0 to y1 between x = left and x = right.
void zigzag(std::vector<Point2d>& path, double left, double right, double y0, double y1, double dy) {
    // Rows alternate sides, starting at right. A positive dy runs rows upward to y1 and a negative
    // one downward, so the sign must lead from y0 toward y1.
    bool toRight = true;
    for (double y = y0; (dy > 0) ? y <= y1 : y >= y1; y += dy) {
        path.push_back({toRight ? right : left, y});
        toRight = !toRight;
    }
}

}  // namespace

std::vector<DrawnStroke> denseCut(double rowStep) {
    std::vector<Point2d> a{{0, 0}};
    zigzag(a, 0.04, 0.9, 0.06, 0.94, rowStep);
    a.push_back({0, 1});
    std::vector<Point2d> b{{1, 0}};
    zigzag(b, 1.03, 1.97, 0.08, 0.42, rowStep);
    b.push_back({1.205, 0.45});  // no sample exactly on x = 1
    b.push_back({0.505, 0.45});
    std::vector<Point2d> c{{1, 1}};
    // Negative step: c's rows run down from 0.94 to 0.58, then the stroke turns down x = 1.5 into
    // b's rows.
    zigzag(c, 1.02, 1.97, 0.94, 0.58, -rowStep);
    c.push_back({1.5, 0.52});
    c.push_back({1.5, 0.2});
    return {dragAlong(a), dragAlong(b), dragAlong(c)};
}

std::vector<DrawnStroke> oneRegionCut(int32_t points) {
    // About 25 captured points per column, as measured.
    const double h = 0.88 / (points / 25.0);
    std::vector<Point2d> a{{0, 0}};
    bool up = true;
    for (double x = 0.02; x < 0.9; x += h) {
        // Each column is two waypoints at one x, between y = 0.01 and y = 0.97 - x, in alternating
        // order so the path snakes up and down.
        a.push_back({x, up ? 0.01 : 0.97 - x});
        a.push_back({x, up ? 0.97 - x : 0.01});
        up = !up;
    }
    a.push_back({0.95, 0.02});
    a.push_back({1, 0});
    std::vector<DrawnStroke> cut = simpleCut();
    // Only the first stroke of simpleCut is replaced; its other two strokes close the cut.
    cut[0] = dragAlong(a);
    return cut;
}

DrawResult drawCut(CutEngine& engine, const std::vector<DrawnStroke>& strokes) {
    DrawResult result;
    for (const DrawnStroke& stroke : strokes) {
        // Point results go into one flat list across all strokes, while finishResults gets one
        // entry per stroke.
        for (Point2d p : stroke) result.pointResults.push_back(engine.addStrokePoint(p));
        result.finishResults.push_back(engine.finishStroke());
        // Clearing after every release drops a refused stroke before the next one starts.
        engine.currentStroke.clearStroke();
    }
    return result;
}

std::string replayCalls(CutEngine& engine, const std::vector<EngineCall>& calls) {
    // The capture spans all the calls, so the returned text is the report of the whole replay.
    ConsoleCapture capture;
    for (const EngineCall& c : calls) {
        if (c.kind == 'a') {
            engine.addStrokePoint(c.p);
        } else if (c.kind == 'c') {
            engine.currentStroke.clearStroke();
        } else if (c.kind == 'f' && !isDeveloped(engine)) {
            engine.finishStroke();
            buildDevelopment(engine);
        }
    }
    return capture.text();
}

std::string callsAsFixture(const std::vector<EngineCall>& calls) {
    std::ostringstream text;
    // 17 significant digits let each double read back as the same value, so a pasted fixture
    // replays identically. A point call prints as {'a', {0.5, 0.25}}, and the other calls as
    // {'f'}.
    text.precision(17);
    for (const EngineCall& c : calls) {
        text << "{'" << c.kind << "'";
        if (c.kind == 'a') text << ", {" << c.p.x << ", " << c.p.y << "}";
        text << "},\n";
    }
    return text.str();
}
