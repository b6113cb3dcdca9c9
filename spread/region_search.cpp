#include "spread/region_search.h"

#include <algorithm>

#include "engine/console_print.h"

namespace {

bool isBoundaryLink(const FaceLink& link) { return link.isBoundary == 1; }

bool isLoopAt(const FaceLink& link, int32_t node) { return link.from == node && link.to == node; }

int32_t otherEnd(const FaceLink& link, int32_t node) { return link.from == node ? link.to : link.from; }

int32_t firstStrokeLink(const std::vector<FaceLink>& links) {
    for (size_t k = 0; k < links.size(); ++k) {
        if (!isBoundaryLink(links[k])) return static_cast<int32_t>(k);
    }
    return -1;
}

void storeRegion(const std::vector<FaceLink>& links, int32_t face, std::vector<RegionLoop>& regionLoops) {
    RegionLoop loop;
    loop.face = face;
    for (const FaceLink& link : links) loop.pieces.push_back(static_cast<uint32_t>(link.piece));
    regionLoops.push_back(loop);
}

void printError(const char* what) {
    consoleOut() << "error: " << what;
    endLine();
}

// From the boundary node at G's far end, through i, to the boundary node at H's far end.
std::vector<uint32_t> stretchedChain(const std::vector<uint32_t>& g, uint32_t i, const std::vector<uint32_t>& h) {
    std::vector<uint32_t> chain(g.begin() + 1, g.end());
    chain.push_back(i);
    chain.insert(chain.end(), h.rbegin(), h.rend() - 1);
    return chain;
}

// The node where a stretch stopped: walk its followed links back from the start node. Asking
// which end of the boundary link touches the chain fails when both of its ends do (a stroke
// piece running from an edge point to the next corner along that edge).
int32_t stretchEnd(int32_t start, const std::vector<uint32_t>& path, const std::vector<FaceLink>& links) {
    int32_t node = start;
    for (size_t k = path.size() - 1; k >= 1; --k) node = otherEnd(links[path[k]], node);
    return node;
}

// The links of `node` other than `chainLink`, looking at no more than `limit` of them.
std::vector<uint32_t> linksBeside(int32_t node, uint32_t chainLink, size_t limit,
                                  const std::vector<NodeLinks>& table) {
    const std::vector<uint32_t>& all = table[node].links;
    std::vector<uint32_t> beside;
    for (size_t k = 0; k < all.size() && k < limit; ++k) {
        if (all[k] != chainLink) beside.push_back(all[k]);
    }
    return beside;
}

// Two links beside the chain, one into each side, and their far ends.
struct SideStarts {
    uint32_t link[2] = {0, 0};
    int32_t farEnd[2] = {0, 0};
};

bool takeSides(int32_t node, const std::vector<uint32_t>& beside, size_t first, size_t second,
               const std::vector<FaceLink>& links, SideStarts& sides) {
    if (beside.size() <= std::max(first, second)) return false;
    sides.link[0] = beside[first];
    sides.link[1] = beside[second];
    sides.farEnd[0] = otherEnd(links[beside[first]], node);
    sides.farEnd[1] = otherEnd(links[beside[second]], node);
    return true;
}

// A chain end with three links has exactly one link on each side. Otherwise, at t, two of the
// three candidates sharing their far node run into the same side, so one of them is dropped.
bool findSideStarts(int32_t t, int32_t v, const std::vector<uint32_t>& chain, const std::vector<FaceLink>& links,
                    const std::vector<NodeLinks>& table, SideStarts& sides) {
    if (table[t].links.size() == 3) return takeSides(t, linksBeside(t, chain.front(), 3, table), 0, 1, links, sides);
    if (table[v].links.size() == 3) return takeSides(v, linksBeside(v, chain.back(), 3, table), 0, 1, links, sides);
    const std::vector<uint32_t> beside = linksBeside(t, chain.front(), 4, table);
    if (beside.size() < 3) return false;
    const int32_t r0 = otherEnd(links[beside[0]], t);
    const int32_t r1 = otherEnd(links[beside[1]], t);
    const int32_t r2 = otherEnd(links[beside[2]], t);
    if (r0 == r1) return takeSides(t, beside, 0, 2, links, sides);
    if (r0 == r2 || r1 == r2) return takeSides(t, beside, 0, 1, links, sides);
    return false;
}

// The side's flagged links in index order, then the chain, which bounds the side from now on.
std::vector<FaceLink> sidePart(const std::vector<FaceLink>& links, const std::vector<int32_t>& flags,
                               const std::vector<uint32_t>& chain) {
    std::vector<FaceLink> part;
    for (size_t k = 0; k < links.size(); ++k) {
        if (flags[k]) part.push_back(links[k]);
    }
    for (uint32_t c : chain) {
        part.push_back(links[c]);
        part.back().isBoundary = 1;
    }
    return part;
}

std::vector<int32_t> sideFlags(const SideStarts& sides, int side, const std::vector<FaceLink>& links,
                               const std::vector<NodeLinks>& table, const std::vector<int32_t>& stopNodes) {
    std::vector<int32_t> flags(links.size(), 0);
    flags[sides.link[side]] = 1;
    floodSide(sides.farEnd[side], links, table, flags, stopNodes);
    return flags;
}

// The boundary links at t lie one on each side of the chain, because t is where the chain meets
// the part's boundary loop.
bool boundarySides(int32_t t, const std::vector<FaceLink>& links, const std::vector<NodeLinks>& table,
                   SideStarts& sides) {
    std::vector<uint32_t> boundary;
    for (uint32_t k : table[t].links) {
        if (isBoundaryLink(links[k])) boundary.push_back(k);
    }
    return boundary.size() == 2 && takeSides(t, boundary, 0, 1, links, sides);
}

void searchPart(const std::vector<FaceLink>& part, size_t nodeCount, std::vector<RegionLoop>& regionLoops,
                int32_t face) {
    splitRegion(part, nodeLinkTable(part, nodeCount), regionLoops, face);
}

}  // namespace

std::vector<FaceLink> faceLinks(const std::vector<CutStroke>& pieces) {
    std::vector<FaceLink> links;
    for (size_t j = 0; j < pieces.size(); ++j) {
        links.push_back({pieces[j].startNode, pieces[j].endNode, static_cast<int32_t>(j), pieces[j].isFaceEdge});
    }
    return links;
}

std::vector<NodeLinks> nodeLinkTable(const std::vector<FaceLink>& links, size_t nodeCount) {
    std::vector<NodeLinks> table(nodeCount);
    for (size_t e = 0; e < links.size(); ++e) {
        for (int32_t end : {links[e].from, links[e].to}) {
            table[end].node = end;
            table[end].links.push_back(static_cast<uint32_t>(e));
        }
    }
    return table;
}

bool stretchEdge(int32_t node, const std::vector<FaceLink>& links, const std::vector<NodeLinks>& table,
                 std::vector<int32_t>& used, std::vector<uint32_t>& path) {
    for (uint32_t k : table[node].links) {
        if (isBoundaryLink(links[k])) {
            path.push_back(k);
            return true;
        }
    }
    for (uint32_t d : table[node].links) {
        if (used[d] || isLoopAt(links[d], node)) continue;
        used[d] = 1;
        if (stretchEdge(otherEnd(links[d], node), links, table, used, path)) {
            path.push_back(d);
            return true;
        }
    }
    return false;
}

void floodSide(int32_t node, const std::vector<FaceLink>& links, const std::vector<NodeLinks>& table,
               std::vector<int32_t>& flags, const std::vector<int32_t>& stopNodes) {
    if (std::find(stopNodes.begin(), stopNodes.end(), node) != stopNodes.end()) return;
    for (uint32_t k : table[node].links) {
        if (flags[k] || isLoopAt(links[k], node)) continue;
        flags[k] = 1;
        floodSide(otherEnd(links[k], node), links, table, flags, stopNodes);
    }
}

int32_t splitRegion(const std::vector<FaceLink>& links, const std::vector<NodeLinks>& table,
                    std::vector<RegionLoop>& regionLoops, int32_t face) {
    const int32_t first = firstStrokeLink(links);
    if (first < 0) {
        storeRegion(links, face, regionLoops);
        return 0;
    }
    const uint32_t i = static_cast<uint32_t>(first);
    std::vector<int32_t> used(links.size(), 0);
    used[i] = 1;
    std::vector<uint32_t> g;
    std::vector<uint32_t> h;
    stretchEdge(links[i].from, links, table, used, g);
    stretchEdge(links[i].to, links, table, used, h);
    if (g.empty() || h.empty()) {
        printError("could not stretch edge!");
        return -1;
    }

    const std::vector<uint32_t> chain = stretchedChain(g, i, h);
    const int32_t t = stretchEnd(links[i].from, g, links);
    const int32_t v = stretchEnd(links[i].to, h, links);
    std::vector<int32_t> stopNodes;
    for (uint32_t c : chain) {
        stopNodes.push_back(links[c].from);
        stopNodes.push_back(links[c].to);
    }
    // The far-node rule for chain ends with four links or more can find no pair, or pick two
    // strokes on one side (the flood of one reaches the other): the other side would be lost.
    SideStarts sides;
    bool found = findSideStarts(t, v, chain, links, table, sides);
    std::vector<int32_t> flagsA;
    if (found) {
        flagsA = sideFlags(sides, 0, links, table, stopNodes);
        found = flagsA[sides.link[1]] == 0;
    }
    if (!found && boundarySides(t, links, table, sides)) {
        found = true;
        flagsA = sideFlags(sides, 0, links, table, stopNodes);
    }
    if (!found) {
        printError("could not find 4 linked vertex!");
        return -1;
    }
    const std::vector<int32_t> flagsB = sideFlags(sides, 1, links, table, stopNodes);
    searchPart(sidePart(links, flagsA, chain), table.size(), regionLoops, face);
    searchPart(sidePart(links, flagsB, chain), table.size(), regionLoops, face);
    return 1;
}

void searchFaceRegions(int32_t face, const FacePieceLists& facePieces, size_t nodeCount,
                       std::vector<RegionLoop>& regionLoops) {
    const std::vector<FaceLink> links = faceLinks(facePieces[face]);
    splitRegion(links, nodeLinkTable(links, nodeCount), regionLoops, face);
}

int32_t findFaceRegions(Development& development, int32_t face) {
    searchFaceRegions(face, development.facePieces, development.nodes.size(), development.regionLoops);
    return 1;
}
