#include "render/outline_simplify.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "triangulate/constrained_delaunay.h"
#include "triangulate/outline_completion.h"
#include "spread/region_outline.h"
#include "spread/development.h"

namespace {

bool pointBefore(Point2d a, Point2d b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }

// Marks the points between first and last (positions counted on, modulo n) that a
// Douglas-Peucker pass keeps.
void keepStretch(const std::vector<Point2d>& outline, size_t first, size_t last, double tolerance,
                 std::vector<char>& keep) {
    const size_t n = outline.size();
    std::vector<std::pair<size_t, size_t>> stack{{first, last}};
    while (!stack.empty()) {
        const auto [s, e] = stack.back();
        stack.pop_back();
        double worst = -1.0;
        size_t at = s;
        for (size_t k = s + 1; k < e; ++k) {
            const double d = distanceToSegment(outline[k % n], outline[s % n], outline[e % n]);
            if (d > worst || (d == worst && pointBefore(outline[k % n], outline[at % n]))) {
                worst = d;
                at = k;
            }
        }
        if (worst <= tolerance) continue;
        keep[at % n] = 1;
        stack.push_back({s, at});
        stack.push_back({at, e});
    }
}

// cut[k]: the outline's edge from point k to point k + 1 is a cut line.
std::vector<char> cutFlags(const CutRegion& region) {
    const size_t n = region.outline.size();
    std::vector<char> cut(n, 0);
    for (const IndexPair& e : region.edges) {
        if (e.a < 0 || e.b < 0 || size_t(e.a) >= n || size_t(e.b) >= n) continue;
        if (size_t(e.b) == (size_t(e.a) + 1) % n) cut[e.a] = 1;
        else if (size_t(e.a) == (size_t(e.b) + 1) % n) cut[e.b] = 1;
    }
    return cut;
}

}  // namespace

std::vector<Point2d> sortedNodePoints(const Development& development) {
    std::vector<Point2d> points;
    for (const CutNode& node : development.nodes) points.push_back(node.pos);
    std::sort(points.begin(), points.end(), pointBefore);
    return points;
}

std::vector<uint32_t> simplifiedOutline(const CutRegion& region, double tolerance,
                                        const std::vector<Point2d>& fixedPoints) {
    const size_t n = region.outline.size();
    std::vector<uint32_t> kept;
    if (n < 4) {
        for (size_t k = 0; k < n; ++k) kept.push_back(static_cast<uint32_t>(k));
        return kept;
    }
    const std::vector<char> cut = cutFlags(region);
    std::vector<char> keep(n, 0);
    std::vector<size_t> anchors;
    for (size_t k = 0; k < n; ++k)
        if (cut[(k + n - 1) % n] != cut[k] ||
            std::binary_search(fixedPoints.begin(), fixedPoints.end(), region.outline[k], pointBefore))
            anchors.push_back(k);
    if (anchors.empty()) anchors = {0, n / 2};
    for (size_t a : anchors) keep[a] = 1;
    for (size_t i = 0; i < anchors.size(); ++i) {
        const size_t first = anchors[i];
        const size_t last = i + 1 < anchors.size() ? anchors[i + 1] : anchors[0] + n;
        keepStretch(region.outline, first, last, tolerance, keep);
    }
    for (size_t k = 0; k < n; ++k)
        if (keep[k]) kept.push_back(static_cast<uint32_t>(k));
    return kept;
}

namespace {

// The region with only the points at positions `kept` (in outline order), triangulated again;
// false when the new triangles do not tile the kept outline exactly (it touches or crosses
// itself), so that drawing it would leave a hole or an overlap of equal area.
bool keptRegion(const CutRegion& region, const std::vector<uint32_t>& kept, CutRegion& small) {
    const size_t m = kept.size();
    if (m < 3) return false;
    const std::vector<char> cut = cutFlags(region);
    small = CutRegion{};
    small.face = region.face;
    std::vector<IndexPair> loop;
    std::vector<int32_t> cycle;
    for (size_t k = 0; k < m; ++k) {
        small.outline.push_back(region.outline[kept[k]]);
        loop.push_back({static_cast<int32_t>(k), static_cast<int32_t>((k + 1) % m)});
        cycle.push_back(static_cast<int32_t>(k));
        // Kept points split the outline only where its kind changes, so the first edge after
        // a kept point tells the kind of the whole stretch up to the next one.
        if (cut[kept[k]]) small.edges.push_back(loop.back());
    }
    ConstrainedDelaunay triangulation(small.outline, loop, small.triangles);
    return tilingFault(small.outline, cycle, small.triangles) == nullptr;
}

}  // namespace

std::vector<CutRegion> simplifiedRegions(const Development& development, double tolerance) {
    const std::vector<CutRegion>& regions = development.regions;
    const std::vector<Point2d> nodes = sortedNodePoints(development);
    // A point is kept wherever it lies when any region keeps it: the two sides of a cut then
    // keep the same points even where one side is too small to simplify or is drawn in full.
    std::vector<Point2d> keptPoints;
    for (const CutRegion& region : regions)
        for (uint32_t k : simplifiedOutline(region, tolerance, nodes)) keptPoints.push_back(region.outline[k]);
    std::vector<CutRegion> result(regions.size());
    std::vector<size_t> keptCount(regions.size(), SIZE_MAX);  // none built yet
    std::vector<char> whole(regions.size(), 0);
    for (bool changed = true; changed;) {
        changed = false;
        std::sort(keptPoints.begin(), keptPoints.end(), pointBefore);
        keptPoints.erase(std::unique(keptPoints.begin(), keptPoints.end(), samePoint), keptPoints.end());
        for (size_t r = 0; r < regions.size(); ++r) {
            if (whole[r]) continue;
            const CutRegion& region = regions[r];
            std::vector<uint32_t> kept;
            for (size_t k = 0; k < region.outline.size(); ++k)
                if (std::binary_search(keptPoints.begin(), keptPoints.end(), region.outline[k], pointBefore))
                    kept.push_back(static_cast<uint32_t>(k));
            if (kept.size() == keptCount[r]) continue;
            keptCount[r] = kept.size();
            if (kept.size() < region.outline.size() && keptRegion(region, kept, result[r])) continue;
            // Drawn in full, so its neighbours keep every point they share with it.
            result[r] = region;
            whole[r] = 1;
            keptPoints.insert(keptPoints.end(), region.outline.begin(), region.outline.end());
            changed = true;
        }
    }
    return result;
}
