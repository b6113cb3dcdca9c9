#pragma once
// Where things land on the screen, through the program's own camera: the solid's vertices and
// faces, the button rectangles. The tests aim the mouse with these, never with pixel constants.
#include <vector>

#include "app/app_state.h"
#include "math/vecmath.h"

using V3 = Vec3d;
using Quat = Quatd;

// A window pixel, origin top left, y downwards (the same frame as mouse positions).
struct Pixel {
    int x, y;
};

// A rectangle of window pixels, both corners inclusive.
struct Box {
    int x0, y0, x1, y1;
};

// The camera and the solid as the program shows them.
struct View {
    int width = 640;
    int height = 480;
    Quat orientation{0, 0, 0, 1};
    V3 shift{0, 0, 0};  // slide of the solid once a development exists
    double shrink = 1.0;
};

// The turn a right drag of (dx, dy) pixels adds, in a window of that height.
Quat dragTurn(int dx, int dy, int windowHeight);

// The window pixel of a world point.
Pixel project(const View& view, V3 world);
// The solid's vertex k (0..3) in world space, turned and slid as the view says.
V3 vertexPosition(const View& view, int k);
// Corner c (0..2) of face f, as a vertex number.
int faceVertex(int face, int c);
// The face's point with barycentric weights a, b, c on its corners 0, 1, 2.
V3 facePoint(const View& view, int face, double a, double b, double c);
// True when the face turns its front to the eye.
bool faceTowardEye(const View& view, int face);
// The face (of those turned to the eye) that holds both vertices; -1 if none.
int frontFaceWith(const View& view, int v0, int v1);

// World path of a stroke inside one face from vertex `from` to vertex `to`: a point next to
// `from`, a point inside the face (depth 0..1 towards the third corner), a point next to
// `to`. The end points lie on the legs, close enough to the vertices to start and end there.
std::vector<V3> strokeInFace(const View& view, int face, int from, int to, double depth);
// A point next to vertex v on the straight way to `target` (a point on one of its faces),
// close enough for a stroke to snap to the vertex.
V3 nearVertex(const View& view, int v, V3 target);
V3 lerp(V3 a, V3 b, double t);
// The point at fraction t along the segment a -> b.
Pixel along(Pixel a, Pixel b, double t);
std::vector<Pixel> projectPath(const View& view, const std::vector<V3>& path);

// Bounding box of the solid's four vertices on screen.
Box solidBox(const View& view);
// The solid with its vertex rings: the box around everything drawn on and about the solid.
Box solidArea(const View& view);
Box grown(Box box, int pixels);
// The middle part of a box, keeping `keep` of its width and height.
Box innerBox(Box box, double keep);
// The button's rectangle on screen, shrunk by two pixels at every side.
Box buttonBox(const View& view, ButtonIndex button);
Pixel buttonCentre(const View& view, ButtonIndex button);
// The strip of the window above the solid that holds the buttons.
Box buttonStrip(const View& view);
