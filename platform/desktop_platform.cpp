/*
 * Desktop side of the platform switch: sheets are handed to the sheet writer, an idle frame sleeps
 * a few milliseconds, and the frame in the back buffer is read with OpenGL and written as a PNG
 * through cairo.
 */
#include "platform/platform.h"

#include <GL/gl.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "files/cairo_stream.h"

const char* printedSheetEnding() { return "pdf"; }

bool drawPrintedSheet(const Development& development, SheetKind kind, const SheetOptions& options, SheetFormat format,
                      std::FILE* out, std::string& problem) {
    return writeSheet(development, kind, options, format, out, problem);
}

void restWhileStill() {
    constexpr int kStillRestMs = 8;
    std::this_thread::sleep_for(std::chrono::milliseconds(kStillRestMs));
}

// Reads BGRA bytes into a tight buffer of width × 4 bytes a row, which pack alignment 4 always
// divides, then copies them row by row into cairo's surface, whose stride may be wider.
bool writeWindowPng(int32_t width, int32_t height, std::FILE* out) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    const int stride = cairo_image_surface_get_stride(image);
    std::vector<unsigned char> rows(static_cast<size_t>(width) * 4 * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
    // cairo wants a flush before its pixel data is written directly and a mark_dirty after; the
    // surface is destroyed whether or not the PNG is written.
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    // OpenGL's rows run bottom up, the picture's top down.
    for (int32_t y = 0; y < height; ++y) {
        // Picture row y comes from OpenGL row height − 1 − y: with height 3, row 0 takes row 2.
        const unsigned char* from = rows.data() + static_cast<size_t>(height - 1 - y) * width * 4;
        std::copy(from, from + width * 4, data + static_cast<size_t>(y) * stride);
    }
    cairo_surface_mark_dirty(image);
    const bool written = cairo_surface_write_to_png_stream(image, writeCairoBytes, out) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(image);
    return written;
}
