#pragma once
// What the desktop program and the page do differently, chosen when the program is linked: the
// desktop's side is platform/desktop_platform.cpp (cairo, the window's own buffers), the page's
// is web/page_platform.cpp (the canvas, sheets painted as SVG by the program itself), which also
// stands in for the X server of x_display.h and frame_counter.h.
#include <cstdint>
#include <cstdio>
#include <string>

#include "sheet/sheet.h"
#include "spread/development.h"

// The ending of the sheets the e key prints: "pdf" where cairo draws them, "svg" in the page.
const char* printedSheetEnding();

// Draws the sheet of the development into `out`. False, with `problem`, when there is
// no development, this side cannot draw the format, or drawing fails.
bool drawPrintedSheet(const Development& development, SheetKind kind, const SheetOptions& options, SheetFormat format,
                      std::FILE* out, std::string& problem);

// The frame just drawn (before the buffer swap), width x height window pixels, as a PNG into `out`.
bool writeWindowPng(int32_t width, int32_t height, std::FILE* out);

// Called by the idle callback when no frame needs drawing: a desktop one is called again at once,
// so it rests a little (short enough that input is still seen within the rest); the page's comes
// back on a timer of its own.
void restWhileStill();
