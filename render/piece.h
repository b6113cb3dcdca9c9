#pragma once
// One copy of the developed piece, folded by a between its flat lattice place (a = 0) and the
// displayed solid (a -> 1). The walk is written against a sink so that tests can replay the
// exact transforms without a display.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "spread/development.h"
#include "engine/solid.h"

enum class PieceMode { faces = 0, cutLines = 1 };

struct PieceSink {
    virtual ~PieceSink() = default;
    virtual void pushMatrix() = 0;
    virtual void popMatrix() = 0;
    virtual void translate(double x, double y, double z) = 0;
    virtual void rotate(double degrees, double x, double y, double z) = 0;
    virtual void scale(double x, double y, double z) = 0;
    virtual void multMatrix(const GlMatrix& m) = 0;
    // Geometry of region r in net coordinates at z = 0, in the current frame.
    virtual void region(int32_t r) = 0;
};

// Sends the whole copy's transforms and regions to the sink; matches every push with a pop.
// `orientation` is the displayed solid's turn.
void walkPiece(PieceSink& sink, const Quatd& orientation, const Development& development, double a,
               int32_t i, int32_t j, Vec3d shift, double shrink);

// The two halves of that walk: the copy's own frame (lattice place, orientation, scale), and
// the regions hung in it by their placements.
void walkCopyFrame(PieceSink& sink, const Quatd& orientation, const Development& development, double a, int32_t i,
                   int32_t j, Vec3d shift, double shrink);
void walkPlacementTree(PieceSink& sink, const Development& development, double a);

// The solid the copies fold onto; the regular one until set. For another shape the copies
// are the regular ones taken to that shape's flat plane, folded by its hinge turns.
void setPieceSolid(const Solid& solid);
const Solid& pieceSolid();
// The map from the regular flat copy frame to the shown solid's (the identity for the regular
// solid): landed copies are its image of the regular ones.
Matrix2d shapeFrameMap(const Development& development);

// The same through OpenGL, drawing textured triangles or cut lines.
void drawPiece(const Quatd& orientation, const Development& development, double a, int32_t i, int32_t j,
               Vec3d shift, double shrink, PieceMode mode);

// A landed copy (a = 0), the same picture as drawPiece: with prepared geometry, one draw call.
void drawLandedPiece(const Quatd& orientation, const Development& development, int32_t i, int32_t j,
                     Vec3d shift, double shrink, PieceMode mode);

// How copies are drawn: from the regions' records, refilled for every region drawn (none);
// from geometry prepared once per development (full); the same with outlines simplified
// within a quarter of a pixel of the current window for landed copies, and less for copies in
// flight, which grow larger (simplified); or simplified so in frames with a copy in flight
// and in full in frames with every copy landed (movingSimplified, the default: the picture of
// the landed spread, which is kept and shown longest, stays exactly that of full). Where the
// landed copies' picture is kept (landed_picture.h), movingSimplified draws in full: each
// landed copy is drawn once, and only the copies in flight in every frame.
enum class PiecePreparation { none, full, simplified, movingSimplified };
constexpr PiecePreparation kDefaultPiecePreparation = PiecePreparation::movingSimplified;
void setPiecePreparation(PiecePreparation p);
// Whether the spread being drawn has a copy in flight; set by the spread before its copies.
void setSpreadMoving(bool moving);
PiecePreparation piecePreparation();

constexpr double kLatticeUnit = 0.4;
// Depth of the lattice plane, which the flat copies fly to.
constexpr double kLatticeDepth = -3.0;
// The regular solid's inradius: how far the landed copies lie above the lattice plane, as a
// copy folded onto the solid has its face that far from the centre.
inline const double kLandedLift = std::sqrt(1.0 / 3.0);
// Depth of the plane the landed copies lie in: the lattice plane plus the lift.
inline const double kLandedPlaneZ = kLatticeDepth + kLandedLift;

// Reads the camera and window from OpenGL and sets how much the landed copies' outlines may
// be simplified.
void measureLandedScale();

// A rectangle of window pixels, x0 <= x < x1, y0 <= y < y1.
struct WindowBox {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

inline bool boxesMeet(const WindowBox& a, const WindowBox& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

inline bool isEmpty(const WindowBox& box) { return box.x0 >= box.x1 || box.y0 >= box.y1; }

// Grows `to` to hold `box` too.
inline void addBox(WindowBox& to, const WindowBox& box) {
    if (isEmpty(box)) return;
    if (isEmpty(to)) {
        to = box;
        return;
    }
    to = {std::min(to.x0, box.x0), std::min(to.y0, box.y0), std::max(to.x1, box.x1), std::max(to.y1, box.y1)};
}

// The window pixels a landed copy's faces and cut lines may reach (lines up to `lineWidth`
// pixels wide), from the camera and window measureLandedScale read last, clipped to the
// viewport; false when it cannot be told.
bool landedCopyWindowBox(const Quatd& orientation, const Development& development, int32_t i, int32_t j,
                         Vec3d shift, double shrink, double lineWidth, WindowBox& box);

// Adds to `box` the window pixels where the copy folded by a has a region not clearly nearer
// the eye than the landed copies' plane: there it may lie behind landed copies or meet them.
// False when that cannot be told for some region.
bool flightNearLandedPlane(const Quatd& orientation, const Development& development, double a, int32_t i,
                           int32_t j, Vec3d shift, double shrink, WindowBox& box);
