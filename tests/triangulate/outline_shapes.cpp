/*
 * Generates random simple outlines for triangulation tests from a shared ShapeRandom, so a seed
 * reproduces them. Most generators emit points in clockwise order directly, while
 * regionLikeOutline and combOutline end with makeClockwise. cellPathOutline grows a self-avoiding
 * cell walk through cellPath and canJoin, then traces its boundary. regionLikeOutline meanders a
 * stroke inside the face (0,0), (1,0), (0,1) and closes it along the face boundary with
 * cornersBetween, which orders points by perimeterPosition.
 */
#include "outline_shapes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "outline_check.h"

namespace {

constexpr double kPi = 3.141592653589793;

double uniform(ShapeRandom& random, double low, double high) {
    // A new distribution per call keeps draws free of distribution state; values lie in [low,
    // high).
    return std::uniform_real_distribution<double>(low, high)(random);
}

using Cell = std::pair<int, int>;

// A cell may join the path when no used cell touches it, even at a corner, except the last
// two of the path (so the union never pinches and never encloses a hole).
bool canJoin(const Cell& c, const std::set<Cell>& used, const std::vector<Cell>& path) {
    // Assumes a non-empty path, which cellPath guarantees by starting at (0,0). Any used cell
    // among the eight neighbours, other than the path's last two, rejects c: with path (0,0),
    // (1,0), (1,1), the cell (0,1) is rejected because (0,0) touches it.
    if (used.count(c)) return false;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            const Cell n{c.first + dx, c.second + dy};
            if (!used.count(n)) continue;
            const size_t len = path.size();
            if (n == path[len - 1] || (len > 1 && n == path[len - 2])) continue;
            return false;
        }
    }
    return true;
}

// Grows a random walk one side-step at a time, trying the four directions in shuffled order. When
// no direction passes canJoin, the walk stops, so the path can be shorter than `cells`.
std::vector<Cell> cellPath(size_t cells, ShapeRandom& random) {
    std::vector<Cell> path{{0, 0}};
    std::set<Cell> used{{0, 0}};
    const Cell steps[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (path.size() < cells) {
        int order[4] = {0, 1, 2, 3};
        std::shuffle(order, order + 4, random);
        bool grown = false;
        for (const int s : order) {
            const Cell c{path.back().first + steps[s].first, path.back().second + steps[s].second};
            // Only the previous cell may touch c along a side; others are checked by canJoin.
            if (!canJoin(c, used, path)) continue;
            path.push_back(c);
            used.insert(c);
            grown = true;
            break;
        }
        if (!grown) break;
    }
    return path;
}

// Corners of the face boundary met when walking from the edge point `from` to `to` around the
// face (0,0) -> (1,0) -> (0,1) in that direction (or the other way).
double perimeterPosition(Point2d p) {
    // Gives arc length along the face boundary from (0,0). The bottom side maps to 0..1, the
    // hypotenuse from (1,0) to (0,1) to 1..1+√2, and the left side going down to 1+√2..2+√2.
    // Points on none of the three lines are treated as on the hypotenuse.
    if (p.y == 0) return p.x;
    if (p.x == 0) return 2 + std::sqrt(2.0) - p.y;
    return 1 + std::sqrt(2.0) * (1 - p.x);
}

// Returns the face corners strictly between from and to, ordered by distance travelled. ahead
// measures that distance forwards, or backwards as the perimeter minus it; adding 2*perimeter
// keeps fmod's argument positive. From (0.5,0) to (0,0.5) forwards, the stop is about 2.41 and the
// walk meets (1,0) at 0.5 and (0,1) at 1.91. Backwards, the stop is 1 and it meets only (0,0), at
// 0.5.
std::vector<Point2d> cornersBetween(Point2d from, Point2d to, bool forwards) {
    const Point2d corners[3] = {{0, 0}, {1, 0}, {0, 1}};
    const double perimeter = 2 + std::sqrt(2.0);
    const double start = perimeterPosition(from);
    std::vector<std::pair<double, Point2d>> met;
    const auto ahead = [&](double p) {
        const double d = std::fmod(p - start + 2 * perimeter, perimeter);
        return forwards ? d : std::fmod(perimeter - d, perimeter);
    };
    const double stop = ahead(perimeterPosition(to));
    for (const Point2d& c : corners) {
        const double d = ahead(perimeterPosition(c));
        if (d > 0 && d < stop) met.push_back({d, c});
    }
    std::sort(met.begin(), met.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    std::vector<Point2d> result;
    for (const auto& m : met) result.push_back(m.second);
    return result;
}

}  // namespace

void makeClockwise(std::vector<Point2d>& outline) {
    // A positive twice-area is taken as counter-clockwise; a zero-area outline is left unchanged.
    if (twiceSignedArea(outline) > 0) std::reverse(outline.begin(), outline.end());
}

std::vector<Point2d> starOutline(size_t n, bool spiky, ShapeRandom& random) {
    // One angle per sector, so no gap reaches half a turn and the star stays simple.
    std::vector<double> angles;
    // Sectors are generated from the last one down, so angles decrease and the points run
    // clockwise. Each angle lies 0.1 to 0.9 of the way through its sector, so neighbours are at
    // least 0.2 sectors apart.
    for (size_t i = n; i-- > 0;) angles.push_back((double(i) + uniform(random, 0.1, 0.9)) * 2 * kPi / double(n));
    std::vector<Point2d> outline;
    size_t i = 0;
    for (auto a = angles.begin(); a != angles.end(); ++a, ++i) {
        // With spiky, even positions get long rays and odd ones short. The star is centred on (1,
        // 0.5) with radius at most 0.5.
        const double r = spiky ? (i % 2 ? uniform(random, 0.05, 0.15) : uniform(random, 0.6, 1))
                               : uniform(random, 0.3, 1);
        outline.push_back({1 + 0.5 * r * std::cos(*a), 0.5 + 0.5 * r * std::sin(*a)});
    }
    return outline;
}

std::vector<Point2d> stripOutline(size_t n, double thinnest, double thickest,
                                  ShapeRandom& random) {
    // Each side gets n/2 samples, at least two. An odd n adds one point left of the first sample,
    // so n = 7 gives 3 + 3 + 1 points.
    const size_t samples = std::max<size_t>(2, n / 2);
    std::vector<double> xs;
    for (size_t i = 0; i < samples; ++i) xs.push_back(uniform(random, 0, 1));
    std::sort(xs.begin(), xs.end());
    std::vector<Point2d> top, bottom;
    double middle = 0.5;
    for (const double x : xs) {
        // The centre line drifts by up to 2*thickest per sample and is not clamped.
        middle += uniform(random, -1, 1) * 2 * thickest;
        const double half = 0.5 * uniform(random, thinnest, thickest);
        top.push_back({x, middle + half});
        bottom.push_back({x, middle - half});
    }
    std::vector<Point2d> outline = top;
    // Running along the top left to right and then along the bottom right to left makes the
    // outline clockwise.
    outline.insert(outline.end(), bottom.rbegin(), bottom.rend());
    if (n % 2 == 1) outline.push_back({xs[0] - 0.5 * thickest, 0.5 * (top[0].y + bottom[0].y)});
    return outline;
}

std::vector<Point2d> sliverAlongEdge(size_t strokePoints, size_t edgePoints, double height,
                                     ShapeRandom& random) {
    std::vector<Point2d> outline;
    std::vector<double> xs;
    for (size_t i = 0; i < strokePoints; ++i) xs.push_back(uniform(random, 0.001, 0.999));
    std::sort(xs.begin(), xs.end());
    outline.push_back({0, 0});
    for (const double x : xs) outline.push_back({x, height * uniform(random, 0.05, 1)});
    // steps - 1 points on y = 0 are added right to left: edgePoints 4 gives 2/3 and 1/3, while 0,
    // 1 or 2 gives none. (1,0) is then inserted after the stroke, so for edgePoints of at least 2
    // the outline has strokePoints + edgePoints points.
    const size_t steps = std::max<size_t>(edgePoints, 2) - 1;
    for (size_t k = steps; k-- > 1;) outline.push_back({double(k) / double(steps), 0});
    outline.insert(outline.begin() + 1 + strokePoints, Point2d{1, 0});
    return outline;  // clockwise: left to right along the top, back along y = 0
}

std::vector<Point2d> cellPathOutline(size_t cells, int cuts, ShapeRandom& random) {
    const std::vector<Cell> path = cellPath(cells, random);
    // Directed unit sides of each cell, clockwise; sides shared by two cells cancel.
    std::set<std::pair<Cell, Cell>> sides;
    for (const Cell& c : path) {
        const Cell p0{c.first, c.second}, p1{c.first, c.second + 1};
        const Cell p2{c.first + 1, c.second + 1}, p3{c.first + 1, c.second};
        for (const auto& side : {std::make_pair(p0, p1), std::make_pair(p1, p2),
                                 std::make_pair(p2, p3), std::make_pair(p3, p0)}) {
            // A side shared with an earlier cell arrives reversed, so erasing the stored opposite
            // cancels both and only boundary sides remain.
            if (!sides.erase({side.second, side.first})) sides.insert(side);
        }
    }
    // Keying by start point gives one successor per boundary lattice point, which relies on
    // canJoin keeping cells from touching only at corners.
    std::map<Cell, Cell> successor(sides.begin(), sides.end());
    std::vector<Point2d> outline;
    // The walk starts at the smallest side in set order and stops back there. Each side
    // contributes cuts points at t = k/cuts for k below cuts, leaving its far end as the next
    // side's first point; a single cell with cuts 2 gives 8 points.
    const Cell start = sides.begin()->first;
    Cell at = start;
    const double scale = 1.0 / 32;
    do {
        const Cell to = successor.at(at);
        for (int k = 0; k < cuts; ++k) {
            const double t = double(k) / cuts;
            outline.push_back({(at.first + t * (to.first - at.first)) * scale,
                               (at.second + t * (to.second - at.second)) * scale});
        }
        at = to;
    } while (at != start);
    return outline;
}

std::vector<Point2d> regionLikeOutline(size_t n, bool otherSide, ShapeRandom& random) {
    // Rows of the meander, more than the point budget needs at about 0.035 per step.
    const int rows = std::min(500, int(double(n) * 0.035 / 0.4) + 1);
    const double gap = 0.8 / rows;
    const double jitter = 0.3 * std::min(gap, 0.08);
    const auto rowHeight = [&](int k) { return 0.05 + (k + 0.5) * gap; };
    std::vector<Point2d> stroke;
    stroke.push_back({0, rowHeight(0) + uniform(random, -jitter, jitter)});
    bool done = false;
    for (int k = 0; k < rows && !done; ++k) {
        const bool rightwards = k % 2 == 0;
        // A row going right turns into the next one above at the same x, inside the face.
        const double pairTop = rowHeight(rightwards && k + 1 < rows ? k + 1 : k);
        const double right = 1 - pairTop - 1.5 * jitter - 0.005;
        const double left = 0.01;
        // Row 0 starts from the first point at x = 0, raised to left. Later rows start at the x
        // where the previous row ended, so each turn is vertical.
        double x = rightwards ? std::max(left, stroke.back().x) : stroke.back().x;
        for (;;) {
            stroke.push_back({x, rowHeight(k) + uniform(random, -jitter, jitter)});
            // Stopping four short of n leaves room for the closing point and face corners.
            if (stroke.size() + 4 >= n) {
                done = true;
                break;
            }
            if (rightwards ? x >= right : x <= left) break;
            const double step = uniform(random, 0.02, 0.05);
            x = rightwards ? std::min(right, x + step) : std::max(left, x - step);
        }
        if (k + 1 == rows) done = true;
        if (done) {
            const double y = stroke.back().y;
            // The stroke is carried out to the face boundary: a rightward row to the hypotenuse at
            // its own height, a leftward one to the left side.
            stroke.push_back(rightwards ? Point2d{1 - y, y} : Point2d{0, y});
        }
    }
    std::vector<Point2d> outline = stroke;
    // The stroke starts on the left side, so the corners between its end and its start close it
    // one way round the face. otherSide picks the other way, and so the other region.
    for (const Point2d& c : cornersBetween(stroke.back(), stroke.front(), otherSide)) {
        outline.push_back(c);
    }
    makeClockwise(outline);
    return outline;
}

std::vector<Point2d> circleOutline(size_t n, Point2d centre, double radius) {
    std::vector<Point2d> outline;
    for (size_t i = 0; i < n; ++i) {
        // Negative angles run clockwise, starting at (centre.x + radius, centre.y).
        const double a = -2 * kPi * double(i) / double(n);
        outline.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    return outline;
}

std::vector<Point2d> combOutline(size_t columns, size_t pointsPerColumn, double spacing) {
    std::vector<Point2d> outline{{0, 0}};
    for (size_t c = 0; c < columns; ++c) {
        const double x = spacing * double(c + 1);
        for (size_t k = 0; k < pointsPerColumn; ++k) {
            // Even columns are walked upward and odd ones downward, so the stroke snakes. y runs
            // from 0.01 to 0.91, and the outline has columns*pointsPerColumn + 2 points.
            const size_t step = c % 2 == 0 ? k : pointsPerColumn - 1 - k;
            outline.push_back({x, 0.01 + 0.9 * double(step) / double(pointsPerColumn - 1)});
        }
    }
    outline.push_back({spacing * double(columns + 1), 0});
    makeClockwise(outline);
    return outline;
}
