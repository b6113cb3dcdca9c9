#pragma once
// Every key of the program with what it does: the help overlay shows this table, the keys for
// the lesson first, then those for looking into the development.

struct KeyHelp {
    const char* keys;
    const char* action;
    bool diagnostic = false;  // for looking into the development, not for the lesson
};

// The heading of the diagnostic keys' group.
inline const char* const kDiagnosticKeysHeading = "For looking into the development:";

inline const KeyHelp kKeyHelp[] = {
    {"left drag", "from a corner: draw a cut line; off the solid: turn it"},
    {"right drag", "turn the solid"},
    {"u, Ctrl+Z", "take back the last line (and the development)"},
    {"Escape", "drop the line being drawn"},
    {"r", "reset: remove every line"},
    {"space", "pause / resume the animation"},
    {"-  /  + =", "slower / faster (1/4x to 4x)"},
    {"h", "hold on the landed tiling / let it go on"},
    {"arrow keys", "turn the solid"},
    {"Home, 0", "home view"},
    {"f, F11", "full screen / window"},
    {"t", "thick lines and branch dots, for a projector"},
    {"?, F1", "this help"},
    {"s", "save the cut to a file"},
    {"g, G", "next / previous cut of the gallery"},
    {"e", "print: the net and the tiling sheet as PDF files (SVG in the page)"},
    {"w", "a PNG picture of the window"},
    {"a b c / A B C", "the solid's shape: one proportion smaller / larger"},
    {"p, P", "the next / previous named shape: regular, tall, flat, sliver"},
    {"v", "mark the half-turn centres (the vertices' images) on the tiling"},
    {"n", "select the next region for the dump", true},
    {"d", "write the selected region's outline to a file", true},
};
