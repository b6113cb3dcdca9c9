#pragma once
// How a printed sheet looks, for every painter of the layout: line widths in millimetres,
// colours, the greys of the fills.

constexpr double kLineMm = 0.25;
constexpr double kTilingLineMm = 0.35;
constexpr double kOutlinedMm = 1.2;  // the one copy of the tiling sheet drawn heavily
constexpr double kScaleBarLineMm = 0.3;
constexpr double kScaleTickMm = 1.5;  // the scale bar's end ticks reach this far up and down
constexpr double kLabelHaloMm = 0.6;
constexpr double kDashMm[2] = {2.0, 1.0};  // fold lines: drawn, left out
constexpr double kNetGrey = 0.85;

// The tiling sheet's copies: grey and darkening of the picture by the parity shade (0 to 1).
constexpr double tilingGrey(double shade) { return 0.45 + 0.5 * shade; }
constexpr double tilingDarken(double shade) { return 0.6 * (1.0 - shade); }

struct Rgb {
    double r, g, b;
};
constexpr Rgb kCutColour{0.0, 0.0, 0.0};
constexpr Rgb kFoldColour{0.15, 0.3, 0.75};
constexpr Rgb kLabelColour{0.1, 0.15, 0.55};
constexpr Rgb kTabColour{0.96, 0.93, 0.8};
