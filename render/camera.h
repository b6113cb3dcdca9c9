#pragma once
// The one camera: the eye on +z looking at the origin, y up, a 20 degree vertical field of
// view. Start-up and reshape set it in OpenGL; picking rebuilds the same rays from it.
#include <cstdint>

#include "math/vecmath.h"

constexpr double kEyeDistance = 12.0;
constexpr double kFieldOfViewDegrees = 20.0;
constexpr double kNearPlane = 0.1;
// Far planes: the first frame's and every later window size's.
constexpr double kStartFarPlane = 100.0;
constexpr double kReshapeFarPlane = 20.0;
// Half the field of view in radians for picking, which takes pi as 3.141592.
constexpr double kPickHalfFieldOfView = kFieldOfViewDegrees / 2.0 * 3.141592 / 180.0;

constexpr Vec3d kEye{0.0, 0.0, kEyeDistance};

// The point of the plane z = 0 under window pixel (x, y) of a width x height window;
// false for a window without height.
bool planePointAt(int32_t width, int32_t height, int32_t x, int32_t y, double& px, double& py);

// Where the line from the eye through p meets the plane z = 0.
Point2d projectToPlane(Vec3d p);

// The window position, in fractional pixels, over world point p: the inverse of planePointAt
// after projectToPlane.
Point2d windowPointOf(int32_t width, int32_t height, Vec3d p);

// Projection and camera for a window of this size; a zero height keeps
// the last usable aspect ratio.
void setViewAndCamera(int width, int height, double farPlane);
