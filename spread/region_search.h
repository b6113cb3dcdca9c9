#pragma once
// Divides one face into region loops without geometry: the face's pieces are links of a graph
// on the cut nodes; a stroke link is stretched along strokes to the boundary at both ends, the
// graph is split into the two sides of that chain, and each side is searched again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "spread/development.h"

// Pipeline stage: appends the region loops of one face to the development's; always 1.
int32_t findFaceRegions(Development& development, int32_t face);

// Appends the region loops of one face's pieces, whose nodes are numbered
// below nodeCount.
void searchFaceRegions(int32_t face, const FacePieceLists& facePieces, size_t nodeCount,
                       std::vector<RegionLoop>& regionLoops);

// Working copy of one piece of the face.
struct FaceLink {
    int32_t from = 0;
    int32_t to = 0;
    int32_t piece = 0;       // index into the face's piece list
    int32_t isBoundary = 0;  // 1: boundary link; anything else: stroke link
};

// The links touching one node, in link order; a loop at the node is listed twice.
struct NodeLinks {
    int32_t node = 0;
    std::vector<uint32_t> links;
};

// One link per piece: startNode, endNode, the piece's index, isFaceEdge.
std::vector<FaceLink> faceLinks(const std::vector<CutStroke>& pieces);
// One entry per node; entries of nodes no link touches stay {0, empty}.
std::vector<NodeLinks> nodeLinkTable(const std::vector<FaceLink>& links, size_t nodeCount);

// Depth-first search from `node` along unused stroke links to the first node with a boundary
// link. On success `path` holds that boundary link, then the followed links back to `node`.
bool stretchEdge(int32_t node, const std::vector<FaceLink>& links,
                 const std::vector<NodeLinks>& table, std::vector<int32_t>& used,
                 std::vector<uint32_t>& path);

// Flags every link reachable from `node` without passing through a stop node.
void floodSide(int32_t node, const std::vector<FaceLink>& links,
               const std::vector<NodeLinks>& table, std::vector<int32_t>& flags,
               const std::vector<int32_t>& stopNodes);

// 0: stored one region loop; 1: split and searched both sides; -1: this part was dropped
// after an error line on the console.
int32_t splitRegion(const std::vector<FaceLink>& links, const std::vector<NodeLinks>& table,
                    std::vector<RegionLoop>& regionLoops, int32_t face);
