#include "outline_check.h"

#include <cmath>
#include <algorithm>
#include <sstream>
#include <utility>

namespace {

// Winding number of the outline around p (p on no edge).
int windingAround(const std::vector<Point2d>& outline, Point2d p) {
    int winding = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Point2d a = outline[i], b = outline[(i + 1) % outline.size()];
        const double side = twiceSignedArea(a, b, p);
        if (a.y <= p.y && b.y > p.y && side > 0) ++winding;
        if (a.y > p.y && b.y <= p.y && side < 0) --winding;
    }
    return winding;
}

std::string describe(const char* what, size_t i) {
    std::ostringstream text;
    text << what << " " << i;
    return text.str();
}

}  // namespace

std::vector<IndexPair> outlineEdges(size_t n) {
    std::vector<IndexPair> edges;
    for (size_t i = 0; i < n; ++i) edges.push_back({int32_t(i), int32_t((i + 1) % n)});
    return edges;
}

std::string outlineTilingFault(const std::vector<Point2d>& outline,
                               const std::vector<IndexTriple>& triangles) {
    const size_t n = outline.size();
    if (n < 3) return triangles.empty() ? "" : "triangles for fewer than three points";
    if (triangles.size() != n - 2) {
        return describe("wrong triangle count", triangles.size());
    }
    std::vector<std::pair<int32_t, int32_t>> used;  // every directed edge of every triangle
    double area = 0.0;
    for (size_t i = 0; i < triangles.size(); ++i) {
        const IndexTriple& t = triangles[i];
        for (const int32_t k : {t.a, t.b, t.c}) {
            if (k < 0 || size_t(k) >= n) return describe("index out of range in triangle", i);
        }
        const double twice = twiceSignedArea(outline[t.a], outline[t.b], outline[t.c]);
        if (!(twice < 0)) return describe("not clockwise or degenerate: triangle", i);
        area += twice;
        used.insert(used.end(), {{t.a, t.b}, {t.b, t.c}, {t.c, t.a}});
    }
    std::sort(used.begin(), used.end());
    const auto count = [&used](int32_t a, int32_t b) {
        const auto range = std::equal_range(used.begin(), used.end(), std::make_pair(a, b));
        return range.second - range.first;
    };
    for (size_t i = 0; i < n; ++i) {
        const int32_t a = int32_t(i), b = int32_t((i + 1) % n);
        if (count(a, b) != 1 || count(b, a) != 0) return describe("outline edge wrong", i);
    }
    for (const auto& e : used) {
        const bool onOutline = (e.first + 1) % int32_t(n) == e.second;
        if (!onOutline && (count(e.first, e.second) != 1 || count(e.second, e.first) != 1)) {
            return "inner edge not shared by exactly two triangles";
        }
    }
    const double outlineArea = twiceSignedArea(outline);
    if (std::fabs(area - outlineArea) > 1e-9 * std::fabs(outlineArea)) return "area differs";
    const size_t step = triangles.size() > 400 ? triangles.size() / 200 : 1;
    for (size_t i = 0; i < triangles.size(); i += step) {
        const IndexTriple& t = triangles[i];
        const Point2d centre{(outline[t.a].x + outline[t.b].x + outline[t.c].x) / 3,
                             (outline[t.a].y + outline[t.b].y + outline[t.c].y) / 3};
        if (windingAround(outline, centre) == 0) return describe("outside the outline: triangle", i);
    }
    return "";
}
