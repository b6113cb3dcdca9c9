#pragma once
// The centres of the half-turns that carry the landed tiling onto itself: the images of the
// solid's four vertices, marked on the landed copies and coloured by vertex.
#include <cstdint>
#include <vector>

#include "spread/development.h"
#include "render/scene.h"
#include "render/spread_anim.h"

struct HalfTurnCentre {
    Vec3d at;  // in the frame the spread is drawn in
    int32_t vertex;
};

// Every vertex image of the landed copies of the schedule (each once per region that has
// it as a face corner).
std::vector<HalfTurnCentre> halfTurnCentres(const FrameScene& scene, const Development& development,
                                            const SpreadSchedule& schedule, const Slide& slide);

// The colour of vertex v's marks.
void halfTurnColour(int32_t vertex, double rgb[3]);

// Dots on those centres, over the copies.
void drawHalfTurnCentres(const FrameScene& scene, const Development& development, const SpreadSchedule& schedule,
                         const Slide& slide);
