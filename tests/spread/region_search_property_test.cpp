// Random cuts of one face, built by splitting known regions, so the true regions are known.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "spread/development.h"
#include "spread/region_search.h"
#include "tests/common/console_capture.h"

namespace {

// A fixed seed makes every generated cut reproducible, and failure messages print it with the cut
// number.
constexpr uint32_t kSeed = 20240611;
constexpr int kCuts = 5000;
constexpr int32_t kCorners = 3;  // nodes 0, 1, 2: the corners of face 0
// Branch nodes are numbered from 4, and since randomCut allows at most two, they use only 4 and 5.
constexpr int32_t kFirstBranch = 4;
// Edge points are numbered from 6, after the branch numbers.
constexpr int32_t kFirstEdgePoint = 6;

// a and b are the link's end nodes. stroke tells a cut stroke from a face-boundary link, and alive
// turns false once a boundary link is split by a new edge point.
struct GenLink {
    int32_t a;
    int32_t b;
    bool stroke;
    bool alive;
};

// A region as its closed walk: links[k] joins nodes[k] and nodes[k + 1] (cyclically).
struct Cycle {
    std::vector<int32_t> nodes;
    std::vector<int32_t> links;
};

struct FaceCut {
    // The cut starts as the uncut face: boundary links 0 → 1 → 2 → 0 and one region bounded by all
    // three.
    std::vector<GenLink> links = {{0, 1, false, true}, {1, 2, false, true}, {2, 0, false, true}};
    std::vector<Cycle> regions = {{{0, 1, 2}, {0, 1, 2}}};
    int32_t nextEdgePoint = kFirstEdgePoint;
    int32_t nextBranch = kFirstBranch;
    // These are union-find parents over node numbers. At most six draws of at most three new edge
    // points each keep numbers below 6 + 18 = 24, within the 64 slots.
    std::vector<int32_t> parent = std::vector<int32_t>(64);  // stroke connectivity

    FaceCut() { std::iota(parent.begin(), parent.end(), 0); }
    // Path compression points each visited node straight at its root.
    int32_t root(int32_t n) { return parent[n] == n ? n : parent[n] = root(parent[n]); }
    int32_t addLink(int32_t a, int32_t b, bool stroke) {
        links.push_back({a, b, stroke, true});
        // Only strokes join components, so two nodes share a root exactly when strokes connect
        // them.
        if (stroke) parent[root(a)] = root(b);
        return static_cast<int32_t>(links.size()) - 1;
    }
};

// The arc of `c` from position `from` to `to` (cyclic), closed by `extraNodes` and `closing`.
Cycle closeArc(const Cycle& c, size_t from, size_t to, const std::vector<int32_t>& extraNodes,
               const std::vector<int32_t>& closing) {
    const size_t n = c.nodes.size();
    Cycle out;
    // Nodes run from position from to position to inclusive, with links only between them, and the
    // extra nodes and closing links then return to the start. For example, nodes {0, 1, 2} and
    // links {0, 1, 2}, taken from 0 to 1 and closed by stroke s, give nodes {0, 1} and links {0,
    // s}.
    for (size_t p = from;; p = (p + 1) % n) {
        out.nodes.push_back(c.nodes[p]);
        if (p == to) break;
        out.links.push_back(c.links[p]);
    }
    out.nodes.insert(out.nodes.end(), extraNodes.begin(), extraNodes.end());
    out.links.insert(out.links.end(), closing.begin(), closing.end());
    return out;
}

// Attach points in cyclic order: 2p is the corner at position p, 2p + 1 a new edge point on the
// boundary link after it.
std::vector<int32_t> attachOptions(const FaceCut& cut, const Cycle& c) {
    std::vector<int32_t> options;
    for (size_t p = 0; p < c.nodes.size(); ++p) {
        // Only face corners are offered as attach nodes, never an earlier edge point or branch
        // node, and only boundary links can receive a new edge point.
        if (c.nodes[p] < kCorners) options.push_back(static_cast<int32_t>(2 * p));
        if (!cut.links[c.links[p]].stroke) options.push_back(static_cast<int32_t>(2 * p + 1));
    }
    return options;
}

// Adds a stroke from one attach point to another (legs = 2) or a branch node with three
// strokes (legs = 3) inside one region. False when the draw would close a cycle of strokes.
bool addStrokes(FaceCut& cut, std::mt19937& rng, int legs) {
    // One region is chosen uniformly to be split.
    const size_t r = std::uniform_int_distribution<size_t>(0, cut.regions.size() - 1)(rng);
    const Cycle c = cut.regions[r];
    std::vector<int32_t> options = attachOptions(cut, c);
    if (options.size() < static_cast<size_t>(legs)) return false;
    std::shuffle(options.begin(), options.end(), rng);
    options.resize(legs);
    // Sorting puts the chosen attach points in the region's cyclic order.
    std::sort(options.begin(), options.end());
    for (int i = 0; i < legs; ++i) {
        for (int j = i + 1; j < legs; ++j) {
            // Only pairs of corners can already be stroke-connected, since a new edge point has no
            // stroke yet.
            const bool bothCorners = options[i] % 2 == 0 && options[j] % 2 == 0;
            if (bothCorners && cut.root(c.nodes[options[i] / 2]) == cut.root(c.nodes[options[j] / 2])) return false;
        }
    }

    // grown is the region's cycle with each chosen boundary link split in two at a new edge point,
    // and attachAt records where each attach point sits in it, in cyclic order.
    Cycle grown;
    std::vector<size_t> attachAt;
    for (size_t p = 0; p < c.nodes.size(); ++p) {
        grown.nodes.push_back(c.nodes[p]);
        const auto chosen = [&](int32_t key) { return std::find(options.begin(), options.end(), key) != options.end(); };
        if (chosen(static_cast<int32_t>(2 * p))) attachAt.push_back(grown.nodes.size() - 1);
        if (!chosen(static_cast<int32_t>(2 * p + 1))) {
            grown.links.push_back(c.links[p]);
            continue;
        }
        const int32_t e = cut.nextEdgePoint++;
        GenLink& old = cut.links[c.links[p]];
        // A boundary link borders only this region, so no other cycle needs its halves. The halves
        // keep the a → b direction, which the boundary walk in pieceList follows.
        old.alive = false;
        const int32_t a = old.a;
        const int32_t b = old.b;
        grown.links.push_back(cut.addLink(a, e, false));
        grown.nodes.push_back(e);
        attachAt.push_back(grown.nodes.size() - 1);
        grown.links.push_back(cut.addLink(e, b, false));
    }

    std::vector<Cycle> parts;
    if (legs == 2) {
        // With two attach points, the one stroke closes both arcs between them into the two new
        // regions.
        const int32_t s = cut.addLink(grown.nodes[attachAt[0]], grown.nodes[attachAt[1]], true);
        parts.push_back(closeArc(grown, attachAt[0], attachAt[1], {}, {s}));
        parts.push_back(closeArc(grown, attachAt[1], attachAt[0], {}, {s}));
    } else {
        // With three attach points, part k runs from attach point k to k + 1, steps onto branch x
        // over stroke s[next], and returns to attach point k over s[k].
        const int32_t x = cut.nextBranch++;
        std::vector<int32_t> s;
        for (size_t k : attachAt) s.push_back(cut.addLink(x, grown.nodes[k], true));
        for (size_t k = 0; k < 3; ++k) {
            const size_t next = (k + 1) % 3;
            parts.push_back(closeArc(grown, attachAt[k], attachAt[next], {x}, {s[next], s[k]}));
        }
    }
    // The first part reuses the split region's slot, and the rest are appended.
    cut.regions[r] = parts[0];
    cut.regions.insert(cut.regions.end(), parts.begin() + 1, parts.end());
    return true;
}

FaceCut randomCut(std::mt19937& rng) {
    FaceCut cut;
    const int draws = std::uniform_int_distribution<int>(0, 6)(rng);
    for (int d = 0; d < draws; ++d) {
        // A branch is drawn with chance 1/4 while fewer than two exist, and a draw that addStrokes
        // refuses adds nothing.
        const bool branch = cut.nextBranch < kFirstBranch + 2 && rng() % 4 == 0;
        addStrokes(cut, rng, branch ? 3 : 2);
    }
    return cut;
}

// The face list as the pipeline lays it out: stroke pieces in some stroke order and direction,
// then the boundary pieces walked from corner 0.
std::vector<CutStroke> pieceList(const FaceCut& cut, std::mt19937& rng, std::vector<int32_t>& pieceOfLink) {
    std::vector<int32_t> strokeLinks;
    for (size_t k = 0; k < cut.links.size(); ++k) {
        if (cut.links[k].alive && cut.links[k].stroke) strokeLinks.push_back(static_cast<int32_t>(k));
    }
    std::shuffle(strokeLinks.begin(), strokeLinks.end(), rng);
    std::vector<int32_t> order = strokeLinks;
    // The boundary is walked from corner 0 along alive boundary links by their a end until it
    // returns to corner 0, covering the whole split boundary once.
    int32_t node = 0;
    do {
        for (size_t k = 0; k < cut.links.size(); ++k) {
            if (cut.links[k].alive && !cut.links[k].stroke && cut.links[k].a == node) {
                order.push_back(static_cast<int32_t>(k));
                node = cut.links[k].b;
                break;
            }
        }
    } while (node != 0);

    std::vector<CutStroke> pieces;
    pieceOfLink.assign(cut.links.size(), -1);
    for (int32_t k : order) {
        const GenLink& link = cut.links[k];
        // Stroke pieces may point either way, while boundary pieces keep their link direction.
        const bool flip = link.stroke && rng() % 2 == 0;
        CutStroke piece;
        piece.startNode = flip ? link.b : link.a;
        piece.endNode = flip ? link.a : link.b;
        piece.isFaceEdge = link.stroke ? 0 : 1;
        // pieceOfLink maps each alive link to its piece index and leaves dead links at -1.
        pieceOfLink[k] = static_cast<int32_t>(pieces.size());
        pieces.push_back(piece);
    }
    return pieces;
}

std::vector<std::vector<uint32_t>> sortedLoops(std::vector<std::vector<uint32_t>> loops) {
    // Sorting each loop and then the list of loops compares loops as sets, whatever order the
    // search reports pieces and loops in.
    for (std::vector<uint32_t>& loop : loops) std::sort(loop.begin(), loop.end());
    std::sort(loops.begin(), loops.end());
    return loops;
}

TEST(RegionSearchProperty, RandomCutsGiveTheirRegions) {
    std::mt19937 rng(kSeed);
    for (int n = 0; n < kCuts; ++n) {
        const FaceCut cut = randomCut(rng);
        std::vector<int32_t> pieceOfLink;
        Development development;
        // The node list is sized to cover every node number the cut used.
        development.nodes.resize(cut.nextEdgePoint);
        development.facePieces.assign(4, {});
        development.facePieces[0] = pieceList(cut, rng, pieceOfLink);

        std::vector<std::vector<uint32_t>> expected;
        // Each region's cycle holds only alive links, so every mapped piece index is a real one.
        for (const Cycle& region : cut.regions) {
            expected.emplace_back();
            for (int32_t k : region.links) expected.back().push_back(static_cast<uint32_t>(pieceOfLink[k]));
        }
        std::string console;
        {
            ConsoleCapture capture;
            findFaceRegions(development, 0);
            console = capture.text();
        }
        std::vector<std::vector<uint32_t>> found;
        for (const RegionLoop& loop : development.regionLoops) found.push_back(loop.pieces);

        // A valid cut must be searched without any console output, and the loops found must match
        // the known regions.
        ASSERT_EQ(console, "") << "seed " << kSeed << ", cut " << n;
        ASSERT_EQ(sortedLoops(found), sortedLoops(expected)) << "seed " << kSeed << ", cut " << n;
    }
}

}  // namespace
