/*
 * Turns a development's cut regions into interleaved vertex and index arrays: each region alone in
 * its net coordinates, for copies whose hinges fold, and every region placed flat into one mesh
 * with its bounding box, for landed copies. pieceGeometryFor keeps two such preparations, keyed by
 * stamp, both tolerances and the counts from developmentShape, and on a miss rebuilds the slot not
 * used last. Each rebuild gets a new serial, so buffers made from a preparation can tell when it
 * was replaced.
 */
#include "render/piece_geometry.h"

#include <algorithm>

#include "engine/solid.h"
#include "spread/development_geometry.h"
#include "render/outline_simplify.h"
#include "spread/development.h"

void appendMeshVertex(std::vector<float>& vertices, Point2d p) {
    const Point2d st = netTexCoord(p);
    vertices.insert(vertices.end(), {static_cast<float>(st.x), static_cast<float>(st.y),
                                     static_cast<float>(p.x), static_cast<float>(p.y), 0.0f});
}

// Every outline point becomes a vertex, so the region's indices stay valid; a triangle or edge
// with any index outside the outline is dropped rather than sent.
MeshArrays regionMesh(const CutRegion& region) {
    MeshArrays mesh;
    mesh.vertices.reserve(region.outline.size() * kMeshStride);
    for (const Point2d& p : region.outline) appendMeshVertex(mesh.vertices, p);
    const uint32_t count = static_cast<uint32_t>(region.outline.size());
    auto inside = [count](int32_t k) { return k >= 0 && static_cast<uint32_t>(k) < count; };
    mesh.triangles.reserve(region.triangles.size() * 3);
    for (const IndexTriple& t : region.triangles) {
        if (!inside(t.a) || !inside(t.b) || !inside(t.c)) continue;
        // t0, t2, t1: the callers' face culling is set for this winding.
        mesh.triangles.insert(mesh.triangles.end(), {uint32_t(t.a), uint32_t(t.c), uint32_t(t.b)});
    }
    mesh.lines.reserve(region.edges.size() * 2);
    for (const IndexPair& e : region.edges)
        if (inside(e.a) && inside(e.b)) mesh.lines.insert(mesh.lines.end(), {uint32_t(e.a), uint32_t(e.b)});
    return mesh;
}

namespace {

// Each region, placed flat in the copy's frame, appended to one mesh in the walk's order.
void appendFlatCopy(const Development& development, const std::vector<MeshArrays>& regions, MeshArrays& flat) {
    // Frames are indexed by region, and each visit of the walk appends that region's mesh once
    // more.
    const std::vector<Mat4> frames = regionFlatFrames(development);
    for (const PlacementVisit& visit : placementWalk(development)) {
        const MeshArrays& mesh = regions[visit.region];
        const Mat4& frame = frames[visit.region];
        // Vertices already in the flat mesh; this region's indices are offset by it, e.g. after a
        // first region of 4 points the second's index 0 becomes 4.
        const uint32_t base = static_cast<uint32_t>(flat.vertices.size() / kMeshStride);
        for (size_t v = 0; v < mesh.vertices.size(); v += kMeshStride) {
            // Only the position goes through the frame; the texture coordinates stay those of the
            // net point.
            const Vec3d p = apply4(frame, mesh.vertices[v + 2], mesh.vertices[v + 3], 0.0);
            flat.vertices.insert(flat.vertices.end(),
                                 {mesh.vertices[v], mesh.vertices[v + 1], static_cast<float>(p.x),
                                  static_cast<float>(p.y), static_cast<float>(p.z)});
        }
        for (uint32_t k : mesh.triangles) flat.triangles.push_back(base + k);
        for (uint32_t k : mesh.lines) flat.lines.push_back(base + k);
    }
}

}  // namespace

// Region count, placement count, then three counts per region: two regions give 2 + 2 × 3 = 8
// entries.
std::vector<size_t> developmentShape(const Development& development) {
    std::vector<size_t> shape{development.regions.size(), development.placements.size()};
    for (const CutRegion& r : development.regions)
        shape.insert(shape.end(), {r.outline.size(), r.triangles.size(), r.edges.size()});
    return shape;
}

namespace {

// The regions' arrays, their outlines simplified within `tolerance` when that is above 0.
std::vector<MeshArrays> regionMeshes(const Development& development, double tolerance) {
    std::vector<MeshArrays> meshes;
    // A tolerance of 0 or below keeps the exact outlines.
    if (tolerance <= 0.0) {
        for (const CutRegion& region : development.regions) meshes.push_back(regionMesh(region));
    } else {
        for (const CutRegion& region : simplifiedRegions(development, tolerance)) meshes.push_back(regionMesh(region));
    }
    return meshes;
}

}  // namespace

PieceGeometry preparePieceGeometry(const Development& development, double flatTolerance, double flightTolerance) {
    PieceGeometry g;
    g.developmentStamp = development.stamp;
    g.shape = developmentShape(development);
    g.flatTolerance = flatTolerance;
    g.flightTolerance = flightTolerance;
    g.regions = regionMeshes(development, flightTolerance);
    // Without a developed state only the per-region meshes are made; flat stays empty and its
    // bounds keep their defaults.
    if (!isDeveloped(development)) return g;
    const std::vector<MeshArrays> flatRegions =
        flatTolerance == flightTolerance ? std::vector<MeshArrays>{} : regionMeshes(development, flatTolerance);
    appendFlatCopy(development, flatTolerance == flightTolerance ? g.regions : flatRegions, g.flat);
    if (g.flat.vertices.empty()) return g;
    // Seeded from the first vertex's x, y (entries 2 and 3 of the stride), so the box spans
    // positions, not texture coordinates.
    g.flatMin = g.flatMax = {g.flat.vertices[2], g.flat.vertices[3]};
    for (size_t v = 0; v < g.flat.vertices.size(); v += kMeshStride) {
        g.flatMin = {std::min<double>(g.flatMin.x, g.flat.vertices[v + 2]), std::min<double>(g.flatMin.y, g.flat.vertices[v + 3])};
        g.flatMax = {std::max<double>(g.flatMax.x, g.flat.vertices[v + 2]), std::max<double>(g.flatMax.y, g.flat.vertices[v + 3])};
    }
    return g;
}

const PieceGeometry& pieceGeometryFor(const Development& development, double flatTolerance, double flightTolerance) {
    // Two kept: frames with copies in flight and frames with every copy landed may want
    // different tolerances, and the animation goes from one to the other every cycle.
    static PieceGeometry prepared[2];
    static size_t lastUsed = 0;
    static uint64_t serials = 0;
    const std::vector<size_t> shape = developmentShape(development);
    // The slot used last is checked first, then the other one.
    for (size_t k : {lastUsed, 1 - lastUsed}) {
        const PieceGeometry& g = prepared[k];
        if (g.developmentStamp == development.stamp && g.flatTolerance == flatTolerance &&
            g.flightTolerance == flightTolerance && g.shape == shape) {
            lastUsed = k;
            return g;
        }
    }
    // The hit slot is kept, so switching between two tolerance pairs each cycle rebuilds nothing
    // after both are made.
    lastUsed = 1 - lastUsed;
    prepared[lastUsed] = preparePieceGeometry(development, flatTolerance, flightTolerance);
    // Serials start at 1, so a fresh preparation never matches the default serial of 0.
    prepared[lastUsed].serial = ++serials;
    return prepared[lastUsed];
}
