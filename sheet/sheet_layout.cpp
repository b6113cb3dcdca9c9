#include "sheet/sheet_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>
#include <tuple>
#include <utility>

#include "engine/solid.h"
#include "spread/development.h"
#include "spread/development_geometry.h"

namespace {

const double kMarginMm = 10.0;
const double kPageEdgeMm = 5.0;  // nothing drawn nearer the paper's edge than this
const double kLegendMm = 16.0;   // band below the net for the scale line and its words
const double kTabClearanceMm = 1.5;
const double kSqrt3 = 2.0 * regularSolid().flatMap.m11;

}  // namespace

Point2d applied(const Affine& m, Point2d p) {
    return {m.xx * p.x + m.xy * p.y + m.x0, m.yx * p.x + m.yy * p.y + m.y0};
}

Affine product(const Affine& first, const Affine& then) {
    Affine r;
    r.xx = then.xx * first.xx + then.xy * first.yx;
    r.yx = then.yx * first.xx + then.yy * first.yx;
    r.xy = then.xx * first.xy + then.xy * first.yy;
    r.yy = then.yx * first.xy + then.yy * first.yy;
    r.x0 = then.xx * first.x0 + then.xy * first.y0 + then.x0;
    r.y0 = then.yx * first.x0 + then.yy * first.y0 + then.y0;
    return r;
}

Affine translation(double x, double y) { return {1.0, 0.0, 0.0, 1.0, x, y}; }

Affine rotation(double radians) {
    Affine m;
    m.xx = std::cos(radians);
    m.yx = std::sin(radians);
    m.xy = -m.yx;
    m.yy = m.xx;
    return m;
}

Affine scaling(double sx, double sy) { return {sx, 0.0, 0.0, sy, 0.0, 0.0}; }

Affine shapeMap(const Development& development, const SheetOptions& options) {
    const double* p = options.shape;
    if (p[0] == p[1] && p[1] == p[2]) return Affine{};
    const Solid solid = shapedSolid(p[0], p[1], p[2]);
    const double longest = std::max({edgeLength(solid, 0, 1), edgeLength(solid, 0, 2), edgeLength(solid, 1, 2)}) /
                           edgeLength(regularSolid(), 0, 1);
    const Matrix2d m = shapeFrame(development, solid);
    return {m.m00 / longest, m.m10 / longest, m.m01 / longest, m.m11 / longest, 0.0, 0.0};
}

FlatPiece flatPiece(const Development& development, const SheetOptions& options) {
    const Affine toShape = shapeMap(development, options);
    FlatPiece piece;
    const size_t n = std::min(development.regions.size(), development.placements.size());
    piece.netToFlat.resize(n);
    piece.reached.assign(n, 0);
    const std::vector<Mat4> frames = regionFlatFrames(development);
    for (const PlacementVisit& v : placementWalk(development)) {
        const Mat4& m = frames[v.region];
        piece.netToFlat[v.region] = product({m[0], m[1], m[4], m[5], m[12], m[13]}, toShape);
        piece.reached[v.region] = 1;
    }
    return piece;
}

PageSize pageSize(const SheetOptions& options) {
    return options.letter ? PageSize{215.9, 279.4} : PageSize{210.0, 297.0};
}

bool isCutEdge(const CutRegion& region, size_t k) {
    const int32_t a = static_cast<int32_t>(k);
    const int32_t b = static_cast<int32_t>((k + 1) % region.outline.size());
    for (const IndexPair& e : region.edges) {
        if ((e.a == a && e.b == b) || (e.a == b && e.b == a)) return true;
    }
    return false;
}

namespace {

// ---- plane geometry -------------------------------------------------------------------------

double distance(Point2d a, Point2d b) { return std::hypot(b.x - a.x, b.y - a.y); }

double pathLength(const Polyline& p) {
    double length = 0.0;
    for (size_t i = 1; i < p.size(); ++i) length += distance(p[i - 1], p[i]);
    return length;
}

Rect boundsOf(const Polyline& p) {
    Rect box{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const Point2d& q : p) {
        box.x0 = std::min(box.x0, q.x);
        box.y0 = std::min(box.y0, q.y);
        box.x1 = std::max(box.x1, q.x);
        box.y1 = std::max(box.y1, q.y);
    }
    return box;
}

bool boxesMeet(const Rect& a, const Rect& b) { return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1; }

bool boxInside(const Rect& inner, const Rect& outer) {
    return inner.x0 >= outer.x0 && inner.x1 <= outer.x1 && inner.y0 >= outer.y0 && inner.y1 <= outer.y1;
}

double cross(Point2d o, Point2d a, Point2d b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool segmentsCross(Point2d a, Point2d b, Point2d c, Point2d d) {
    const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

bool inside(Point2d p, const Polyline& polygon) {
    bool in = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point2d a = polygon[i], b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// A shape with its bounding box, for overlap tests.
struct Shape {
    Polyline points;
    Rect box;
};

Shape shapeOf(Polyline points) {
    const Rect box = boundsOf(points);
    return {std::move(points), box};
}

bool overlap(const Shape& s, const Shape& t) {
    if (!boxesMeet(s.box, t.box)) return false;
    const size_t n = s.points.size(), m = t.points.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < m; ++j)
            if (segmentsCross(s.points[i], s.points[(i + 1) % n], t.points[j], t.points[(j + 1) % m])) return true;
    return inside(s.points[0], t.points) || inside(t.points[0], s.points);
}

// Furthest distance of the points between i and j from the line through them.
double deviation(const Polyline& p, size_t i, size_t j) {
    const double length = distance(p[i], p[j]);
    double worst = 0.0;
    for (size_t k = i + 1; k < j; ++k)
        worst = std::max(worst, length > 0 ? std::fabs(cross(p[i], p[j], p[k])) / length : distance(p[i], p[k]));
    return worst;
}

// Index ranges [i, j] of nearly straight runs along the chain.
std::vector<std::pair<size_t, size_t>> straightRuns(const Polyline& chain, double tolerance) {
    std::vector<std::pair<size_t, size_t>> runs;
    size_t i = 0;
    while (i + 1 < chain.size()) {
        size_t j = i + 1;
        while (j + 1 < chain.size() && deviation(chain, i, j + 1) <= tolerance) ++j;
        runs.push_back({i, j});
        i = j;
    }
    return runs;
}

// ---- the net on the page ----------------------------------------------------------------

double glueTabWidthMm(double edgeMm) { return std::min(8.0, 0.12 * edgeMm); }

std::vector<Point2d> flatPoints(const Development& development, const FlatPiece& piece) {
    std::vector<Point2d> points;
    for (size_t r = 0; r < piece.reached.size(); ++r)
        if (piece.reached[r])
            for (const Point2d& p : development.regions[r].outline) points.push_back(applied(piece.netToFlat[r], p));
    return points;
}

Rect turnedBounds(const std::vector<Point2d>& points, double radians) {
    return boundsOf([&] {
        Polyline turned;
        const Affine turn = rotation(radians);
        for (const Point2d& p : points) turned.push_back(applied(turn, p));
        return turned;
    }());
}

// The page's room for the net, tabs included around it.
struct Room {
    double x0, y0, width, height, tabMm;
};

double fitIn(const Room& room, const Rect& flat, double edgeMm) {
    return std::min((room.width - 2 * room.tabMm) / ((flat.x1 - flat.x0) * edgeMm),
                    (room.height - 2 * room.tabMm) / ((flat.y1 - flat.y0) * edgeMm));
}

// No turn when the net fits as it lies; else the turn, in whole degrees, that lets it print
// largest.
int bestTurnDegrees(const std::vector<Point2d>& points, const Room& room, double edgeMm) {
    int best = 0;
    double bestFit = fitIn(room, turnedBounds(points, 0.0), edgeMm);
    if (bestFit >= 1.0) return 0;
    for (int degrees = 1; degrees < 180; ++degrees) {
        const double fit = fitIn(room, turnedBounds(points, degrees * kPi / 180.0), edgeMm);
        if (fit > bestFit * 1.001) {
            best = degrees;
            bestFit = fit;
        }
    }
    return best;
}

// Each reached region's outline on the page, and whether it turns positively there.
struct PagePiece {
    std::vector<Polyline> outlines;
    std::vector<double> sense;  // +1 or -1: which side of an outline edge is inside
    std::vector<Shape> triangles;
};

PagePiece pagePiece(const Development& development, const FlatPiece& piece, const Affine& flatToPage) {
    PagePiece page;
    page.outlines.resize(piece.reached.size());
    page.sense.assign(piece.reached.size(), 1.0);
    for (size_t r = 0; r < piece.reached.size(); ++r) {
        if (!piece.reached[r]) continue;
        const Affine m = product(piece.netToFlat[r], flatToPage);
        const CutRegion& region = development.regions[r];
        for (const Point2d& p : region.outline) page.outlines[r].push_back(applied(m, p));
        page.sense[r] = twiceSignedArea(page.outlines[r]) > 0 ? 1.0 : -1.0;
        for (const IndexTriple& t : region.triangles)
            page.triangles.push_back(
                shapeOf({page.outlines[r][t.a], page.outlines[r][t.b], page.outlines[r][t.c]}));
    }
    return page;
}

struct EdgeRef {
    size_t region, index;
};

// The two sides of a stretch of cut that glue together: edge t of side a meets edge t of side b,
// which runs the other way.
struct Seam {
    std::vector<EdgeRef> a, b;
};

struct NetKey {
    Point2d from, to;
    bool operator<(const NetKey& o) const {
        return std::tie(from.x, from.y, to.x, to.y) < std::tie(o.from.x, o.from.y, o.to.x, o.to.y);
    }
};

NetKey netKey(const Development& development, EdgeRef e) {
    const Polyline& outline = development.regions[e.region].outline;
    return {outline[e.index], outline[(e.index + 1) % outline.size()]};
}

// Pairs every cut edge with the edge it meets when folded (the same net points the other way).
// The first of each pair met is the seam's side a.
std::vector<Seam> seamsOf(const Development& development, const FlatPiece& piece) {
    std::map<NetKey, EdgeRef> cutEdges;
    for (size_t r = 0; r < piece.reached.size(); ++r)
        if (piece.reached[r])
            for (size_t k = 0; k < development.regions[r].outline.size(); ++k)
                if (isCutEdge(development.regions[r], k)) cutEdges[netKey(development, {r, k})] = {r, k};
    const auto partner = [&](EdgeRef e, EdgeRef& found) {
        const NetKey key = netKey(development, e);
        const auto it = cutEdges.find({key.to, key.from});
        if (it == cutEdges.end()) return false;
        found = it->second;
        return true;
    };
    std::map<NetKey, char> taken;
    std::vector<Seam> seams;
    for (size_t r = 0; r < piece.reached.size(); ++r) {
        if (!piece.reached[r]) continue;
        const size_t n = development.regions[r].outline.size();
        // Begin at an edge whose predecessor does not continue its seam, so no seam wraps.
        const auto continues = [&](size_t k) {
            EdgeRef p, q;
            const size_t before = (k + n - 1) % n;
            return isCutEdge(development.regions[r], k) && isCutEdge(development.regions[r], before) &&
                   partner({r, k}, p) && partner({r, before}, q) && p.region == q.region &&
                   (p.index + 1) % development.regions[p.region].outline.size() == q.index;
        };
        size_t start = 0;
        while (start < n && continues(start)) ++start;
        if (start == n) start = 0;
        Seam seam;
        for (size_t step = 0; step < n; ++step) {
            const size_t k = (start + step) % n;
            EdgeRef other;
            const bool side = isCutEdge(development.regions[r], k) && partner({r, k}, other) &&
                              !taken.count(netKey(development, other));
            if (!seam.a.empty() && (!side || !continues(k))) {
                seams.push_back(seam);
                seam = {};
            }
            if (!side) continue;
            taken[netKey(development, {r, k})] = 1;
            seam.a.push_back({r, k});
            seam.b.push_back(other);
        }
        if (!seam.a.empty()) seams.push_back(seam);
    }
    return seams;
}

// A seam's two sides as page points: point t of one side meets point t of the other.
struct SeamOnPage {
    Polyline a, b;
    size_t regionA, regionB;
};

SeamOnPage seamOnPage(const Seam& seam, const PagePiece& page) {
    SeamOnPage s{{}, {}, seam.a.front().region, seam.b.front().region};
    for (size_t t = 0; t < seam.a.size(); ++t) {
        const Polyline& oa = page.outlines[seam.a[t].region];
        const Polyline& ob = page.outlines[seam.b[t].region];
        s.a.push_back(oa[seam.a[t].index]);
        s.b.push_back(ob[(seam.b[t].index + 1) % ob.size()]);
    }
    const Polyline& oa = page.outlines[seam.a.back().region];
    s.a.push_back(oa[(seam.a.back().index + 1) % oa.size()]);
    s.b.push_back(page.outlines[seam.b.back().region][seam.b.back().index]);
    return s;
}

// A tab hinged on `hinge` (points in its region's outline order), `height` out from the side
// `sense` says is outside, its ends drawn in by `inset`: the hinge, then the two outer corners.
Polyline tabShape(const Polyline& hinge, double sense, double height, double inset) {
    const Point2d a = hinge.front(), b = hinge.back();
    const double length = distance(a, b);
    const double ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
    const double nx = sense * uy, ny = -sense * ux;
    Polyline shape = hinge;
    shape.push_back({b.x + height * nx - inset * ux, b.y + height * ny - inset * uy});
    shape.push_back({a.x + height * nx + inset * ux, a.y + height * ny + inset * uy});
    return shape;
}

// The room a tab needs: itself grown outwards and at both ends by `clearance`, so that no
// sliver of paper narrower than that is left between it and anything else, less a strip along
// its hinge, which touches the net by design.
Shape roomForTab(const Polyline& hinge, double sense, double height, double clearance) {
    Polyline room = tabShape(hinge, sense, height + clearance, height - clearance);
    const Point2d a = hinge.front(), b = hinge.back();
    const double length = distance(a, b);
    const double lift = std::min(0.75, height / 4);
    const double nx = sense * (b.y - a.y) / length, ny = -sense * (b.x - a.x) / length;
    for (size_t i = 0; i < hinge.size(); ++i) room[i] = {hinge[i].x + lift * nx, hinge[i].y + lift * ny};
    return shapeOf(room);
}

struct TabPlacer {
    const std::vector<Shape>& netTriangles;
    Rect page;  // tabs stay inside
    std::vector<Shape> placed;

    bool fits(const Shape& tab) const {
        if (!boxInside(tab.box, page)) return false;
        for (const Shape& t : netTriangles)
            if (overlap(tab, t)) return false;
        for (const Shape& t : placed)
            if (overlap(tab, t)) return false;
        return true;
    }
};

struct TabChoice {
    Polyline shape;
    bool onSideA;
};

// The tab along points [i, j] of a seam: on side a, else side b; full height, else lower and
// lower down to a useful minimum. False when none fits.
bool chooseTab(const SeamOnPage& seam, const PagePiece& page, size_t i, size_t j, double fullMm, TabPlacer& placer,
               TabChoice& choice) {
    const Polyline hingeA(seam.a.begin() + i, seam.a.begin() + j + 1);
    const Polyline hingeB(seam.b.rbegin() + (seam.b.size() - 1 - j), seam.b.rbegin() + (seam.b.size() - i));
    const double length = distance(hingeA.front(), hingeA.back());
    const double least = std::min(3.0, fullMm);
    double tried = 0.0;
    for (double share : {1.0, 0.7, 0.5, 0.35}) {
        const double height = std::min(share * fullMm, 0.45 * length);
        if (height < least) break;
        if (height == tried) continue;
        tried = height;
        for (bool sideA : {true, false}) {
            const Polyline& hinge = sideA ? hingeA : hingeB;
            const double sense = page.sense[sideA ? seam.regionA : seam.regionB];
            Polyline shape = tabShape(hinge, sense, height, height);
            if (!placer.fits(roomForTab(hinge, sense, height, kTabClearanceMm))) continue;
            placer.placed.push_back(shapeOf(shape));
            choice = {std::move(shape), sideA};
            return true;
        }
    }
    return false;
}

// The tab, if one fits, along points [i, j] of a seam; the edges under its hinge marked.
bool addTab(const Seam& seam, const SeamOnPage& onSeam, const PagePiece& page, size_t i, size_t j, double tabMm,
            TabPlacer& placer, NetSheetLayout& layout, std::vector<std::vector<char>>& hinged) {
    TabChoice choice;
    if (!chooseTab(onSeam, page, i, j, tabMm, placer, choice)) return false;
    const size_t hingePoints = j - i + 1;
    const Polyline& shape = choice.shape;
    layout.tabs.push_back(shape);
    layout.foldLines.push_back(Polyline(shape.begin(), shape.begin() + hingePoints));
    layout.tabOutlines.push_back({shape[hingePoints - 1], shape[hingePoints], shape[hingePoints + 1], shape[0]});
    for (size_t t = i; t < j; ++t) {
        const EdgeRef e = choice.onSideA ? seam.a[t] : seam.b[t];
        hinged[e.region][e.index] = 1;
    }
    return true;
}

// A tab on every nearly straight run of every seam where one fits; a seam that gets none that
// way, curved and short, is tried once more with one tab over its whole length.
void addTabs(const std::vector<Seam>& bySide, const std::vector<SeamOnPage>& seams, const PagePiece& page,
             Rect allowed, double tabMm, NetSheetLayout& layout, std::vector<std::vector<char>>& hinged) {
    TabPlacer placer{page.triangles, allowed, {}};
    const double straight = std::max(0.3, 0.06 * tabMm);
    for (size_t s = 0; s < seams.size(); ++s) {
        const auto runs = straightRuns(seams[s].a, straight);
        bool any = false;
        for (const auto& [i, j] : runs)
            any = addTab(bySide[s], seams[s], page, i, j, tabMm, placer, layout, hinged) || any;
        const size_t last = seams[s].a.size() - 1;
        if (!any && runs.size() > 1 && deviation(seams[s].a, 0, last) <= std::min(3.0, tabMm) / 3)
            addTab(bySide[s], seams[s], page, 0, last, tabMm, placer, layout, hinged);
    }
}

std::string labelText(size_t n) {
    std::string text;
    for (size_t k = n + 1; k > 0; k = (k - 1) / 26) text.insert(text.begin(), static_cast<char>('A' + (k - 1) % 26));
    return text;
}

// The point `share` of the way along a side, moved into the net by `into`.
Point2d labelPoint(const Polyline& side, double sense, double share, double into) {
    const double wanted = share * pathLength(side);
    double along = 0.0;
    for (size_t i = 1; i < side.size(); ++i) {
        const double step = distance(side[i - 1], side[i]);
        if (along + step >= wanted && step > 0) {
            const double f = (wanted - along) / step;
            const double ux = (side[i].x - side[i - 1].x) / step, uy = (side[i].y - side[i - 1].y) / step;
            // Inside is where the outward normal (sense * (uy, -ux)) does not point.
            return {side[i - 1].x + f * step * ux - into * sense * uy,
                    side[i - 1].y + f * step * uy + into * sense * ux};
        }
        along += step;
    }
    return side.front();
}

bool onPiece(Point2d p, const PagePiece& page) {
    for (const Shape& t : page.triangles)
        if (p.x >= t.box.x0 && p.x <= t.box.x1 && p.y >= t.box.y0 && p.y <= t.box.y1 && inside(p, t.points))
            return true;
    return false;
}

// A label's square wholly on the piece, and off the fold lines.
bool clearSpot(Point2d c, double sizeMm, const PagePiece& page, const std::vector<Polyline>& folds) {
    const double h = 0.6 * sizeMm;
    for (const Point2d corner : {Point2d{c.x - h, c.y - h}, Point2d{c.x + h, c.y - h}, Point2d{c.x - h, c.y + h},
                                 Point2d{c.x + h, c.y + h}})
        if (!onPiece(corner, page)) return false;
    for (const Polyline& fold : folds)
        for (size_t i = 1; i < fold.size(); ++i)
            if (distanceToSegment(c, fold[i - 1], fold[i]) < 0.75 * sizeMm) return false;
    return true;
}

// Where a seam ends: each side's end point and the direction leaving the seam there.
struct SeamEnd {
    Point2d point[2], out[2];
};

SeamEnd seamEnd(const SeamOnPage& seam, bool last) {
    SeamEnd end;
    const Polyline* sides[2] = {&seam.a, &seam.b};
    for (int k = 0; k < 2; ++k) {
        const Polyline& p = *sides[k];
        const Point2d at = last ? p.back() : p.front(), before = last ? p[p.size() - 2] : p[1];
        const double length = std::max(distance(at, before), 1e-12);
        end.point[k] = at;
        end.out[k] = {(at.x - before.x) / length, (at.y - before.y) / length};
    }
    return end;
}

// Two seams ending at the same two points, where the cut runs on straight across a fold.
bool runOnStraight(const SeamEnd& e, const SeamEnd& f) {
    const int k = distance(e.point[0], f.point[0]) < distance(e.point[0], f.point[1]) ? 0 : 1;
    return e.out[0].x * f.out[k].x + e.out[0].y * f.out[k].y < -0.9;
}

// Seams that continue each other straight across a fold share one label, as long as together
// they are not longer than `longestMm`: a long curve gets a pair of letters every so often.
std::vector<size_t> labelGroups(const std::vector<SeamOnPage>& seams, double longestMm) {
    std::vector<size_t> group(seams.size());
    std::iota(group.begin(), group.end(), 0);
    std::vector<double> length;
    for (const SeamOnPage& seam : seams) length.push_back(pathLength(seam.a));
    const auto root = [&](size_t s) {
        while (group[s] != s) s = group[s] = group[group[s]];
        return s;
    };
    const auto key = [](Point2d p, Point2d q) {
        std::pair<long, long> a{std::lround(p.x * 1e4), std::lround(p.y * 1e4)};
        std::pair<long, long> b{std::lround(q.x * 1e4), std::lround(q.y * 1e4)};
        return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
    };
    std::map<std::pair<std::pair<long, long>, std::pair<long, long>>, std::pair<size_t, SeamEnd>> ends;
    for (size_t s = 0; s < seams.size(); ++s) {
        for (bool last : {false, true}) {
            const SeamEnd end = seamEnd(seams[s], last);
            if (distance(end.point[0], end.point[1]) < 1e-6) continue;  // a corner where both sides meet
            const auto it = ends.emplace(key(end.point[0], end.point[1]), std::make_pair(s, end)).first;
            if (it->second.first == s || !runOnStraight(end, it->second.second)) continue;
            const size_t p = root(s), q = root(it->second.first);
            if (p == q || length[p] + length[q] > longestMm) continue;
            group[p] = q;
            length[q] += length[p];
        }
    }
    for (size_t s = 0; s < seams.size(); ++s) group[s] = root(s);
    return group;
}

void addLabels(const std::vector<SeamOnPage>& seams, const PagePiece& page, const std::vector<Polyline>& folds,
               double sizeMm, double edgeMm, std::vector<EdgeLabel>& labels) {
    const std::vector<size_t> group = labelGroups(seams, 1.25 * edgeMm);
    // Each group labelled once, on its longest seam.
    std::map<size_t, size_t> longest, order;
    for (size_t s = 0; s < seams.size(); ++s) {
        const auto it = longest.find(group[s]);
        if (it == longest.end()) {
            longest[group[s]] = s;
            order[group[s]] = order.size();
        } else if (pathLength(seams[s].a) > pathLength(seams[it->second].a)) {
            it->second = s;
        }
    }
    // Lettered in order of first appearance.
    std::vector<std::pair<size_t, size_t>> byOrder;
    for (const auto& [g, seam] : longest) byOrder.push_back({order[g], seam});
    std::sort(byOrder.begin(), byOrder.end());
    size_t lettered = 0;
    for (const auto& [rank, longestSeam] : byOrder) {
        // A lambda may not capture a structured binding in C++17 (clang, the page's compiler).
        const size_t s = longestSeam;
        // A stub shorter than its letter glues along with its neighbours.
        if (pathLength(seams[s].a) < 1.5 * sizeMm) continue;
        const std::string text = labelText(lettered++);
        const double into = 0.8 + 0.6 * sizeMm;
        // Side b's points run against its outline.
        const auto at = [&](double share, double deeper, bool sideB) {
            return sideB ? labelPoint(seams[s].b, -page.sense[seams[s].regionB], share, into * deeper)
                         : labelPoint(seams[s].a, page.sense[seams[s].regionA], share, into * deeper);
        };
        // The two labels face each other across the seam: the same share of the way along it.
        // Off the fold lines if they can be, on the piece if they can be.
        Point2d a = at(0.5, 1.0, false), b = at(0.5, 1.0, true);
        bool found = false;
        const std::vector<Polyline> none;
        for (const std::vector<Polyline>* avoid : {&folds, &none})
            for (double deeper : {1.0, 1.5, 0.7})
                for (double share : {0.5, 0.4, 0.6, 0.3, 0.7, 0.2, 0.8})
                    if (!found && clearSpot(at(share, deeper, false), sizeMm, page, *avoid) &&
                        clearSpot(at(share, deeper, true), sizeMm, page, *avoid)) {
                        a = at(share, deeper, false);
                        b = at(share, deeper, true);
                        found = true;
                    }
        labels.push_back({a, sizeMm, text});
        labels.push_back({b, sizeMm, text});
    }
}

// Runs of consecutive edges of each outline that pass `wanted`, as polylines.
template <typename Wanted>
void addRuns(const PagePiece& page, const FlatPiece& piece, Wanted wanted, std::vector<Polyline>& runs) {
    for (size_t r = 0; r < piece.reached.size(); ++r) {
        if (!piece.reached[r]) continue;
        const Polyline& outline = page.outlines[r];
        const size_t n = outline.size();
        size_t start = 0;
        while (start < n && wanted(r, start) && wanted(r, (start + n - 1) % n)) ++start;
        if (start == n) start = 0;
        Polyline run;
        for (size_t step = 0; step < n; ++step) {
            const size_t k = (start + step) % n;
            if (!wanted(r, k)) {
                if (!run.empty()) runs.push_back(run);
                run.clear();
                continue;
            }
            if (run.empty()) run.push_back(outline[k]);
            run.push_back(outline[(k + 1) % n]);
        }
        if (!run.empty()) runs.push_back(run);
    }
}

// Fold edges lie in two regions' outlines; each is kept once.
void addFolds(const Development& development, const FlatPiece& piece, const PagePiece& page, std::vector<Polyline>& folds) {
    std::map<std::pair<std::pair<long, long>, std::pair<long, long>>, char> drawn;
    const auto key = [](Point2d p) { return std::make_pair(std::lround(p.x * 1000), std::lround(p.y * 1000)); };
    for (size_t r = 0; r < piece.reached.size(); ++r) {
        if (!piece.reached[r]) continue;
        const Polyline& outline = page.outlines[r];
        for (size_t k = 0; k < outline.size(); ++k) {
            if (isCutEdge(development.regions[r], k)) continue;
            const Point2d a = outline[k], b = outline[(k + 1) % outline.size()];
            auto ka = key(a), kb = key(b);
            if (kb < ka) std::swap(ka, kb);
            if (drawn.emplace(std::make_pair(ka, kb), 1).second) folds.push_back({a, b});
        }
    }
}

std::string millimetres(double mm) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", mm);
    std::string s = text;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s + " mm";
}

void addNetLegend(NetSheetLayout& layout, double askedMm, PageSize page) {
    const double y = page.heightMm - kMarginMm - kLegendMm + 6.0;
    layout.scale = {{kMarginMm, y}, layout.edgeMm};
    std::string words = "One face edge: " + millimetres(layout.edgeMm);
    if (layout.fit < 1.0) {
        char percent[64];
        std::snprintf(percent, sizeof percent, " (scaled down to %.0f %% of %s to fit the page)", layout.fit * 100.0,
                      millimetres(askedMm).c_str());
        words += percent;
    } else {
        words += " (real size: print at 100 %, no fitting to the page)";
    }
    layout.texts.push_back({{kMarginMm, y + 6.0}, 3.2, words, false});
    layout.texts.push_back({{kMarginMm, y + 10.5},
                            2.8,
                            "Cut along the solid lines, fold along the dashed lines, glue each tab under the edge "
                            "with the same letter as its hinge.",
                            false});
}

// For a shape other than the regular one, the words on the scale name the three side lengths.
void nameFaceSides(std::vector<TextLine>& texts, const SheetOptions& options, double longestMm) {
    const double* p = options.shape;
    if (p[0] == p[1] && p[1] == p[2]) return;
    const Solid solid = shapedSolid(p[0], p[1], p[2]);
    double sides[3] = {edgeLength(solid, 0, 1), edgeLength(solid, 0, 2), edgeLength(solid, 1, 2)};
    std::sort(sides, sides + 3);
    const std::string lead = "One face edge: " + millimetres(longestMm);
    for (TextLine& t : texts) {
        if (t.text.compare(0, lead.size(), lead) != 0) continue;
        t.text = "Face sides: " + millimetres(longestMm) + ", " +
                 millimetres(longestMm * sides[1] / sides[2]) + ", " + millimetres(longestMm * sides[0] / sides[2]) +
                 t.text.substr(lead.size());
    }
}

}  // namespace

double sheetEdgeMm(SheetKind kind, const SheetOptions& options) {
    if (options.edgeMm > 0.0) return options.edgeMm;
    return kind == SheetKind::net ? kNetEdgeMm : kTilingEdgeMm;
}

NetSheetLayout layOutNet(const Development& development, const FlatPiece& piece, const SheetOptions& options, PageSize page) {
    NetSheetLayout layout;
    const double asked = sheetEdgeMm(SheetKind::net, options);
    // Room is left for tabs either way, so the net lies in the same place with or without them.
    const double tabMm = glueTabWidthMm(asked);
    const Room room{kMarginMm, kMarginMm, page.widthMm - 2 * kMarginMm, page.heightMm - 2 * kMarginMm - kLegendMm,
                    tabMm};
    const std::vector<Point2d> points = flatPoints(development, piece);
    const int turn = bestTurnDegrees(points, room, asked);
    const Rect flat = turnedBounds(points, turn * kPi / 180.0);
    layout.turnDegrees = turn;
    layout.fit = std::min(1.0, fitIn(room, flat, asked));
    layout.edgeMm = asked * layout.fit;
    const double e = layout.edgeMm;
    // Centred in the room; y turned downwards for the page.
    const double left = room.x0 + (room.width - (flat.x1 - flat.x0) * e) / 2;
    const double top = room.y0 + (room.height - (flat.y1 - flat.y0) * e) / 2;
    layout.flatToPage = product(product(rotation(turn * kPi / 180.0), scaling(e, -e)),
                                translation(left - flat.x0 * e, top + flat.y1 * e));

    const PagePiece onPage = pagePiece(development, piece, layout.flatToPage);
    const std::vector<Seam> bySide = seamsOf(development, piece);
    std::vector<SeamOnPage> seams;
    for (const Seam& seam : bySide) seams.push_back(seamOnPage(seam, onPage));

    // Edges under a tab's hinge are folded, not cut.
    std::vector<std::vector<char>> hinged(piece.reached.size());
    for (size_t r = 0; r < piece.reached.size(); ++r) hinged[r].assign(development.regions[r].outline.size(), 0);
    if (options.tabs)
        addTabs(bySide, seams, onPage,
                {kPageEdgeMm, kPageEdgeMm, page.widthMm - kPageEdgeMm, page.heightMm - kMarginMm - kLegendMm}, tabMm,
                layout, hinged);
    addRuns(onPage, piece,
            [&](size_t r, size_t k) { return isCutEdge(development.regions[r], k) && !hinged[r][k]; }, layout.cutLines);
    addFolds(development, piece, onPage, layout.foldLines);
    addLabels(seams, onPage, layout.foldLines, std::clamp(0.05 * e, 2.2, 4.0), e, layout.labels);
    addNetLegend(layout, asked, page);
    nameFaceSides(layout.texts, options, layout.edgeMm);
    return layout;
}

namespace {

// Where copy (i, j) of the landed lattice lies, in flat units: odd rows hold copies turned by a
// half-turn.
Affine latticePlace(int32_t i, int32_t j) {
    const LandingPlace landing = landingPlace(i, j, 1.0, 1.0);
    Affine place = translation(landing.offset.x, landing.offset.y);
    if (landing.halfTurn) place = product(product(rotation(kPi), translation(landing.step.x, landing.step.y)), place);
    return place;
}

const double kTitleMm = 22.0;    // band above the copies: title and scale
const double kCaptionMm = 12.0;  // band below them

void addTilingWords(TilingSheetLayout& layout, PageSize page) {
    layout.texts.push_back({{kMarginMm, kMarginMm + 5.5}, 6.0, "The development tiles the plane", true});
    const double y = kMarginMm + 13.0;
    // A bar longer than the page is left out; the words still say the length.
    const bool barFits = layout.edgeMm < page.widthMm - 2 * kMarginMm - 50.0;
    layout.scale = {{kMarginMm, y}, barFits ? layout.edgeMm : 0.0};
    layout.texts.push_back({{kMarginMm + (barFits ? layout.edgeMm + 3.0 : 0.0), y + 1.2},
                            3.2,
                            "One face edge: " + millimetres(layout.edgeMm),
                            false});
    layout.texts.push_back({{kMarginMm, page.heightMm - kMarginMm - 3.0},
                            3.0,
                            "Copies of the cut-open tetrahedron, one outlined in bold, cover the plane without gaps "
                            "or overlaps.",
                            false});
}

}  // namespace

TilingSheetLayout layOutTiling(const Development& development, const FlatPiece& piece, const SheetOptions& options,
                               PageSize page) {
    TilingSheetLayout layout;
    layout.edgeMm = sheetEdgeMm(SheetKind::tiling, options);
    const double edge = layout.edgeMm;
    layout.area = {kMarginMm, kMarginMm + kTitleMm, page.widthMm - kMarginMm, page.heightMm - kMarginMm - kCaptionMm};
    const Point2d centre{(layout.area.x0 + layout.area.x1) / 2, (layout.area.y0 + layout.area.y1) / 2};
    const Affine toPage = product(scaling(edge, -edge), translation(centre.x, centre.y));
    const std::vector<Point2d> points = flatPoints(development, piece);
    const Rect box = boundsOf(points);
    const double reach = std::max({std::fabs(box.x0), std::fabs(box.x1), std::fabs(box.y0), std::fabs(box.y1)}) + 2.0;
    // Another shape's copies are the regular lattice's taken to its plane.
    const Affine toShape = shapeMap(development, options);
    const Matrix2d back = Matrix2d{toShape.xx, toShape.xy, toShape.yx, toShape.yy}.inverse();
    const Affine fromShape{back.m00, back.m10, back.m01, back.m11, 0.0, 0.0};
    const double stretch = std::max({std::fabs(fromShape.xx) + std::fabs(fromShape.xy),
                                     std::fabs(fromShape.yx) + std::fabs(fromShape.yy), 1.0});
    const int32_t rows =
        static_cast<int32_t>(std::ceil(stretch * ((page.heightMm / edge) / (kSqrt3 / 2) / 2 + reach))) + 1;
    const int32_t columns = static_cast<int32_t>(std::ceil(stretch * (page.widthMm / edge / 4 + reach))) + rows;
    double nearest = INFINITY;
    for (int32_t j = -rows; j <= rows; ++j) {
        for (int32_t i = -columns; i <= columns; ++i) {
            const Affine flatToPage = product(product(product(fromShape, latticePlace(i, j)), toShape), toPage);
            const Rect onPage =
                boundsOf({applied(flatToPage, {box.x0, box.y0}), applied(flatToPage, {box.x1, box.y0}),
                          applied(flatToPage, {box.x0, box.y1}), applied(flatToPage, {box.x1, box.y1})});
            if (!boxesMeet(onPage, layout.area)) continue;
            // The copy outlined: wholly on the sheet, nearest its middle.
            const double off = distance({(onPage.x0 + onPage.x1) / 2, (onPage.y0 + onPage.y1) / 2}, centre) +
                               (boxInside(onPage, layout.area) ? 0.0 : 1e6);
            if (off < nearest) {
                nearest = off;
                layout.outlined = layout.copies.size();
            }
            layout.copies.push_back({flatToPage, landedShade(i, j)});
        }
    }
    addTilingWords(layout, page);
    nameFaceSides(layout.texts, options, layout.edgeMm);
    return layout;
}
