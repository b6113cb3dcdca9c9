#include "app/window_picture.h"

#include <GL/gl.h>
#include <cairo.h>

#include <cstdio>
#include <vector>

#include "app/cut_files.h"
#include "app/output_file.h"

namespace {

cairo_status_t writeToFile(void* closure, const unsigned char* data, unsigned int length) {
    return std::fwrite(data, 1, length, static_cast<std::FILE*>(closure)) == length ? CAIRO_STATUS_SUCCESS
                                                                                    : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

std::string windowPictureName(std::time_t now) {
    std::tm t{};
    localtime_r(&now, &t);
    char name[64];
    std::snprintf(name, sizeof name, "quorlin-window_%04d%02d%02d_%02d%02d%02d.png", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return name;
}

bool writeWindowPicture(AppState& state, const std::string& path) {
    const int width = state.windowWidth, height = state.windowHeight;
    if (width <= 0 || height <= 0) return false;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    const int stride = cairo_image_surface_get_stride(image);
    std::vector<unsigned char> rows(static_cast<size_t>(width) * 4 * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    // OpenGL's rows run bottom up, the picture's top down.
    for (int y = 0; y < height; ++y) {
        const unsigned char* from = rows.data() + static_cast<size_t>(height - 1 - y) * width * 4;
        std::copy(from, from + width * 4, data + static_cast<size_t>(y) * stride);
    }
    cairo_surface_mark_dirty(image);
    std::FILE* file = openOutputFile(path);
    bool written = file && cairo_surface_write_to_png_stream(image, writeToFile, file) == CAIRO_STATUS_SUCCESS;
    written = closeOutputFile(file, path) && written;
    cairo_surface_destroy(image);
    if (!written) {
        reportNotWritten(state, path);
        return false;
    }
    reportWritten(state, path);
    return true;
}
