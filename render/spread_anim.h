#pragma once
// The spreading animation: copies leave the solid one by one, unfold, land in a lattice
// behind it, and later fold back, driven by the animation clock alone.
#include <cstdint>

#include "spread/development.h"
#include "render/scene.h"
#include "render/spread_lattice.h"

// The schedule's phase advances this many radians per millisecond of the animation clock,
// shared out over the copies: every copy has landed at (1/2 + k) * pi * N / rate.
constexpr double kScheduleRate = 0.002;

struct SpreadSchedule {
    int32_t nx = 2;      // columns i = -nx .. nx
    int32_t ny = 3;      // rows j = 1 - ny .. ny
    int32_t count = 30;  // N copies
    // L: pairs of copies not yet landed, the one in flight counted in part; N / 2 + 1 when
    // every copy is on the solid, 0 when every copy has landed.
    double pairsOut = 0.0;
    int32_t pairInFlight[2] = {0, 0};     // g: the pair in flight, for even and odd copies
    double foldInFlight[2] = {0.0, 0.0};  // h: their fold parameters
};

enum class CopyPhase { hidden, inFlight, landed };

struct Slide {
    Vec3d shift;
    double shrink = 1.0;
};

SpreadSchedule spreadSchedule(LatticeSize lattice, int64_t animClock);
// The schedule of the lattice the tile range gives.
SpreadSchedule spreadSchedule(const int32_t tileRange[4], int64_t animClock);
// Phase of copy n; for a copy in flight, its fold parameter goes to *a.
CopyPhase copyPhase(const SpreadSchedule& schedule, int32_t n, double* a);
Slide slideTransform(int64_t animClock);
void applySlide(const Slide& slide);

void drawSpread(const FrameScene& scene, const Development& development, const SpreadSchedule& schedule,
                const Slide& slide);

// Whether every copy of the spread has landed.
bool everyCopyLanded(const SpreadSchedule& schedule);
// The first of the copies that have landed, when every copy from it on has: the count when the
// last copy has not landed. Copies land from the last back to the first and leave from the
// first, so the landed copies always follow the others in the spread's order.
int32_t firstOfLandedCopies(const SpreadSchedule& schedule);

// drawSpread into buffers just cleared, with every copy drawn from full geometry. The landed
// copies' picture is kept between frames (landed_picture.h): while nothing it depends on
// changes it is copied back instead of drawing them, and as copies land or leave it is mended
// where they lie; the copies in flight are drawn over it. The OpenGL state is left as drawing
// every copy leaves it.
void drawSpreadKept(const FrameScene& scene, const Development& development, const SpreadSchedule& schedule,
                    const Slide& slide);
