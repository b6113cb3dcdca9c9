#include "render/piece_geometry.h"

#include <algorithm>

#include "engine/solid.h"
#include "render/matrix_replay.h"
#include "render/outline_simplify.h"
#include "spread/development.h"

void appendMeshVertex(std::vector<float>& vertices, Point2d p) {
    const Point2d st = netTexCoord(p);
    vertices.insert(vertices.end(), {static_cast<float>(st.x), static_cast<float>(st.y),
                                     static_cast<float>(p.x), static_cast<float>(p.y), 0.0f});
}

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

// Appends each region, placed flat in the copy's frame, to one mesh.
class FlatPieceSink : public MatrixReplay {
public:
    FlatPieceSink(const std::vector<MeshArrays>& regions, MeshArrays& flat) : regions_(regions), flat_(flat) {}
    void region(int32_t r) override {
        const MeshArrays& mesh = regions_[r];
        const uint32_t base = static_cast<uint32_t>(flat_.vertices.size() / kMeshStride);
        for (size_t v = 0; v < mesh.vertices.size(); v += kMeshStride) {
            const Vec3d p = apply4(top(), mesh.vertices[v + 2], mesh.vertices[v + 3], 0.0);
            flat_.vertices.insert(flat_.vertices.end(),
                                  {mesh.vertices[v], mesh.vertices[v + 1], static_cast<float>(p.x),
                                   static_cast<float>(p.y), static_cast<float>(p.z)});
        }
        for (uint32_t k : mesh.triangles) flat_.triangles.push_back(base + k);
        for (uint32_t k : mesh.lines) flat_.lines.push_back(base + k);
    }

private:
    const std::vector<MeshArrays>& regions_;
    MeshArrays& flat_;
};

}  // namespace

std::vector<size_t> developmentShape(const CutEngine& engine) {
    std::vector<size_t> shape{currentDevelopment(engine).regions.size(), currentDevelopment(engine).placements.size()};
    for (const CutRegion& r : currentDevelopment(engine).regions)
        shape.insert(shape.end(), {r.outline.size(), r.triangles.size(), r.edges.size()});
    return shape;
}

namespace {

// The regions' arrays, their outlines simplified within `tolerance` when that is above 0.
std::vector<MeshArrays> regionMeshes(const CutEngine& engine, double tolerance) {
    std::vector<MeshArrays> meshes;
    if (tolerance <= 0.0) {
        for (const CutRegion& region : currentDevelopment(engine).regions) meshes.push_back(regionMesh(region));
    } else {
        for (const CutRegion& region : simplifiedRegions(engine, tolerance)) meshes.push_back(regionMesh(region));
    }
    return meshes;
}

}  // namespace

PieceGeometry preparePieceGeometry(const CutEngine& engine, double flatTolerance, double flightTolerance) {
    PieceGeometry g;
    g.developmentStamp = currentDevelopment(engine).stamp;
    g.shape = developmentShape(engine);
    g.flatTolerance = flatTolerance;
    g.flightTolerance = flightTolerance;
    g.regions = regionMeshes(engine, flightTolerance);
    if (!isDeveloped(engine)) return g;
    const std::vector<MeshArrays> flatRegions =
        flatTolerance == flightTolerance ? std::vector<MeshArrays>{} : regionMeshes(engine, flatTolerance);
    FlatPieceSink sink(flatTolerance == flightTolerance ? g.regions : flatRegions, g.flat);
    walkPlacementTree(sink, engine, 0.0);
    if (g.flat.vertices.empty()) return g;
    g.flatMin = g.flatMax = {g.flat.vertices[2], g.flat.vertices[3]};
    for (size_t v = 0; v < g.flat.vertices.size(); v += kMeshStride) {
        g.flatMin = {std::min<double>(g.flatMin.x, g.flat.vertices[v + 2]), std::min<double>(g.flatMin.y, g.flat.vertices[v + 3])};
        g.flatMax = {std::max<double>(g.flatMax.x, g.flat.vertices[v + 2]), std::max<double>(g.flatMax.y, g.flat.vertices[v + 3])};
    }
    return g;
}

const PieceGeometry& pieceGeometryFor(const CutEngine& engine, double flatTolerance, double flightTolerance) {
    // Two kept: frames with copies in flight and frames with every copy landed may want
    // different tolerances, and the animation goes from one to the other every cycle.
    static PieceGeometry prepared[2];
    static size_t lastUsed = 0;
    static uint64_t serials = 0;
    const std::vector<size_t> shape = developmentShape(engine);
    for (size_t k : {lastUsed, 1 - lastUsed}) {
        const PieceGeometry& g = prepared[k];
        if (g.developmentStamp == currentDevelopment(engine).stamp && g.flatTolerance == flatTolerance &&
            g.flightTolerance == flightTolerance && g.shape == shape) {
            lastUsed = k;
            return g;
        }
    }
    lastUsed = 1 - lastUsed;
    prepared[lastUsed] = preparePieceGeometry(engine, flatTolerance, flightTolerance);
    prepared[lastUsed].serial = ++serials;
    return prepared[lastUsed];
}
